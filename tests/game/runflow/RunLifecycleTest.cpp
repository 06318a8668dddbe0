// Nothing of a run outlives it, on the real start-up: a run left from its pause menu during a white
// fade leaves nothing over the menus and is booked once; a pause in the cleared stage's dark tunnel
// or before it, left, books the run as a clear; a run set up while the last
// car's die scene still plays runs at its road's rate, with no fade and no wink.
#include <gtest/gtest.h>

#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "RunFlowFixture.h"
#include "StageMgr.h"
#include "engine/display/MovieClip.h"
#include "engine/sound/SoundChannel.h"
#include "engine/util/Log.h"
#include "objects/Hero.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/ExitWindow.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/RunHarness.h"
#include "screens/Map/MapScreen.h"
#include "screens/UIScreen.h"
#include "screens/store/UpgradeShop.h"
#include "screens/tutorialScreen.h"

namespace fwtest {
namespace {

class RunLifecycle : public RunFlow {
 protected:
  bool mapUp() { return Assets::curScreen == 4 && Assets::inMap && Assets::inMap->visible() && Assets::inCashWindow; }
  // Runs booked since the test began (the send queue empties once the server link takes it).
  static size_t bookings() { return engine::Log::countContaining("SendGameOver,"); }
  // Nothing of the run stands over the menus.
  void expectNothingOfTheRunLeft() {
    EXPECT_FALSE(Assets::inScreenUI && Assets::inScreenUI->visible()) << "the HUD";
    EXPECT_FALSE(game().pauseButton->visible()) << "the pause button";
    EXPECT_FALSE(play().visible());
    EXPECT_FALSE(play().turnel_outWhite->visible()) << "the white";
    EXPECT_FALSE(Assets::soundCH2 && Assets::soundCH2->playing()) << "the engine loop";
    EXPECT_FALSE(Assets::sound_turnelEngine && Assets::sound_turnelEngine->playing()) << "the tunnel's engine";
  }
};

TEST_F(RunLifecycle, LeavingDuringATunnelsWhiteFadeLeavesNothingOfTheRunOverTheMap) {
  toGarage();
  launch(3);
  // A wave's end as the stage director makes it: the tunnel, dark, then its white fade.
  LevelMgr::m_turnelIn = true;
  play().onTurnelIn();
  ASSERT_TRUE(stepUntil([] { return LevelMgr::m_turnelInAllBlack; }, 200));
  LevelMgr::m_turnelWhiteOverlap = true;
  play().onTurnelStartWhiteOverlap();
  const int32_t fade = now();
  steps(30);
  backKey();
  ASSERT_TRUE(game().white_pause_screen->visible()) << "the dark tunnel's pause";
  const int32_t lapStart = LevelMgr::g_stageStartLapTime;
  game().white_exit_button->dispatchEventWith(engine::Event::TRIGGERED, true);
  EXPECT_EQ(bookings(), 1u);
  ASSERT_TRUE(stepUntil([&] { return mapUp(); }, 300));
  // Well past the moment the white would have been full and the next wave's road come.
  ASSERT_TRUE(stepUntil([&] { return now() - fade > 3500; }, 400));
  expectNothingOfTheRunLeft();
  EXPECT_EQ(LevelMgr::g_stageStartLapTime, lapStart) << "the lap clock of a new wave never started";
  EXPECT_TRUE(Assets::inMap->visible());
  EXPECT_EQ(bookings(), 1u);
}

TEST_F(RunLifecycle, LeavingDuringTheLessonsClosingFadeBooksOnceAndBuildsTheMenusOnce) {
  storeAccount(Account::Member);
  atTitle();
  tapTitle();
  ASSERT_TRUE(stepUntil([&] { return live(); }, 900)) << "the first start goes into the lesson";
  ASSERT_TRUE(stepUntil([] { return Assets::inTutorial && Assets::inTutorial->visible(); }, 300));
  LevelMgr::m_PlayerHp = 100;
  // Leaving the lesson clears it and starts its closing fade under the reward window.
  game().pauseSetting();
  game().exit_button->dispatchEventWith(engine::Event::TRIGGERED, true);
  ASSERT_EQ(LevelMgr::m_tutorialClearState, 1);
  ASSERT_TRUE(play().turnel_outWhite->visible());
  EXPECT_EQ(bookings(), 0u);
  // The back key closes the reward window, the next opens the pause, and the player leaves again.
  steps(2);
  ASSERT_TRUE(fw::ExitWindow::g_ExitWindow);
  backKey();
  backKey();
  ASSERT_TRUE(Assets::getPauseState());
  game().exit_button->dispatchEventWith(engine::Event::TRIGGERED, true);
  EXPECT_EQ(bookings(), 1u);
  ASSERT_TRUE(stepUntil([&] { return mapUp(); }, 300));
  const auto map = Assets::inMap;
  steps(120);
  EXPECT_EQ(Assets::inMap.get(), map.get()) << "the menus are built once";
  EXPECT_TRUE(map->visible());
  EXPECT_EQ(bookings(), 1u);
  expectNothingOfTheRunLeft();
}

// The pause is refused only with a run pop-up open or the car destroyed: the cleared stage's dark
// tunnel takes one from the background, in the tunnel's look. Left, the run is booked as the clear it
// is; continued, or held until the clear's white is full, the clear goes on to its one booking. The
// back key there does nothing.
TEST_F(RunLifecycle, TheDarkTunnelOfAClearedStageTakesAPauseAndItsExitBooksTheClear) {
  enum class Then { Leave, Continue, Hold };
  for (const Then then : {Then::Leave, Then::Continue, Then::Hold}) {
    SCOPED_TRACE(static_cast<int>(then));
    toGarage();
    launch(3);
    const int32_t bank = StageMgr::dic_bankData[3].coinLoadage;
    const int32_t haul = StageMgr::g_coinLoadage;
    const size_t booked = bookings(), handedOver = engine::Log::countContaining("run handed over:");
    StageMgr::onStageClear();
    ASSERT_TRUE(stepUntil([] { return LevelMgr::m_turnelInAllBlack; }, 200));
    backKey();
    steps(1);
    EXPECT_FALSE(Assets::getPauseState()) << "the back key does nothing in the clear's dark tunnel";
    app_->deactivate();
    steps(2);
    app_->activate();
    steps(2);
    ASSERT_TRUE(Assets::getPauseState());
    EXPECT_TRUE(game().white_pause_screen->visible());
    EXPECT_TRUE(game().white_exit_button->stage());
    EXPECT_FALSE(game().pause_screen->visible());
    if (then == Then::Leave) game().white_exit_button->dispatchEventWith(engine::Event::TRIGGERED, true);
    if (then == Then::Continue) game().white_continue_bt->dispatchEventWith(engine::Event::TRIGGERED, true);
    if (then != Then::Hold) {
      EXPECT_FALSE(Assets::getPauseState());
    }
    ASSERT_TRUE(stepUntil([&] { return bookings() == booked + 1; }, 60 * 10));
    EXPECT_EQ(StageMgr::dic_bankData[3].coinLoadage, bank - haul) << "booked as the clear it is";
    steps(60 * 3);
    EXPECT_EQ(bookings(), booked + 1);
    EXPECT_EQ(engine::Log::countContaining("run handed over:"), handedOver + 1);
    EXPECT_TRUE(mapUp() || Assets::curScreen == 6);
    EXPECT_FALSE(Assets::getPauseState());
    EXPECT_FALSE(game().white_pause_screen->visible());
    EXPECT_FALSE(game().white_exit_button->visible() && game().white_exit_button->stage());
    expectNothingOfTheRunLeft();
    restartProcess();
  }
}

TEST_F(RunLifecycle, AClearLeftFromAPauseIsBookedAsAClearOnce) {
  toGarage();
  launch(3);
  const int32_t bank = StageMgr::dic_bankData[3].coinLoadage;
  const int32_t haul = StageMgr::g_coinLoadage;
  ASSERT_GT(haul, 0);
  StageMgr::onStageClear();
  // Away and back while the clear's tunnel is still coming: the pause opens, and the player leaves.
  steps(2);
  ASSERT_FALSE(LevelMgr::m_turnelInAllBlack);
  app_->deactivate();
  app_->activate();
  steps(1);
  ASSERT_TRUE(Assets::getPauseState());
  game().exit_button->dispatchEventWith(engine::Event::TRIGGERED, true);
  EXPECT_EQ(bookings(), 1u);
  EXPECT_EQ(StageMgr::dic_bankData[3].coinLoadage, bank - haul) << "booked as the clear it is";
  // The clear's white fade ends with the run; nothing books it again.
  steps(60 * 9);
  EXPECT_EQ(bookings(), 1u);
  EXPECT_EQ(engine::Log::countContaining("run handed over:"), 1u);
  EXPECT_TRUE(mapUp() || Assets::curScreen == 6);
  expectNothingOfTheRunLeft();
}

TEST_F(RunLifecycle, ARunAfterAClearOpensWithNothingOfTheClearsSummary) {
  toGarage();
  launch(3);
  StageMgr::onStageClear();
  ASSERT_TRUE(stepUntil([&] { return play().vec_textClearInfo[3]->visible(); }, 200)) << "the summary's total";
  EXPECT_EQ(LevelMgr::_nKillComboCoinTurnel, 0) << "no coin train runs in the clear's tunnel";
  ASSERT_TRUE(stepUntil([&] { return play().runHandedOver(); }, 60 * 10));
  ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 6 && Assets::inUpgradeShop; }, 300)) << "the bonus wheel";
  steps(30);
  // Out of the bonus wheel into the garage, and the next run.
  backKey();
  ASSERT_TRUE(stepUntil([] { return Assets::curScreen == 3; }, 60));
  launch(3);
  fw::InGame& run = play();
  for (int frame = 0; frame < 60; ++frame) {
    SCOPED_TRACE(frame);
    steps(1);
    for (size_t i = 0; i < 4; ++i) {
      ASSERT_FALSE(run.vec_imgClearInfo[i]->visible()) << "summary line " << i;
      ASSERT_FALSE(run.vec_textClearInfo[i]->visible()) << "summary number " << i;
    }
    for (const auto& star : run.vec_achiveStar) ASSERT_FALSE(star->visible()) << "a star";
    ASSERT_FALSE(run.img_missCoin->visible());
    ASSERT_FALSE(run.text_missCoin->visible());
    for (const auto& part : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
             run.m_turnelStageClearLapTimeMin, run.m_turnelStageClearLapTimeComma,
             run.m_turnelStageClearLapTimeCommaMill, run.m_turnelStageClearLapTimeMill})
      ASSERT_FALSE(part->visible()) << "the lap total";
    ASSERT_FALSE(run.m_turnelStageLapTime->visible()) << "the tunnel counter in the lap box";
  }
}

