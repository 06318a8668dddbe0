// The stage director on a started game with the shipped tables: a wave ends only with no cars, no
// coins on screen and the player alive; the tunnel's coin train; the boss wave's stage clear with its
// summary, booked once; a delayed clear never reaches a later run; a wave the table lacks.
#include <gtest/gtest.h>

#include "Assets.h"
#include "Game.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Button.h"
#include "engine/display/TextField.h"
#include "engine/util/Log.h"
#include "game/ingame/PlayScreenFixture.h"
#include "objects/Monster/EnemyCoin.h"
#include "objects/Monster/MonsterMgr.h"
#include "screens/InGame/RunHarness.h"
#include "screens/InGame/buildingExtra.h"
#include "screens/UIScreen.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::LevelMgr;
using fw::StageMgr;

class StageDirectorTest : public PlayScreenTest {
 protected:
  void SetUp() override {
    PlayScreenTest::SetUp();
    engine::Log::clearRecent();
  }
  // A live run of stage 0 whose current wave has all its rows issued and no car left on the road.
  fw::InGame& emptiedWave() {
    fw::InGame& screen = running();
    EXPECT_TRUE(stepUntil([] { return StageMgr::g_stage1createEnd; }, 60));
    Assets::MonMgr->delAllMonster();
    return screen;
  }
  int coinsOnScreen() { return Assets::MonMgr->getCoinMv()->m_CurScreenCoinCnt; }
};

TEST_F(StageDirectorTest, AWaveEndsOnlyWithNoCarsNoCoinsAndTheCarAlive) {
  emptiedWave();
  const int32_t wave = StageMgr::g_CurMonCreateLevel;
  ASSERT_FALSE(LevelMgr::m_turnelIn);

  struct Hold {
    const char* name;
    std::function<void()> on, off;
  } holds[] = {
      {"a coin on screen", [this] { Assets::MonMgr->getCoinMv()->m_CurScreenCoinCnt += 1; },
       [this] { Assets::MonMgr->getCoinMv()->m_CurScreenCoinCnt -= 1; }},
      {"the car destroyed", [] { LevelMgr::g_isDie = true; }, [] { LevelMgr::g_isDie = false; }},
  };
  for (const Hold& h : holds) {
    SCOPED_TRACE(h.name);
    // Coins of the last kills may still be flying: let them land first.
    ASSERT_TRUE(stepUntil([this] { return coinsOnScreen() == 0 || LevelMgr::m_turnelIn; }, 120));
    if (LevelMgr::m_turnelIn) GTEST_SKIP() << "the wave ended before the hold was set";
    h.on();
    steps(30);
    EXPECT_FALSE(LevelMgr::m_turnelIn);
    EXPECT_EQ(StageMgr::g_CurMonCreateLevel, wave);
    h.off();
  }
  steps(2);
  EXPECT_TRUE(LevelMgr::m_turnelIn);
  EXPECT_EQ(StageMgr::g_CurMonCreateLevel, wave + 1);
  EXPECT_EQ(engine::Log::countContaining("wave cleared:, " + std::to_string(wave)), 1U);
}

TEST_F(StageDirectorTest, TheTunnelTurnsTheLapLeftIntoACoinTrainAndBringsTheNextWave) {
  fw::InGame& screen = emptiedWave();
  LevelMgr::saveTurnelTutorialState = 1;  // the first-tunnel hint has been seen
  ASSERT_TRUE(stepUntil([] { return LevelMgr::m_turnelIn; }, 200));
  const int32_t budget = LevelMgr::_nKillComboCoinTurnel;
  EXPECT_EQ(budget, LevelMgr::g_stageLapTime / 1000);
  EXPECT_GT(budget, 0);
  ASSERT_TRUE(stepUntil([] { return LevelMgr::m_turnelInAllBlack; }, 200));
  EXPECT_TRUE(screen.turnel_inBlack->visible());
  // In the black tunnel the roadside scenery and the pause button are gone.
  const auto& pauseButton = Assets::myGame->pauseButton;
  ASSERT_TRUE(pauseButton);
  EXPECT_FALSE(screen.buildingScreen->visible());
  EXPECT_FALSE(pauseButton->visible());

  // One coin per decrement of the budget, at least 100 ms apart, 50 px apart in x.
  int emitted = 0;
  int32_t last = LevelMgr::_nKillComboCoinTurnel;
  const bool extra = LevelMgr::_nKillComboTurnel == 10;
  ASSERT_TRUE(stepUntil(
      [&] {
        if (LevelMgr::_nKillComboCoinTurnel < last) ++emitted;
        last = LevelMgr::_nKillComboCoinTurnel;
        return !StageMgr::_TurnelItemSpwaning && emitted > 0;
      },
      600));
  EXPECT_EQ(emitted, budget + (extra ? 1 : 0));
  EXPECT_TRUE(LevelMgr::m_turnelWhiteOverlap);

  // The white fade brings the next wave in with its own lap time and the tunnel flags down.
  ASSERT_TRUE(stepUntil([] { return !LevelMgr::m_turnelIn; }, 400));
  EXPECT_FALSE(LevelMgr::m_turnelInAllBlack);
  EXPECT_FALSE(LevelMgr::m_turnelWhiteOverlap);
  EXPECT_FALSE(StageMgr::g_stage1createEnd);
  EXPECT_EQ(LevelMgr::g_stageCurLapTime, StageMgr::g_vecStageLapTime[StageMgr::g_CurMonCreateLevel + 1]);
  // Out of it they are back, the scenery of the new wave beside the road.
  EXPECT_TRUE(screen.buildingScreen->visible());
  EXPECT_TRUE(pauseButton->visible());
  const auto kinds = fw::InGame::sceneryFor(StageMgr::g_CurMonCreateLevel);
  EXPECT_EQ(screen.buildingScreen->kindOf(true), kinds[0]);
  EXPECT_EQ(screen.buildingScreen->kindOf(false), kinds[1]);
}

