// The run reset: every per-run field it owns goes back to its stated value; the others stay.
#include "Assets.h"
#include "StateFixture.h"
#include "engine/anim/Juggler.h"

namespace fw {
namespace {

// Proves which static fields LevelMgr::reset writes at the start of a run and which it leaves to
// others. playARun first fills the fields with values that a reset would not produce, so a field
// that was skipped keeps its odd value and fails the check. The starting stocks, lap times and
// coin factors are not constants: they follow the tutorial state, the upgrade levels, the lap
// clock, the wall clock and the double coin purchase. Those inputs therefore have to be set before
// reset is called.
class RunResetTest : public StateTest {
 protected:
  // A run that changed every field the reset writes, and the ones it must leave alone.
  static void playARun() {
    LevelMgr::g_BulletComboPower = 3;
    LevelMgr::g_slowMoveHero = 1;
    LevelMgr::g_C4GoldStill = 1;
    LevelMgr::g_isLiveChance = true;
    LevelMgr::g_isLiveChanceCnt = 4;
    Assets::g_stageClearSoundState = true;
    LevelMgr::g_MissileCnt = 3;
    LevelMgr::g_vecStageClearLapTime.assign(10, 1234);
    LevelMgr::g_isEnergyZero = true;
    LevelMgr::g_luckyCarState = true;
    LevelMgr::g_PlayerGoalDistance = 99;
    // A negative time cannot come from the lap clock, so it shows whether reset has written the
    // field.
    LevelMgr::g_stageLapTime = -5;
    LevelMgr::g_stageStartLapTime = -5;
    LevelMgr::_bKillComboState = true;
    LevelMgr::_nKillCombo = 12;
    LevelMgr::_nKillCnt = 40;
    // The stocks are written directly, past their setters, so they can exceed the caps of 3
    // boosters and 10 bullets.
    LevelMgr::g_BoosterItemCnt = 9;
    LevelMgr::g_BulletCnt = 77;
    LevelMgr::g_GranadeCnt = 4;
    LevelMgr::setCurSpeed(130);
    LevelMgr::setNextUpSpeed(140);
    LevelMgr::setComboCoin(8);
    LevelMgr::setTempComboCoin(6);
    LevelMgr::g_GranadeFireState.assign(5, true);
    LevelMgr::g_GranadeCurCnt = 5;
    LevelMgr::g_TempCoinIdx = LevelMgr::g_TempCoinLastIdx = 7;
    LevelMgr::g_TempCoin10LastIdx = LevelMgr::g_TempCoin100LastIdx = 2;
    LevelMgr::m_CollState = LevelMgr::m_GranadeCollState = LevelMgr::m_MissileBombState = true;
    LevelMgr::g_BulletFireState = LevelMgr::g_BulletGetState = true;
    LevelMgr::m_turnelIn = LevelMgr::m_turnelInAllBlack = true;
    LevelMgr::g_getItemDoubleEffect = 2;
    // Reset writes 1 or 2 into the coin factors, so 7 cannot be mistaken for a fresh value.
    LevelMgr::g_eventDoubleCoin = 7;
    LevelMgr::g_startItemDoubleCoin = 7;
    // Left alone by the reset.
    LevelMgr::g_isDie = true;
    LevelMgr::g_isStageClear = true;
    LevelMgr::g_gameoverScenePassState = true;
    LevelMgr::_nKillComboTurnel = 5;
    LevelMgr::_nKillComboCoinTurnel = 6;
  }
};

TEST_F(RunResetTest, EveryPerRunFieldAfterAFullRun) {
  // Ten o'clock lies outside the bonus hour, so the event coin factor has to come back as 1.
  setLocalTime(10, 0);
  // Without a cleared tutorial the reset would empty the bullets and grenades instead of filling
  // the one and keeping the other.
  LevelMgr::m_tutorialClearState = 1;
  playARun();
  // The lap clock has run 5 s and then stood still for 3 s of pause.
  Assets::LapTimeJuggler = std::make_shared<engine::Juggler>();
  Assets::LapTimeJuggler->advanceTime(5.0);
  Assets::LapTimeJuggler->pause();
  // Time that passes during the pause must not count. The reset has to see 5000 ms and not 8000.
  Assets::LapTimeJuggler->advanceTime(3.0);
  const int32_t lap = 5000;
  LevelMgr::reset();
  // The clock is static, so it is dropped once reset has copied its time; the checks below need
  // only the copied fields.
  Assets::LapTimeJuggler.reset();

  EXPECT_EQ(LevelMgr::g_BulletComboPower, 0);
  EXPECT_EQ(LevelMgr::g_slowMoveHero, 0);
  EXPECT_EQ(LevelMgr::g_C4GoldStill, 0);
  EXPECT_FALSE(LevelMgr::g_isLiveChance);
  // The count of chances restarts at 1, not at 0.
  EXPECT_EQ(LevelMgr::g_isLiveChanceCnt, 1);
  EXPECT_FALSE(Assets::g_stageClearSoundState);
  EXPECT_EQ(LevelMgr::g_MissileCnt, 0);
  EXPECT_EQ(LevelMgr::g_vecStageClearLapTime, std::vector<int32_t>(10, 0));
  EXPECT_FALSE(LevelMgr::g_isEnergyZero);
  EXPECT_FALSE(LevelMgr::g_luckyCarState);
  EXPECT_EQ(LevelMgr::g_PlayerGoalDistance, 0);
  // Both times restart from the current lap clock and not from 0, so a difference between them
  // begins at 0.
  EXPECT_EQ(LevelMgr::g_stageLapTime, lap);
  EXPECT_EQ(LevelMgr::g_stageStartLapTime, lap);
  EXPECT_FALSE(LevelMgr::_bKillComboState);
  EXPECT_EQ(LevelMgr::_nKillCombo, 0);
  EXPECT_EQ(LevelMgr::_nKillCnt, 0);
  EXPECT_EQ(LevelMgr::getComboCnt(), 0);
  // Tutorial cleared, every upgrade level 0.
  EXPECT_EQ(LevelMgr::g_BoosterItemCnt, 0u);
  // 10 is the full stock at upgrade level 0; the 77 of the earlier run is replaced, not cut down.
  EXPECT_EQ(LevelMgr::g_BulletCnt, 10);
  EXPECT_EQ(LevelMgr::g_GranadeCnt, 4);  // the car sets the grenades once its art has loaded
  EXPECT_EQ(LevelMgr::getCurSpeed(), 40);
  // The current speed and the next target both start at the car's minimum, so a run does not begin
  // with a pending speed change.
  EXPECT_EQ(LevelMgr::getNextUpSpeed(), 40);
  EXPECT_EQ(LevelMgr::getMyCarMinSpeed(), 40);
  EXPECT_EQ(LevelMgr::getMyCarMaxSpeed(), 100);
  EXPECT_EQ(LevelMgr::getComboCoin(), 0);
  EXPECT_EQ(LevelMgr::getTempComboCoin(), 0);
  EXPECT_EQ(LevelMgr::g_GranadeFireState, std::vector<bool>(5, false));
  EXPECT_EQ(LevelMgr::g_GranadeCurCnt, 0);
  EXPECT_EQ(LevelMgr::g_TempCoinIdx, 0);
  EXPECT_EQ(LevelMgr::g_TempCoinLastIdx, 0);
  EXPECT_EQ(LevelMgr::g_TempCoin10LastIdx, 0);
  EXPECT_EQ(LevelMgr::g_TempCoin100LastIdx, 0);
  EXPECT_FALSE(LevelMgr::m_CollState);
  EXPECT_FALSE(LevelMgr::m_GranadeCollState);
  EXPECT_FALSE(LevelMgr::m_MissileBombState);
  EXPECT_FALSE(LevelMgr::g_BulletFireState);
  EXPECT_FALSE(LevelMgr::g_BulletGetState);
  EXPECT_FALSE(LevelMgr::m_turnelIn);
  EXPECT_FALSE(LevelMgr::m_turnelInAllBlack);
  EXPECT_EQ(LevelMgr::g_getItemDoubleEffect, 0);
  EXPECT_EQ(LevelMgr::g_eventDoubleCoin, 1);
  EXPECT_EQ(LevelMgr::g_startItemDoubleCoin, 1);
  // Not the reset's.
  EXPECT_TRUE(LevelMgr::g_isDie);
  EXPECT_TRUE(LevelMgr::g_isStageClear);
  EXPECT_TRUE(LevelMgr::g_gameoverScenePassState);
  EXPECT_EQ(LevelMgr::_nKillComboTurnel, 5);
  EXPECT_EQ(LevelMgr::_nKillComboCoinTurnel, 6);
}

TEST_F(RunResetTest, StocksBeforeTheTutorialIsCleared) {
  playARun();
  // A bought booster level gives no boosters while the tutorial is open; the same level gives 2
  // once it is cleared.
  common().price_CurLevel_boosterMaxCnt = 2;
  LevelMgr::reset();
  EXPECT_EQ(LevelMgr::g_BulletCnt, 0);
  EXPECT_EQ(LevelMgr::g_BoosterItemCnt, 0u);
  // Here reset itself takes the grenades from 4 to 0. With the tutorial cleared it leaves them
  // alone.
  EXPECT_EQ(LevelMgr::g_GranadeCnt, 0);
}

TEST_F(RunResetTest, StocksFollowTheUpgradeLevels) {
  LevelMgr::m_tutorialClearState = 1;
  common().price_CurLevel_boosterMaxCnt = 2;
  common().price_CurLevel_bulletMaxCnt = 3;
  LevelMgr::reset();
  EXPECT_EQ(LevelMgr::g_BoosterItemCnt, 2u);
  // Level 0 gives 10 bullets and level 3 gives 16, so a level is worth 2 on average.
  EXPECT_EQ(LevelMgr::g_BulletCnt, 16);
}

TEST_F(RunResetTest, BonusCoinHourEdges) {
  struct Case {
    int hour, minute, factor;
  };
  // The factor is 2 from 13:00 to 13:59. The edges on both sides guard the comparison, and 1:00
  // guards against a 12-hour reading of the clock.
  for (const Case c : {Case{12, 59, 1}, Case{13, 0, 2}, Case{13, 59, 2}, Case{14, 0, 1}, Case{1, 0, 1}}) {
    setLocalTime(c.hour, c.minute);
    // The factor is chosen when reset runs, so each time of day needs its own reset.
    LevelMgr::reset();
    EXPECT_EQ(LevelMgr::g_eventDoubleCoin, c.factor) << c.hour << ":" << c.minute;
  }
}

TEST_F(RunResetTest, DoubleCoinStartItemStaysBought) {
  LevelMgr::g_isGetDoubleCoin = true;
  LevelMgr::reset();
  // The factor is derived from the purchase flag. As reset does not clear that flag, the next run
  // gets 2 again.
  EXPECT_EQ(LevelMgr::g_startItemDoubleCoin, 2);
  EXPECT_TRUE(LevelMgr::g_isGetDoubleCoin);
}

}  // namespace
}  // namespace fw