TEST_F(RunLifecycle, ARunSetUpWhileTheLastDieSceneStillPlaysRunsAtItsRoadsRate) {
  toGarage();
  launch(3);
  // A later death of the process: the white fade starts at once and books the run while the
  // car's die scene slows the road for another second and more.
  LevelMgr::g_gameoverScenePassState = true;
  LevelMgr::g_isLiveChance = true;
  fw::Hero& car = *play().getHero();
  ASSERT_TRUE(stepUntil([&] { return car._textloadComplete; }, 120));
  car.setHP(0);
  ASSERT_TRUE(LevelMgr::g_isDie);
  ASSERT_TRUE(stepUntil([&] { return play().runHandedOver(); }, 60 * 4));
  // The next run as soon as the map is up, its road's set-up within the die scene's last second.
  ASSERT_TRUE(stepUntil([&] { return mapUp(); }, 120));
  ASSERT_GT(LevelMgr::g_groundfps, 0) << "the die scene still plays";
  ASSERT_TRUE(fw::RunHarness::startRun(3));
  ASSERT_TRUE(stepUntil([&] { return live() && car._textloadComplete; }, 300));
  LevelMgr::m_PlayerHp = 100;
  bool winked = false, faded = false;
  for (int i = 0; i < 60 * 4; ++i) {
    steps(1);
    winked |= car.getCharEmotion() == 11;
    faded |= LevelMgr::m_turnelWhiteOverlap;
  }
  EXPECT_EQ(LevelMgr::g_groundfps, 30);
  const auto& tyre = fw::CarMgr::curSelectCar->mv_car_tire_bright;
  ASSERT_TRUE(tyre);
  EXPECT_FLOAT_EQ(tyre->fps(), 30) << "the road and the tyres at the road's rate";
  EXPECT_FALSE(winked) << "the dead car's wink";
  EXPECT_FALSE(faded) << "no white fade in the new run";
  EXPECT_FALSE(LevelMgr::m_turnelIn);
  EXPECT_FALSE(play().runHandedOver());
  EXPECT_EQ(engine::Log::countContaining("run handed over:"), 1u);
}

}  // namespace
}  // namespace fwtest