TEST_F(StageDirectorTest, TheBossWaveEndsInTheClearSummaryAndTheRunIsHandedOverOnce) {
  fw::InGame& screen = emptiedWave();
  StageMgr::isBossStage = true;
  LevelMgr::g_lostinGameCoin = 0;
  const int32_t wallet = LevelMgr::g_CashMoney;
  ASSERT_TRUE(stepUntil([] { return LevelMgr::m_turnelIn; }, 200));
  EXPECT_EQ(engine::Log::countContaining("boss wave cleared"), 1U);
  EXPECT_FALSE(LevelMgr::g_isStageClear);
  // The clear comes 2.5 s after the boss wave's end.
  steps(140);
  EXPECT_FALSE(LevelMgr::g_isStageClear);
  ASSERT_TRUE(stepUntil([] { return LevelMgr::g_isStageClear; }, 30));
  for (const auto& star : screen.vec_achiveStar) EXPECT_TRUE(star->visible());
  EXPECT_EQ(LevelMgr::g_rewardGachaDiamondCnt, 3);
  EXPECT_EQ(LevelMgr::g_CashMoney,
            wallet + fw::InGame::perfectBonus(0, LevelMgr::g_inGameCoin, StageMgr::g_coinLoadage));
  EXPECT_TRUE(LevelMgr::m_turnelWhiteOverlap || (steps(1), LevelMgr::m_turnelWhiteOverlap));

  // The white rises 7 s into the clear's fade and hands the run over at full white, once: the run
  // is booked as cleared and taken off the screen.
  ASSERT_TRUE(stepUntil([&] { return screen.runHandedOver(); }, 60 * 9));
  EXPECT_EQ(engine::Log::countContaining("run handed over:, stage clear"), 1U);
  EXPECT_EQ(engine::Log::countContaining("SaveGameOver stage"), 1U);
  EXPECT_FALSE(screen.visible());
  screen.onTurnelStartWhiteOverlap();  // the death sequence asking again while the next screen loads
  steps(60 * 8);
  EXPECT_EQ(engine::Log::countContaining("run handed over:"), 1U);
  EXPECT_EQ(engine::Log::countContaining("SaveGameOver stage"), 1U);
}

TEST_F(StageDirectorTest, AClearDueAfterTheRunWasLeftNeverReachesTheNextRun) {
  fw::InGame& screen = emptiedWave();
  StageMgr::isBossStage = true;
  LevelMgr::g_lostinGameCoin = 0;
  ASSERT_TRUE(stepUntil([] { return LevelMgr::m_turnelIn; }, 200));
  // The pause menu's exit within the 2.5 s: the run is taken off the screen.
  Assets::inGameTouchState = false;
  screen.visibleInGame(false);
  Assets::curScreen = 3;
  steps(20);
  const int32_t wallet = LevelMgr::g_CashMoney;
  ASSERT_TRUE(fw::RunHarness::startRun(0));
  ASSERT_TRUE(stepUntil([&] { return !screen.getPause() && screen.getHero()->_textloadComplete; }, 120));
  steps(200);  // well past the delayed clear
  EXPECT_EQ(engine::Log::countContaining("stage clear of an earlier run dropped"), 1U);
  EXPECT_FALSE(LevelMgr::g_isStageClear);
  EXPECT_FALSE(LevelMgr::m_turnelWhiteOverlap);
  EXPECT_FALSE(screen.runHandedOver());
  EXPECT_EQ(LevelMgr::g_CashMoney, wallet);  // no perfect bonus paid into the new run
  EXPECT_EQ(engine::Log::countContaining("stage clear:"), 0U);
}

