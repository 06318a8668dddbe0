/*
 * Shows the game's message windows, one class for every type, and carries out what their buttons
 * stand for. The type passed to create selects the pictures and buttons in drawGame, which runs
 * when the window reaches the stage, and later the action in bt_okTrigger or bt_closeTrigger.
 * Static fields record the current window and its type for other code. Most actions end in close,
 * which hides the window and lets destroy clear those fields, the children and the place on the
 * display.
 */
#include "screens/ExitWindow.h"

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "BuildSettings.h"
#include "Game.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/sound/Sound.h"
#include "gachaMgr.h"
#include "log.h"
#include "screens/Map/MapScreen.h"
#include "screens/UIScreen.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/Shop.h"
#include "screens/store/Store.h"
#include "screens/store/UpgradeShop.h"
#include "screens/store/invite/InvitePopWinodow/InvitePopWindow.h"
#include "socketNetwork/SocketMgr.h"
#include "struct/STRUCT_STAGE_LOCK_TABLE.h"

namespace fw {

namespace {

// Takes null as well, since the screens it is used on exist only at times.
void hide(const std::shared_ptr<engine::DisplayObject>& o) {
  if (o) o->setVisible(false);
}

// A link from the server is opened only when it is a plain web address of bounded length; the
// opener refuses anything else with a log line.
void openLink(const std::optional<std::string>& link) {
  if (!link || link->size() < ExitWindow::MIN_LINK_LENGTH) return;
  engine::UrlOpener::instance().openInBrowser(*link);
}

std::shared_ptr<engine::Texture> settingTexture(const char* name) {
  return Assets::mAssetPlayerStatMgr->getTexture(name);
}
std::shared_ptr<engine::Texture> localeTexture(const char* name) { return Assets::mAssetsGlobal->getTexture(name); }

// The text picture of each type and where it comes from; type 3's Korean layout has none.
struct TypeArt {
  // Null means that the type has no text picture and drawGame skips it.
  const char* text;
  bool textFromSetting;
};
// Indexed by message type, so the order must follow the type numbers, and a new type needs its
// entry here as well as a wider range check in drawGame.
constexpr TypeArt kArt[12] = {
    {"종료탈퇴확인창-종료", false},
    {"최신버전아닙", false},
    {"튜토리얼 보상-문구", false},
    {"스테이지 언락 문구", true},
    {"신규가입초대 포기 확인안내", true},
    {"탈퇴후 앱종료 안내", false},
    {"이동-열쇠부족", false},
    {"이동-코인부족", false},
    {"이동-코인부족", false},
    {nullptr, false},
    {"상점 보석부족 안내창", false},
    {nullptr, false},
};

// The Korean unlock layout. Its frame is taller than the window's box and rises above it, so that
// its foot stays above the bar's BACK; the invitation panel's list area, (-130, -15) to (190, 75) of
// the panel, lies on the frame's list well below its title, with the rows and the soft edges centred
// on the frame; the count of invited friends, which the panel writes 12 px below the list, falls
// between the words the frame writes around it; the diamond button stands at the frame's foot.
constexpr float KO_FRAME_Y = -23;
// This offset puts the panel's list area at (-3, 27) to (317, 117) of the window, and the count 12
// px below it at about 129, clear of the button.
constexpr float KO_PANEL_X = 127, KO_PANEL_Y = 42;
constexpr float KO_BUTTON_Y = 167;

}  // namespace

ExitWindow::ExitWindow(int32_t windowNum) : m_windowMessageNum(windowNum) {
  // Set on construction, so the type is known before the window is drawn or even added.
  g_curWindowMessageNum = windowNum;
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &ExitWindow::drawGame);
}

ExitWindow::~ExitWindow() = default;

std::shared_ptr<ExitWindow> ExitWindow::create(int32_t windowNum) {
  auto window = std::make_shared<ExitWindow>(windowNum);
  // The static field shares ownership, so the window lives on without a parent until destroy or
  // resetState clears the field.
  g_ExitWindow = window;
  if (windowNum == TUTORIAL_REWARD) g_TutorialRewardWindow = window;
  return window;
}

