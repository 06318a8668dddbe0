// The entry object: sizes the display to the device's screen with a 320 by 568 stage, writes the
// play-area geometry into the registry and starts the root controller on the stage.
#pragma once

#include <memory>

#include "AchievementMgr.h"
#include "Assets.h"
#include "CarMgr.h"
#include "FriendMgr/FriendListMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "PHPMgr.h"
#include "StageMgr.h"
#include "engine/display/Stage.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/util/Assert.h"
#include "gachaMgr.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Pat.h"
#include "objects/PlayerCar/SubWeapon/SubWeapon.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/EventPopUpWindow.h"
#include "screens/ExitWindow.h"
#include "screens/Rank/RankWindow.h"
#include "screens/Rank/WorldRankWindow.h"
#include "screens/store/FirstLoginInviteChanceWindow.h"
#include "screens/store/invite/InvitePopWinodow/InvitePopWindow.h"
#include "screens/store/invite/InviteWindow.h"
#include "socketNetwork/LoginMgr.h"

namespace fw {

class Main {
 public:
  static constexpr int32_t PLAY_WIDTH = 320;
  static constexpr int32_t PLAY_HEIGHT = 480;

  explicit Main(engine::Stage& stage) {
    // The registry comes into being here, on the run's clock, which is set by now.
    Assets::deactiveTime = LocalSaveMgr::now();
    engine::NativeServices::silentSwitch().apply();
    const auto& runtime = engine::Runtime::instance();
    Assets::fullScreenWidth = runtime.screenWidth();
    Assets::fullScreenHeight = runtime.screenHeight();
    // The frame loop already fits the 320 by 568 stage into the window in its own shape (black
    // bars where the window's shape differs); its renderer keeps no GPU state that a lost context
    // could take.
    Assets::mStarling = std::static_pointer_cast<engine::Stage>(stage.sharedFromThis());
    FW_ASSERT_MSG(Assets::mStarling, "the stage must be held by a shared pointer");
    Assets::isIPHONE5 = true;
    Assets::stageWidth = PLAY_WIDTH;
    Assets::stageHeight = PLAY_HEIGHT;
    Assets::stageWCenter = PLAY_WIDTH / 2;
    Assets::stageHCenter = PLAY_HEIGHT / 2;
    Assets::itemSpwaningArea = PLAY_WIDTH + PLAY_WIDTH / 3;
    game = std::make_shared<Game>();
    // Joining the stage runs the start-up.
    stage.addChild(game);
  }

  ~Main() {
    releaseRegistry();
    game = nullptr;
  }
  // The registry and every manager let go of the root and of the screens, display objects and
  // services reached through them while the engine's services are still there: their own static
  // state must not outlive what it serves. Everything goes back to its start values.
  static void releaseRegistry() {
    Assets::resetState();
    LevelMgr::resetState();
    CarMgr::resetState();
    StageMgr::resetState();
    gachaMgr::resetState();
    DriverStatMgr::resetState();
    PatStatMgr::resetState();
    SubWeaponMgr::resetState();
    AchievementMgr::resetState();
    FriendListMgr::resetState();
    LocalSaveMgr::resetState();
    // Fields of screens and run objects that the managers read and the profile keeps.
    EventPopUpWindow::g_EventPopupState1 = false;
    EventPopUpWindow::g_EventPopupState2 = false;
    EventPopUpWindow::g_EventPopupState3 = false;
    InviteWindow::resetState();
    InvitePopWindow::resetState();
    RankWindow::resetState();
    WorldRankWindow::g_pWorldRank = nullptr;
    FirstLoginInviteChanceWindow::g_firstinviteWin = nullptr;
    ExitWindow::resetState();
    LoginMgr::loginProcessLevel = 0;
    Pat::g_patBuffDamage = 0;
    SubWeapon::g_pCurLeftWeapon = nullptr;
    SubWeapon::g_pCurRightWeapon = nullptr;
    PHPMgr::loader = nullptr;
    PHPMgr::loader2 = nullptr;
  }
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  std::shared_ptr<Game> game;
};

}  // namespace fw