TEST_F(StageDirectorTest, TheEndlessStageCountsItsWavesAndClearsAfterWave239WithoutATunnel) {
  emptiedWave();
  StageMgr::isInfiniteMode = true;
  StageMgr::g_CurMonCreateLevel = 238;
  const int32_t level = StageMgr::g_arrStageLevel[StageMgr::EVENT_STAGE_NUM];
  ASSERT_TRUE(stepUntil([] { return LevelMgr::m_turnelIn; }, 200));
  EXPECT_EQ(StageMgr::g_arrStageLevel[StageMgr::EVENT_STAGE_NUM], level + 1);
  EXPECT_EQ(StageMgr::g_CurMonCreateLevel, 239);
  EXPECT_TRUE(LevelMgr::m_turnelItemCreateState);  // an ordinary wave end passes through the tunnel

  // The end of wave 239: the clear 2.5 s later, no tunnel of its own, the counter back at 1.
  ASSERT_TRUE(stepUntil([] { return !LevelMgr::m_turnelIn; }, 60 * 20));
  StageMgr::g_stage1createEnd = true;
  Assets::MonMgr->delAllMonster();
  LevelMgr::m_turnelItemCreateState = false;
  ASSERT_TRUE(stepUntil([] { return LevelMgr::m_turnelIn; }, 400));
  EXPECT_EQ(StageMgr::g_CurMonCreateLevel, 1);
  EXPECT_FALSE(LevelMgr::m_turnelItemCreateState);
  EXPECT_FALSE(LevelMgr::g_isStageClear);
  ASSERT_TRUE(stepUntil([] { return LevelMgr::g_isStageClear; }, 160));
  StageMgr::isInfiniteMode = false;
}

TEST_F(StageDirectorTest, ATunnelAtWaveCounterZeroRecordsNoLap) {
  fw::InGame& screen = running();
  std::fill(LevelMgr::g_vecStageClearLapTime.begin(), LevelMgr::g_vecStageClearLapTime.end(), 5000);
  StageMgr::g_CurMonCreateLevel = 0;
  screen.onTurnelIn();
  for (int32_t lap : LevelMgr::g_vecStageClearLapTime) EXPECT_EQ(lap, 5000);
  EXPECT_EQ(screen.m_turnelStageClearLapTime->text(), "0");
  EXPECT_EQ(screen.m_turnelStageClearLapTimeMin->text(), "0");
}

TEST_F(StageDirectorTest, TheLapCountDownReachesTheHudAndStandsInThePause) {
  running();
  auto& hud = *Assets::inScreenUI;
  const int32_t gap = LevelMgr::getStageLvGap();
  LevelMgr::g_stageCurLapTime = 20000;
  LevelMgr::g_stageStartLapTime = static_cast<int32_t>(Assets::LapTimeJuggler->elapsedTime() * 1000);
  steps(30);  // half a second
  EXPECT_EQ(hud.m_stageLapTimeText->text(), std::to_string(19 + 3 * gap));
  const int32_t left = LevelMgr::g_stageLapTime;
  Assets::setPauseState(true);
  Assets::LapTimeJuggler->pause();
  steps(120);
  Assets::LapTimeJuggler->start();
  Assets::setPauseState(false);
  steps(1);
  EXPECT_NEAR(LevelMgr::g_stageLapTime, left - 17, 17);  // the pause took nothing off
}

TEST_F(StageDirectorTest, AWaveTheTableLacksEndsAtOnce) {
  running();
  StageMgr::g_vecStage1MonsterCreateType.erase(StageMgr::g_CurMonCreateLevel + 2);
  StageMgr::g_vecStageLapTime.erase(StageMgr::g_CurMonCreateLevel + 2);
  StageMgr::g_CurMonCreateLevel += 1;
  StageMgr::g_stage1createEnd = false;
  StageMgr::g_arrStage1Index = 0;
  Assets::MonMgr->delAllMonster();
  ASSERT_TRUE(stepUntil([this] { return coinsOnScreen() == 0; }, 200));
  steps(2);
  EXPECT_TRUE(StageMgr::g_stage1createEnd || LevelMgr::m_turnelIn);
  EXPECT_GE(engine::Log::countContaining("has no rows; the wave ends"), 1U);
  EXPECT_EQ(fw::StageMgr::waveRoad(999).groundSize, 50);
  EXPECT_EQ(fw::StageMgr::waveRoad(999).lapTime, 60000);
}

}  // namespace
}  // namespace fwtest
