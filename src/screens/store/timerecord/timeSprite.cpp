#include "screens/store/timerecord/timeSprite.h"

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "engine/util/Clock.h"
#include "screens/store/CashWindowScreen.h"

namespace fw {

namespace {
// The boxes hold the whole glyphs of the font at size 19, outline included, which pass their 9.5-px
// advance: one digit of minutes (the countdown never passes 5:00) and two of seconds (22 px at the
// least), so no digit wraps out of its box, and a single digit of seconds stays near the colon.
// Together they end left of the bar's first key.
constexpr float kMinutesBox = 16;
constexpr float kSecondsBox = 23;
}  // namespace

timeSprite::timeSprite() {
  const std::string font = Assets::getCoinNumberFont()->name();
  // The seconds start right of the colon, which stands between the boxes.
  minText = std::make_shared<engine::TextField>(kMinutesBox, 24, "0", font, 19);
  secText = std::make_shared<engine::TextField>(kSecondsBox, 24, "0", font, 19);
  minText->setName("key minutes");
  secText->setName("key seconds");
  for (const auto& t : {minText, secText}) {
    t->setHAlign(engine::HAlign::Right);
    t->setTouchable(false);
    t->setVisible(false);
  }
  colon = std::make_shared<engine::Image>(Assets::getAtlasEffectSpark()->getTexture("랩타임 두점-검정"));
  colon->setTouchable(false);
  colon->setVisible(false);
  minText->setX(0);
  colon->setX(kMinutesBox);
  secText->setX(kMinutesBox + colon->width());
  addChild(minText);
  addChild(colon);
  addChild(secText);
  addFlowTimeListener();
}

void timeSprite::addFlowTimeListener() {
  addEventListener(engine::Event::ENTER_FRAME, this, &timeSprite::frameFlowTime);
}

void timeSprite::delFlowTimeListener() { removeEventListeners(engine::Event::ENTER_FRAME); }

void timeSprite::showTime(bool visible) {
  if (minText) minText->setVisible(visible);
  if (secText) secText->setVisible(visible);
  if (colon) colon->setVisible(visible);
}

void timeSprite::frameFlowTime() {
  const int32_t now = engine::Clock::instance().nowMsInt();
  if (static_cast<int64_t>(now) - flowTime <= TICK_MS) return;
  flowTime = now;
  if (LevelMgr::getEnableKeyCnt() >= LevelMgr::MAX_VISIBLE_KEY) {
    showTime(false);  // all slots hold a key: the countdown stands still
    return;
  }
  showTime(true);
  int32_t& remain = LevelMgr::g_KeyRemainTimeSec;
  ++remain;
  if (remain % SAVE_EVERY == 0) LocalSaveMgr::saveKeyTime();
  if (remain > 0) {
    delFlowTimeListener();
    remain = -LevelMgr::KEY_CHARGE_TIME_MS;
    // The countdown belongs to the bar; the bar's redraw attaches the tick again.
    if (auto bar = Assets::inCashWindow) {
      bar->chargeGameTicket();
      bar->updateGameTicket();
      bar->updatePriceText();
    }
    return;
  }
  const int32_t left = -remain;
  minText->setText(std::to_string(left / 60));
  secText->setText(std::to_string(left % 60));
}

void timeSprite::destroy() {
  delFlowTimeListener();
  removeChildren(0, -1, true);
  minText = secText = nullptr;
  colon = nullptr;
}

}  // namespace fw