bool ExitWindow::koreanStageLockLayout() {
  // Guests get the ordinary unlock window even in Korean.
  return Assets::g_strGlobalLocale == "ko-KR" && !LevelMgr::g_isSaveGuestPlay;
}

void ExitWindow::resetState() {
  // Only forgets the windows; it neither destroys them nor takes them off the display.
  g_ExitWindow = nullptr;
  g_TutorialRewardWindow = nullptr;
  g_curWindowMessageNum = -1;
}

void ExitWindow::drawGame() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &ExitWindow::drawGame);
  if (destroyed_) return;
  const int32_t type = m_windowMessageNum;
  // Has to come before the kArt lookup below, which uses the type as its index.
  if (type < 0 || type > SERVER_DOWN) {
    log("ExitWindow: no message of type", type);
    return;
  }
  const bool korean = type == STAGE_LOCK && koreanStageLockLayout();

  popWindow = std::make_shared<engine::Image>(korean ? Assets::mAssetTitleMenuMgr->getTexture("스테이지 언락창")
                                                     : settingTexture("종료탈퇴확인창"));
  // These two types bring their whole picture as the face of the OK button, so the common frame
  // would only show behind it.
  popWindow->setVisible(type != NO_DIAMOND && type != SERVER_DOWN);
  if (korean) popWindow->setY(KO_FRAME_Y);
  addChild(popWindow);

  const float cx = WIDTH / 2;
  if (kArt[type].text && !korean) {
    img_logoutinfo = std::make_shared<engine::Image>(kArt[type].textFromSetting ? settingTexture(kArt[type].text)
                                                                                : localeTexture(kArt[type].text));
    Assets::setCenterImage(img_logoutinfo.get());
    img_logoutinfo->setX(cx);
    img_logoutinfo->setY(HEIGHT * 0.4f);
    addChild(img_logoutinfo);
  }
  // The Korean unlock layout shows the invitation panel in place of the text.
  if (korean) {
    m_invitePopWindow = InvitePopWindow::create(InvitePopWindow::STAGE_LOCK);
    m_invitePopWindow->setX(KO_PANEL_X);
    m_invitePopWindow->setY(KO_PANEL_Y);
    addChild(m_invitePopWindow);
  }

  // Makes a button centred on x and y and adds it above what has been drawn so far. Listeners are
  // attached once at the end, to whichever buttons the type has made.
  auto button = [this](const std::shared_ptr<engine::Texture>& face, float x, float y, const char* name) {
    auto b = std::make_shared<engine::Button>(face, "");
    Assets::setCenterBt(b.get());
    b->setX(x);
    b->setY(y);
    b->setName(name);
    addChild(b);
    return b;
  };
  const float rowY = HEIGHT * 0.78f;
  switch (type) {
    case EXIT_GAME:
    case NEED_UPDATE:
    case FIRST_LOGIN_INVITE:
    case NO_KEY:
    case NO_COIN:
    case REVIEW_REQUEST:
      bt_ok = button(localeTexture("종료탈퇴 O"), WIDTH * 0.3f, rowY, "exitWindowOk");
      bt_cancel = button(localeTexture("종료탈퇴 X"), WIDTH * 0.7f, rowY, "exitWindowCancel");
      break;
    case TUTORIAL_REWARD: {
      bt_ok = button(localeTexture("튜토리얼 보상-버튼"), cx, rowY, "exitWindowOk");
      // The written 10 must match the amount granted in bt_okTrigger; neither is derived from the
      // other.
      m_tutorialDiaReward =
          std::make_shared<engine::TextField>(70, 50, "10", Assets::getStatFont()->name(), 28, 0xFFFFFF);
      m_tutorialDiaReward->setHAlign(engine::HAlign::Left);
      m_tutorialDiaReward->setVAlign(engine::VAlign::Center);
      // Counted from the button's top left corner. On a button 200 by 80 the field starts at (50,
      // 15), and its height of 50 then centres it on the button's middle line at 40.
      m_tutorialDiaReward->setX(bt_ok->width() / 2 - 50);
      m_tutorialDiaReward->setY(bt_ok->height() / 2 - 25);
      bt_ok->addChild(m_tutorialDiaReward);
      break;
    }
    case STAGE_LOCK:
      bt_ok = button(settingTexture("스테이지 언락 보석버튼"), cx, korean ? KO_BUTTON_Y : rowY, "exitWindowOk");
      break;
    case APP_EXIT:
      break;  // no button: the window stays until the back key or the end of the game
    case INVITE_RESULT:
      bt_ok = button(settingTexture("초대발송 확인창내용"), cx, HEIGHT / 2, "exitWindowOk");
      break;
    case NO_DIAMOND:
      bt_ok = button(settingTexture("팝업닫기 버튼"), cx, HEIGHT * 0.85f, "exitWindowOk");
      break;
    case SERVER_DOWN: {
      // The frame itself is the button, so a tap anywhere on it confirms; the notice is its child
      // and moves with it when pressed.
      bt_ok = button(settingTexture("종료탈퇴확인창"), cx, HEIGHT / 2, "exitWindowOk");
      auto notice = std::make_shared<engine::Image>(settingTexture("점검중"));
      Assets::setCenterImage(notice.get());
      notice->setX(bt_ok->width() / 2);
      notice->setY(bt_ok->height() / 2);
      bt_ok->addChild(notice);
      break;
    }
    default:
      break;
  }
  // APP_EXIT has no button at all, and several types have no cancel button.
  if (bt_ok) bt_ok->addEventListener(engine::Event::TRIGGERED, this, &ExitWindow::bt_okTrigger);
  if (bt_cancel) bt_cancel->addEventListener(engine::Event::TRIGGERED, this, &ExitWindow::bt_closeTrigger);
}

