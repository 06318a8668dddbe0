/*
 * Builds a fixed set of rows inside a clipped sprite when the window joins the stage, then fills
 * them from StageMgr::g_rankInfoGainCoin. updateRankInfo also records the index and position of
 * the last row shown, from which lowerBound works out how far the list may travel. Drags move the
 * list at once and leave a speed behind, which onFrame spends over the following frames; both
 * paths end in clampList. The open window is held in g_pWorldRank, and destroy has to run to
 * release it and to remove the listeners placed on the social service.
 */
#include "screens/Rank/WorldRankWindow.h"

#include <cmath>

#include "Assets.h"
#include "StageMgr.h"
#include "engine/display/TouchEvent.h"
#include "engine/platform/native/NativeServices.h"
#include "log.h"
#include "screens/WindowParts.h"

namespace fw {

WorldRankWindow::WorldRankWindow() {
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &WorldRankWindow::drawGame);
}

void WorldRankWindow::drawGame() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &WorldRankWindow::drawGame);
  if (m_layoutSlide) return;
  const AssetPackManager& title = *Assets::mAssetTitleMenuMgr;
  img_base = parts::image(title, "랭킹창", 0, 0);
  addChild(img_base);
  img_header = parts::image(*Assets::mAssetsGlobal, "랭킹카테고리", 0, -215);
  addChild(img_header);
  bt_facebook = parts::button(title, "facebook login button", -97, 200);
  bt_facebook->addEventListener(engine::Event::TRIGGERED, this, &WorldRankWindow::button_facebookTrigger);
  addChild(bt_facebook);
  bt_close = parts::button(title, "랭킹창 닫기", 0, 200);
  bt_close->addEventListener(engine::Event::TRIGGERED, this, &WorldRankWindow::button_closeTrigger);
  addChild(bt_close);

  // The clip sprite stays put and only m_layoutSlide inside it moves, so rows that leave the 350
  // px high area are cut off.
  m_clip = std::make_shared<engine::Sprite>();
  m_clip->setX(-140);
  m_clip->setY(-190);
  m_clip->setClipRect(engine::Rect{0, 0, 320, LIST_HEIGHT});
  m_layoutSlide = std::make_shared<engine::Sprite>();
  m_clip->addChild(m_layoutSlide);
  addChild(m_clip);

  const float dividerX = Assets::stageWCenter - 10;
  // Makes one hidden text and appends it to its column. Each row adds one text to each of the four
  // columns, so the same index means the same row in all of them; updateRankInfo relies on that.
  auto column = [this](std::vector<std::shared_ptr<engine::TextField>>& texts, float w, float h, float size, float x,
                       float y, std::string start) {
    auto t = parts::text({w, h, "Verdana", size, COLOR_TEXT, true}, std::move(start), x, y);
    t->setVisible(false);
    m_layoutSlide->addChild(t);
    texts.push_back(t);
  };
  for (int32_t i = 0; i < MAX_RANK_CNT; ++i) {
    const float y = static_cast<float>(RANK_Y_START + RANK_Y_DIST * i);
    // Every fifth row gets a divider at its own y: the first belongs to i = 4, at 20 + 35 * 4 =
    // 160.
    if ((i + 1) % 5 == 0) {
      auto divider = parts::image(title, "랭킹 나눔선", dividerX, y);
      divider->setTouchable(false);
      m_layoutSlide->addChild(divider);
    }
    column(m_vecRankText, 100, 50, 20, 20, y, std::to_string(i + 1));
    column(m_vecNameText, 100, 60, 17, 105, y, "");
    column(m_vecWaveText, 50, 50, 20, 180, y, "");
    column(m_vecCoinText, 80, 50, 20, 250, y, "");
  }
  img_dataLoading = parts::image(title, "랭킹로딩중", 0, 0);
  img_dataLoading->setVisible(false);
  addChild(img_dataLoading);

  // Has to follow the loop above, because updateRankInfo returns at once while there are no rows.
  // Whatever the table already holds is shown straight away.
  updateRankInfo();
  addEventListener(engine::Event::TOUCH, this, &WorldRankWindow::onTouch);
  addEventListener(engine::Event::ENTER_FRAME, this, &WorldRankWindow::onFrame);
  // sharedFromThis needs the window to be owned by a shared_ptr. From here the registry keeps the
  // window alive until destroy clears it.
  g_pWorldRank = std::static_pointer_cast<WorldRankWindow>(sharedFromThis());
}

void WorldRankWindow::updateRankInfo() {
  if (m_vecRankText.empty()) return;
  const auto& table = StageMgr::g_rankInfoGainCoin;
  size_t n = 0;
  for (size_t i = 0; i < static_cast<size_t>(MAX_RANK_CNT); ++i) {
    for (auto* column : {&m_vecRankText, &m_vecNameText, &m_vecWaveText, &m_vecCoinText})
      (*column)[i]->setVisible(false);
    // Entries past the table's end or with an id shorter than two characters are skipped, and the
    // later ones close up. Since n never passes i, no row filled earlier is hidden again.
    if (i >= table.size() || table[i].id.size() < 2) continue;
    const STRUCT_RANK_USER& entry = table[i];
    m_vecNameText[n]->setText(entry.name);
    m_vecWaveText[n]->setText(std::to_string(entry.wave));
    m_vecCoinText[n]->setText(std::to_string(entry.gainCoin));
    m_vecRankText[n]->setText(std::to_string(entry.rank));
    // The colour follows the place in the list, not entry.rank, so the top row is gold whatever
    // rank it carries.
    const uint32_t color = n == 0 ? COLOR_FIRST : n == 1 ? COLOR_SECOND : n == 2 ? COLOR_THIRD : COLOR_TEXT;
    for (auto* column : {&m_vecRankText, &m_vecNameText, &m_vecWaveText, &m_vecCoinText}) {
      (*column)[n]->setColor(color);
      (*column)[n]->setVisible(true);
    }
    // Overwritten for each row shown, so the last one stays: 40 rows leave index 39 and y 20 + 35
    // * 39 = 1385.
    m_lastRankY = RANK_Y_START + RANK_Y_DIST * static_cast<int32_t>(n);
    m_lastRankidx = static_cast<int32_t>(n);
    ++n;
  }
}

