/*
 * Opening runs in two steps: init() drops the old page and queues the stage-map pack, and the load
 * callback then builds a new page inside the container, initialises it and attaches the touch and
 * frame handlers. Drags move the page and record the last step, which the frame handler turns into
 * a fading glide; both paths end in clampPage(). Hiding the map removes the two handlers, and they
 * return only with the next init(). The map must be on the stage before a load ends, because the
 * container that receives the page is made in onAddedToStage().
 */
#include "screens/Map/MapScreen.h"

#include <cmath>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "FriendMgr/FriendListMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/assets/Texture.h"
#include "engine/display/Event.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/WebView.h"
#include "engine/sound/Sound.h"
#include "engine/util/Clock.h"
#include "log.h"
#include "screens/ExitWindow.h"
#include "screens/Map/MapScreenStage.h"
#include "screens/Rank/RankWindow.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/Store.h"

namespace fw {

namespace {

constexpr float STAGE_W = 320;
constexpr float STAGE_H = 568;

}  // namespace

MapScreen::MapScreen() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &MapScreen::onAddedToStage); }

MapScreen::~MapScreen() = default;

void MapScreen::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &MapScreen::onAddedToStage);
  // shared_from_this() needs an owning shared_ptr, which does not exist yet in the constructor, so
  // the map registers itself here.
  Assets::inMap = std::static_pointer_cast<MapScreen>(shared_from_this());
  if (!pageContainer_) {
    pageContainer_ = std::make_shared<engine::Sprite>();
    addChild(pageContainer_);
  }
  if (!bt_changeMap_) {
    const auto frames = Assets::mAssetTitleMenuMgr->getTextures("캐릭터 변경 변경 버튼");
    // The pack must hold at least one frame for this button; the second, pressed picture is
    // optional and null when there is only one.
    bt_changeMap_ = std::make_shared<engine::Button>(frames.front(), "", frames.size() > 1 ? frames[1] : nullptr);
    bt_changeMap_->setX(290);
    bt_changeMap_->setY(20);
    bt_changeMap_->addEventListener(engine::Event::TRIGGERED, this, &MapScreen::button_changeMapTrigger);
  }
}

void MapScreen::visibleMapScreen(bool value) {
  setVisible(value);
  if (!value) {
    removeEventListener(engine::Event::TOUCH, this, &MapScreen::onTouch);
    removeEventListener(engine::Event::ENTER_FRAME, this, &MapScreen::onInertiaFrame);
  }
}

// ---------------------------------------------------------------------------------------------------
// Opening

void MapScreen::init() {
  // The friend ranking, when the map holds one, is refreshed each time the map shows again.
  if (auto panel = std::dynamic_pointer_cast<RankWindow>(m_rankWindow)) panel->updateRankInfo();
  // The page goes before its pack is purged, since its pictures use that pack's textures.
  dropPage();
  Assets::mAssetStageMap->purge();
  loadPage(&MapScreen::onStageMapLoad);
}

void MapScreen::dropPage() {
  if (!m_mapScreenStage) return;
  // The page takes its buildings and layers apart while it is still in the display tree, then
  // leaves the container. An empty slot returns early, so calling this again does no harm.
  m_mapScreenStage->destroy();
  m_mapScreenStage->removeFromParent(true);
  m_mapScreenStage = nullptr;
}

void MapScreen::loadPage(void (MapScreen::*onLoad)(double)) {
  Assets::mAssetStageMap->dispose();
  // The page index is read here, so a caller that changes pages must set g_curMapStageIdx first.
  Assets::prepareStageMapTexture(StageMgr::g_curMapStageIdx);
  // The callback holds only a weak pointer: a pending load does not keep the map alive, and
  // progress that arrives after its death is ignored.
  std::weak_ptr<MapScreen> weak = std::static_pointer_cast<MapScreen>(shared_from_this());
  Assets::mAssetStageMap->loadQueue([weak, onLoad](double ratio) {
    if (auto map = weak.lock()) (map.get()->*onLoad)(ratio);
  });
  engine::Runtime::instance().gc();
}