void ExitWindow::close() {
  setVisible(false);
  destroy();
}

// Leaves the map or garage for page 4 of the shop. The shop is shown and initialised before the
// page is chosen, and the window closes last. Without an offset, the page call falls back on its
// own default.
void ExitWindow::openShopPage(int32_t offset, bool withOffset) {
  if (Assets::inMap) Assets::inMap->visibleMapScreen(false);
  hide(Assets::inStore);
  Assets::playSound("buySelect");
  if (Assets::inShop) {
    Assets::inShop->setVisible(true);
    Assets::inShop->init();
    if (withOffset)
      Assets::inShop->onTriggerShopPage(4, offset);
    else
      Assets::inShop->onTriggerShopPage(4);
  }
  if (Assets::inCashWindow) Assets::inCashWindow->refreshForScreen();
  close();
}

void ExitWindow::bt_okTrigger() {
  // The window may go while its action runs; keep it until the action has ended.
  auto self = std::static_pointer_cast<ExitWindow>(shared_from_this());
  auto& runtime = engine::Runtime::instance();
  switch (m_windowMessageNum) {
    case EXIT_GAME:
      // Closed first, then every screen that exists is hidden, so nothing stays in view while
      // tracking stops and the program ends.
      close();
      hide(Assets::inShop);
      hide(Assets::inStore);
      hide(Assets::inCashWindow);
      hide(Assets::inScreenUI);
      hide(Assets::inUpgradeShop);
      hide(Assets::inMap);
      engine::NativeServices::analytics().stopTracking();
      runtime.exit();
      break;
    case NEED_UPDATE:
      // The link must be opened before the exit, after which nothing more would run.
      openLink(Assets::g_appDownAddr);
      close();
      engine::NativeServices::analytics().stopTracking();
      runtime.exit();
      break;
    case TUTORIAL_REWARD:
      // Marks the reward as taken before the diamonds are given; the bar is refreshed after the
      // grant so that it shows the new total.
      LevelMgr::g_tutoRewardGetState = true;
      gachaMgr::itemGet(gachaMgr::diamond, 1, 10);
      Assets::playSound("buyOk");
      if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
      close();
      break;
    case STAGE_LOCK: {
      Assets::playSound("buySelect");
      // Looks up the lock of the stage selected now, at the tap, not when the window was opened.
      const auto found = StageMgr::dic_stageLock.find(StageMgr::g_CurStageIdx);
      if (found == StageMgr::dic_stageLock.end() || !found->second) break;  // the window stays
      STRUCT_STAGE_LOCK_TABLE& lock = *found->second;
      // An exact amount is enough: with a price of 10, a player with 30 keeps 20 and one with 10
      // keeps 0.
      if (LevelMgr::g_Diamond >= lock.diamond) {
        LevelMgr::g_Diamond -= lock.diamond;
        lock.isClear = 1;
        if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
        // Saved after both changes, so the payment and the opened stage are stored together.
        LocalSaveMgr::saveAllData();
        close();
      } else {
        // Closed before the purchase window is asked for, because destroy clears the static window
        // fields and would wipe what a window opened earlier had set.
        close();
        if (Assets::myGame) Assets::myGame->button_BuytoCoinWindowTrigger();
      }
      break;
    }
    case FIRST_LOGIN_INVITE:
      // While the garage still has its invitation chance, it ends that itself; otherwise only the
      // bar is refreshed.
      if (Assets::inStore && Assets::inStore->inviteChance)
        Assets::inStore->closeFristInviteChanceWindow();
      else if (Assets::inCashWindow)
        Assets::inCashWindow->updatePriceText();
      close();
      break;
    case NO_KEY:
      openShopPage(-760, true);
      break;
    case NO_COIN:
      openShopPage(0, false);
      break;
    case REVIEW_REQUEST:
      // A store page shorter than a usable address opens nothing, and the window closes all the
      // same.
      if (std::string(buildSettings::storePageUrl).size() >= MIN_LINK_LENGTH)
        engine::UrlOpener::instance().openInBrowser(buildSettings::storePageUrl);
      close();
      break;
    case INVITE_RESULT:
    case NO_DIAMOND:
      close();
      break;
    case SERVER_DOWN:
      close();
      // On Android the notice opens and the game ends. On iOS the game keeps running: it shows its
      // exit window, resets the id and lets the socket manager check for a restart. On other
      // platforms the window just closes.
      if (Assets::g_PlatformType == Assets::ANDROID) {
        openLink(Assets::g_appCafeNoticeAddr);
        runtime.exit();
      } else if (Assets::g_PlatformType == Assets::IOS) {
        openLink(Assets::g_appCafeNoticeAddr);
        if (Assets::myGame) Assets::myGame->button_appExitWindowTrigger();
        Assets::QID = "null";
        if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->checkRestartGame();
      }
      break;
    default:
      break;
  }
}