float WorldRankWindow::lowerBound() const {
  const float lastY = static_cast<float>(m_lastRankY);
  if (m_lastRankidx < 10) return -lastY - RANK_Y_DIST;
  // With 40 rows this gives -1385 + 350 - 35 = -1070, which puts the last row at 315 in the clip,
  // one row distance above its lower edge.
  return -lastY + LIST_HEIGHT - RANK_Y_DIST;
}

void WorldRankWindow::clampList() {
  if (!m_layoutSlide) return;
  const float bound = lowerBound();
  // The bound is below 0 for every row count, so the two limits cannot cross.
  if (m_layoutSlide->y() <= bound)
    m_layoutSlide->setY(bound);
  else if (m_layoutSlide->y() >= 0)
    m_layoutSlide->setY(0);
}

void WorldRankWindow::moveList(float dy) {
  if (!m_layoutSlide) return;
  m_layoutSlide->setY(m_layoutSlide->y() + dy);
  // The fraction is dropped toward 0 because onFrame counts the speed down in whole steps: 7.8
  // becomes 7, and a step of -0.6 leaves no coasting.
  m_scrollPower = static_cast<int32_t>(std::trunc(dy));
  clampList();
}

void WorldRankWindow::onTouch(engine::Event& event) {
  if (!visible()) return;
  auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&event);
  if (!touchEvent) return;
  if (const engine::Touch* touch = touchEvent->getTouch(*this, engine::TouchPhase::Moved))
    moveList(touch->globalY - touch->previousGlobalY);
}

// The list coasts at the last drag speed, which falls by 1 px a frame toward 0.
void WorldRankWindow::onFrame() {
  if (!m_layoutSlide) return;
  // Only a list of more than ten rows coasts. A speed of 7 moves it 7, 6, 5 and so on down to 1,
  // 28 px in all over seven frames, unless the clamp stops it earlier.
  if (m_lastRankidx >= 10 && m_scrollPower != 0) {
    m_layoutSlide->setY(m_layoutSlide->y() + static_cast<float>(m_scrollPower));
    m_scrollPower += m_scrollPower > 0 ? -1 : 1;
  } else {
    m_scrollPower = 0;
  }
  clampList();
}

void WorldRankWindow::button_facebookTrigger() {
  engine::SocialNetwork& social = engine::NativeServices::socialNetwork();
  if (!social.isSupported()) {
    log("Extension is not supported on this platform.");
    return;
  }
  // Removes the listeners of an earlier press first, so pressing again does not log each result
  // twice.
  dropSocialListeners();
  feedListener_ = social.feedDialogClosed.add([](const engine::SocialDialogResult& result) {
    log("feed dialog:", result.outcome == engine::SocialDialogResult::Outcome::completed ? "completed"
                        : result.outcome == engine::SocialDialogResult::Outcome::failed  ? "failed"
                                                                                         : "cancelled");
  });
  social.feedDialog({"fennowhirl", "World ranking", "Can you beat my wave?", "Drive, shoot and collect coins.",
                     "https://example.com/", "https://example.com/icon.png", "Play", "https://example.com/"});
  if (social.isDeviceSupported())
    social.init(FACEBOOK_APP_ID);
  else
    log("the social network is not supported on this device");
  // Added before login is called, so an answer that comes at once is heard too.
  loginListener_ = social.loggedIn.add([](const std::vector<std::string>& declined) {
    log("social sign-in: declined permissions", declined.size(), "public_profile",
        engine::NativeServices::socialNetwork().isPermissionGranted("public_profile"));
  });
  if (!social.isLoggedIn()) social.login({"public_profile"});
}

void WorldRankWindow::dropSocialListeners() {
  engine::SocialNetwork& social = engine::NativeServices::socialNetwork();
  // A handle of 0 means no listener is held. Both are set back to 0 below, so calling this again
  // does nothing.
  if (feedListener_) social.feedDialogClosed.remove(feedListener_);
  if (loginListener_) social.loggedIn.remove(loginListener_);
  feedListener_ = loginListener_ = 0;
}

void WorldRankWindow::destroy() {
  // These listeners sit on the social service rather than on a child of the window, so dropping
  // the parts below would not remove them.
  dropSocialListeners();
  removeEventListeners(engine::Event::TOUCH);
  removeEventListeners(engine::Event::ENTER_FRAME);
  parts::drop(img_dataLoading);
  parts::drop(bt_facebook);
  parts::drop(bt_close);
  parts::drop(img_base);
  parts::drop(img_header);
  parts::drop(m_layoutSlide);
  parts::drop(m_clip);
  m_vecRankText.clear();
  m_vecNameText.clear();
  m_vecWaveText.clear();
  m_vecCoinText.clear();
  auto keep = sharedFromThis();  // the registry may hold the last reference
  // Clears the registry only while it still names this window, so closing an older one leaves a
  // newer one registered.
  if (g_pWorldRank.get() == this) g_pWorldRank = nullptr;
  removeFromParent(true);
}

}  // namespace fw