void MapScreen::closeStageLockWindow(bool onlyShown) {
  const auto game = Assets::myGame;
  if (!game || !game->stageLockWindow) return;
  // With onlyShown a hidden window stays in the slot; without it, a hidden one is freed as well.
  if (onlyShown && !game->stageLockWindow->visible()) return;
  // The local copy keeps the window alive until it has left its parent, whatever happens to the
  // slot meanwhile.
  const auto window = game->stageLockWindow;
  window->setVisible(false);
  window->destroy();
  window->removeFromParent();
  game->stageLockWindow = nullptr;
}

void MapScreen::onStageMapLoad(double ratio) {
  // Progress below 1 is ignored, so nothing is built from a half-loaded pack.
  if (ratio < 1) return;
  if (!pageContainer_) return;  // destroyed while the pack loaded
  m_mapScreenStage = std::make_shared<MapScreenStage>(StageMgr::g_curMapStageIdx);
  // The page creates its buildings when it reaches the stage, so it must be added before its
  // init() below, which places and marks them.
  pageContainer_->addChild(m_mapScreenStage);

  // The mode and the screen number are set before the bar's init(), so that it runs with the map's
  // state already in place.
  StageMgr::isInfiniteMode = false;
  Assets::curScreen = 4;
  if (Assets::inCashWindow) Assets::inCashWindow->init();

  // Only the value 1 moves on to 2; any other value stays, so later openings leave it alone.
  if (FriendListMgr::g_completeMyProfileLoad == 1) FriendListMgr::g_completeMyProfileLoad = 2;
  // The friend-rank panel would be refreshed on every opening but the first; nothing fills it.
  if (!Assets::oneSendrequestRank) Assets::oneSendrequestRank = true;

  m_mapScreenStage->init();

  // Clearing first keeps the handlers from doubling when the map opens again. It drops every other
  // listener on the map too, so one that must last has to be added afterwards.
  removeEventListeners();
  addEventListener(engine::Event::TOUCH, this, &MapScreen::onTouch);
  addEventListener(engine::Event::ENTER_FRAME, this, &MapScreen::onInertiaFrame);
}

void MapScreen::onBackKey() {
  if (auto sound = Assets::getSound("buySelect")) sound->play();
  // The message closes before prev is checked, so with prev disabled the back key still closes it
  // but leaves the map in front.
  closeStageLockWindow(false);
  const auto bar = Assets::inCashWindow;
  if (!bar || !bar->bt_prevBt || !bar->bt_prevBt->enabled()) return;
  visibleMapScreen(false);
  if (Assets::inStore) {
    Assets::inStore->setVisible(true);
    Assets::inStore->addLayer();
  }
  // The bar's garage mode, as after prev.
  bar->init();
}

// ---------------------------------------------------------------------------------------------------
// Drag and glide

float MapScreen::clampPageX(float x, float pageWidth) {
  if (x > 0) x = 0;
  if (x < PAGE_RIGHT_STOP - pageWidth) x = PAGE_RIGHT_STOP - pageWidth;
  return x;
}

// A speed of 0.5 falls to 0.3; the next call takes it to 0.1, which is within one decay step and
// becomes 0. Negative speeds mirror this, and the final snap keeps the value from swinging around
// zero.
double MapScreen::decayInertia(double v) {
  if (v > INERTIA_DECAY) v -= INERTIA_DECAY;
  if (v < -INERTIA_DECAY) v += INERTIA_DECAY;
  if (std::fabs(v) <= INERTIA_DECAY) v = 0;
  return v;
}

void MapScreen::clampPage() {
  if (!m_mapScreenStage) return;
  m_mapScreenStage->setX(clampPageX(m_mapScreenStage->x(), m_mapScreenStage->width()));
  // The bubbles depend on where the page lies on the screen, so they are placed again after each
  // move.
  m_mapScreenStage->followScreen();
}