void ExitWindow::bt_closeTrigger() {
  auto self = std::static_pointer_cast<ExitWindow>(shared_from_this());
  // Only the exit question resumes the run; cancelling any other type changes no pause state.
  if (m_windowMessageNum == EXIT_GAME) {
    // Back to the game: the pause lifts and the run's clocks go on.
    Assets::setPauseState(false);
    for (const auto& clock :
         {Assets::LapTimeJuggler, Assets::itemJuggler, Assets::enenmyGranadeJuggler, Assets::backgroundJuggler})
      if (clock) clock->start();
  }
  close();
}

void ExitWindow::destroy() {
  // The buttons and outside callers may both get here, so a second call does nothing.
  if (destroyed_) return;
  destroyed_ = true;
  // Cleared without checking which window is registered, so an old window must be closed before
  // the next one is created, or the new one loses its registration.
  g_ExitWindow = nullptr;
  if (m_windowMessageNum == TUTORIAL_REWARD) g_TutorialRewardWindow = nullptr;
  g_curWindowMessageNum = -1;
  // A tween left on the clock would go on changing a button that no longer belongs to a window.
  if (bt_ok) engine::Juggler::defaultJuggler()->killTweensOf(bt_ok);
  // The panel does its own clean-up while it is still a child, before the children are removed.
  if (m_invitePopWindow) m_invitePopWindow->destroy();
  m_invitePopWindow = nullptr;
  removeChildren(0, -1, true);
  m_tutorialDiaReward = nullptr;
  popWindow = img_logoutinfo = nullptr;
  bt_ok = bt_cancel = nullptr;
  // Last, because the parent may hold the final reference; the button handlers keep their own for
  // this reason.
  removeFromParent(true);
}

}  // namespace fw
