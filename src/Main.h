// The entry object: sizes the display to the device's screen with a 320 by 568 stage, writes the
// play-area geometry into the registry and starts the root controller on the stage.
#pragma once

#include <memory>

#include "Assets.h"
#include "Game.h"
#include "LocalSaveMgr.h"
#include "PHPMgr.h"
#include "engine/display/Stage.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/native/NativeServices.h"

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
    // The frame loop already stretches the 320 by 568 stage over the whole window, x and y apart,
    // with no letterbox; its renderer keeps no GPU state that a lost context could take.
    Assets::mStarling = std::static_pointer_cast<engine::Stage>(stage.sharedFromThis());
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
  // The registry lets go of the root and everything reached through it while the engine's services
  // are still there: their own static state must not outlive what it serves.
  static void releaseRegistry() {
    Assets::inScreenMainMenu = nullptr;
    Assets::inGame = nullptr;
    Assets::inScreenUI = nullptr;
    Assets::inTutorial = nullptr;
    Assets::loadingInfo = nullptr;
    Assets::inStore = nullptr;
    Assets::inMap = nullptr;
    Assets::inShop = nullptr;
    Assets::inUpgradeShop = nullptr;
    Assets::inCashWindow = nullptr;
    Assets::g_pSocketMgr = nullptr;
    Assets::g_inAppPurchasesMgr = nullptr;
    Assets::myGame = nullptr;
    Assets::mStarling = nullptr;
    PHPMgr::urlLoader = nullptr;
    PHPMgr::urlLoader2 = nullptr;
  }
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  std::shared_ptr<Game> game;
};

}  // namespace fw