void MapScreen::onTouch(engine::Event& e) {
  if (!visible() || !m_mapScreenStage) return;
  const auto* event = e.as<engine::TouchEvent>();
  if (!event) return;
  const engine::Touch* touch = event->getTouch(*this);
  if (!touch) return;
  switch (touch->phase) {
    case engine::TouchPhase::Began:
      // A new press stops a running glide at once, before any movement arrives; touching_ turns
      // true only with the first move.
      lastMovedX_ = 0;
      break;
    case engine::TouchPhase::Moved: {
      const float dx = touch->globalX - touch->previousGlobalX;
      touching_ = true;
      // Each move overwrites the last, so the glide starts from the final step of the drag: a
      // finger going from 172 to 180 leaves a speed of 8.
      lastMovedX_ = dx;
      m_mapScreenStage->setX(m_mapScreenStage->x() + dx);
      clampPage();
      break;
    }
    case engine::TouchPhase::Ended:
      // The speed is kept on release, and the next frame starts gliding with it.
      touching_ = false;
      break;
    default:
      break;
  }
}

void MapScreen::onInertiaFrame() {
  if (!visible() || touching_ || !m_mapScreenStage) return;
  // Slowing comes before moving, so a release at 8 shifts the page by 7.8 in the first frame. At a
  // page edge the clamp holds the page still while the speed runs out.
  lastMovedX_ = decayInertia(lastMovedX_);
  m_mapScreenStage->setX(static_cast<float>(m_mapScreenStage->x() + lastMovedX_));
  clampPage();
}

// ---------------------------------------------------------------------------------------------------
// The next page of the town

void MapScreen::button_changeMapTrigger() {
  // The index advances before loadPage() reads it, and with two pages it goes 0, 1, 0.
  StageMgr::g_curMapStageIdx += 1;
  if (StageMgr::g_curMapStageIdx >= MAX_MAP_PAGE_CNT) StageMgr::g_curMapStageIdx = 0;
  dropPage();
  loadPage(&MapScreen::onChangeMapLoad);
}

// The map is already open here, so the bar and the touch and frame handlers stay as the opening
// left them and only the page is replaced.
void MapScreen::onChangeMapLoad(double ratio) {
  if (ratio < 1 || !pageContainer_) return;
  m_mapScreenStage = std::make_shared<MapScreenStage>(StageMgr::g_curMapStageIdx);
  pageContainer_->addChild(m_mapScreenStage);
  m_mapScreenStage->init();
}

// ---------------------------------------------------------------------------------------------------
// Event link and endless start

void MapScreen::createEventLinkBt() {
  if (bt_eventBt) return;
  bt_eventBt = std::make_shared<engine::Button>(Assets::mAssetTitleMenuMgr->getTexture("코벨로 이벤트 맵 아이콘"));
  bt_eventBt->setX(290);
  bt_eventBt->setY(25);
  bt_eventBt->setVisible(false);
  bt_eventBt->addEventListener(engine::Event::TRIGGERED, this, &MapScreen::onEventLink);
  addChild(bt_eventBt);
}

