// A signed-in player's road on the real start-up, for the run flow tests: the title, the garage,
// the map's start into a live run, and the shell's pause, send queue and back key.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Assets.h"
#include "Game.h"
#include "LevelMgr.h"
#include "Main.h"
#include "StageMgr.h"
#include "StartupFixture.h"
#include "engine/display/DisplayObject.h"
#include "engine/platform/Runtime.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Clock.h"
#include "screens/InGame/InGame.h"
#include "screens/MainMenu.h"
#include "screens/store/CashWindowScreen.h"
#include "socketNetwork/SocketMgr.h"

namespace fwtest {

using fw::Assets;
using fw::Game;
using fw::LevelMgr;
using fw::StageMgr;

class RunFlow : public StartupTest {
 protected:
  Game& game() { return *main_->game; }
  fw::CashWindowScreen& bar() { return *Assets::inCashWindow; }
  fw::InGame& play() { return *Assets::inGame; }
  int32_t now() const { return engine::Clock::instance().nowMsInt(); }

  static void storePlayer(int32_t frontier, int32_t stage) {
    auto shared = engine::LocalStore::open("fennowhirlSaveData5");
    shared.setInt("tutorialState", 1);
    ASSERT_TRUE(shared.flush());
    auto profile = engine::LocalStore::open("localsavefennow");
    profile.setInt("g_CashMoney", 1234);
    profile.setInt("g_LastMonCreateLevel", frontier);
    profile.setInt("g_CurStageIdx", stage);
    ASSERT_TRUE(profile.flush());
  }
  // The title decided and touchable.
  void atTitle() {
    start();
    ASSERT_TRUE(untilButtonsDecided());
    ASSERT_TRUE(stepUntil([&] { return main_->game->screenMainMenu->m_imgTitleName->visible(); }, 120));
    ASSERT_TRUE(stepUntil([&] { return now() > fw::MainMenu::TAP_GUARD_START_MS; }, 300));
  }
  void tapTitle() {
    app_->touch(engine::TouchPhase::Began, 160, 420);
    app_->touch(engine::TouchPhase::Ended, 160, 420);
  }
  // A signed-in player who has cleared the tutorial, in the garage.
  void toGarage(int32_t frontier = 5, int32_t stage = 3) {
    storeAccount(Account::Member);
    storePlayer(frontier, stage);
    atTitle();
    tapTitle();
    ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 3; }, 60));
  }
  bool live() { return Assets::inGame && play().visible() && !play().getPause() && Assets::curScreen == 2; }
  // From the garage through the map's start into a live run of `stage`.
  void launch(int32_t stage) {
    bar().bt_gameplay->dispatchEventWith(engine::Event::TRIGGERED, true);
    ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 4; }, 120));
    StageMgr::g_CurStageIdx = stage;
    StageMgr::g_CurMonCreateLevel = stage * 10;
    bar().bt_goBt->dispatchEventWith(engine::Event::TRIGGERED, true);
    ASSERT_TRUE(stepUntil([&] { return live(); }, 900)) << "the key wait, the title's scene and the packs";
    ASSERT_TRUE(stepUntil([&] { return game().pauseButton->visible(); }, 300));
    LevelMgr::m_PlayerHp = 100;
  }
  bool onStage(const std::shared_ptr<engine::DisplayObject>& o) { return o && o->stage() != nullptr; }
  int32_t queued(int32_t number) {
    int32_t n = 0;
    auto& socket = *Assets::g_pSocketMgr;
    for (int32_t i = 0; i < socket.queueIdx; ++i)
      n += socket.sendingQueue[static_cast<size_t>(i)].protocolNum == number ? 1 : 0;
    return n;
  }
  void backKey() { engine::Runtime::instance().dispatchBackKey(); }
};

}  // namespace fwtest