void MapScreen::onEventLink() {
  const std::string address = Assets::g_eventLinkAddr.value_or(std::string());
  if (Assets::g_eventLinkAddr && address.size() < 4) return;
  engine::Stage* st = stage();
  if (!webCover_) {
    // A value of 0xFFFFFFFF is opaque white in either channel order; the sheet covers the whole
    // 320 by 568 stage.
    std::vector<uint32_t> white(static_cast<size_t>(STAGE_W) * static_cast<size_t>(STAGE_H), 0xFFFFFFFFu);
    webCover_ = std::make_shared<engine::Image>(engine::Texture::fromPixels(
        static_cast<int>(STAGE_W), static_cast<int>(STAGE_H), std::move(white), "event link cover"));
    if (st) st->addChild(webCover_);
  }
  webCover_->setVisible(true);

  if (!webView_) {
    webView_ = std::make_shared<engine::WebView>();
    const auto& rt = engine::Runtime::instance();
    // The view takes the top 510 of 568 parts, for example 1020 of 1136 pixels, which leaves the
    // strip at the bottom free for the close button at y 540.
    webView_->setViewport({0, 0, rt.screenWidth(), rt.screenHeight() * 510 / 568});
    webView_->attach();
    // The view refuses anything but an http or https address.
    if (!webView_->loadURL(address)) log(" load link error !");
  } else {
    webView_->attach();
  }

  if (!bt_webClose_) {
    bt_webClose_ = std::make_shared<engine::Button>(Assets::mAssetTitleMenuMgr->getTexture("우편함 닫기버튼"));
    bt_webClose_->setX(260);
    bt_webClose_->setY(540);
    bt_webClose_->addEventListener(engine::Event::TRIGGERED, this, &MapScreen::btWebCloseTrigger);
  }
  bt_webClose_->setVisible(true);
  // Added after the cover, so the button is drawn above it.
  if (st) st->addChild(bt_webClose_);
}

void MapScreen::btWebCloseTrigger() {
  // The cover doubles as the sign that the page is open. Closing empties all three slots, so the
  // next opening builds a new view and loads the address again.
  if (!webCover_) return;
  if (webView_) webView_->dispose();
  webView_ = nullptr;
  webCover_->setVisible(false);
  webCover_->removeFromParent(true);
  webCover_ = nullptr;
  if (bt_webClose_) {
    bt_webClose_->setVisible(false);
    bt_webClose_->removeFromParent(true);
    bt_webClose_ = nullptr;
  }
}

void MapScreen::button_infiniteMode() {
  StageMgr::isInfiniteMode = true;
  // The shop's exit button (Shop.enabledRulletBt(false)) is disabled here once the shop has one.
  auto bar = Assets::inCashWindow;
  if (!bar) return;
  // The start time is set before the frame handler is added, so its first call already finds a
  // fresh value.
  bar->_gameTicketStartTime = static_cast<int32_t>(engine::Clock::instance().nowMsInt());
  bar->addEventListener(engine::Event::ENTER_FRAME, bar.get(), &CashWindowScreen::frameGamestart);
}

// ---------------------------------------------------------------------------------------------------

void MapScreen::destroy() {
  if (m_rankWindow) {
    if (auto panel = std::dynamic_pointer_cast<RankWindow>(m_rankWindow)) panel->destroy();
    m_rankWindow->removeFromParent(true);
    m_rankWindow = nullptr;
  }
  // The page is taken apart while its container still exists. An empty container afterwards also
  // tells a load still in progress to build nothing.
  dropPage();
  if (bt_changeMap_) bt_changeMap_ = nullptr;
  if (bt_eventBt) {
    bt_eventBt->removeFromParent(true);
    bt_eventBt = nullptr;
  }
  if (pageContainer_) {
    pageContainer_->removeFromParent(true);
    pageContainer_ = nullptr;
  }
  if (webCover_) {
    webCover_->removeFromParent(true);
    webCover_ = nullptr;
  }
  if (webView_) {
    webView_->detach();
    webView_ = nullptr;
  }
  if (bt_webClose_) {
    bt_webClose_->removeFromParent(true);
    bt_webClose_ = nullptr;
  }
  removeEventListener(engine::Event::TOUCH, this, &MapScreen::onTouch);
  removeEventListener(engine::Event::ENTER_FRAME, this, &MapScreen::onInertiaFrame);
  // A destroyed map is no longer the map: the registry would otherwise keep it, its buttons and
  // their pictures for the whole run.
  if (Assets::inMap.get() == this) Assets::inMap = nullptr;
}

}  // namespace fw
