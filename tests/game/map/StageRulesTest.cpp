// The stage rules as the player meets them on the map: which buildings are open, locked, robbed and
// current, when Start may launch a run, the stage lock and the prize-car markers.
#include <gtest/gtest.h>

#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "MapFixture.h"
#include "screens/store/invite/InviteWindow.h"

namespace fw::maptest {
namespace {

// None removes the stage's lock entry, while Closed and Open keep the entry and set isClear to 0
// or 1.
enum class Lock { None, Closed, Open };

struct StartCase {
  const char* what;
  int32_t current, last;
  Lock lock;
  bool startable;
};

// A stage below the last reached one starts even with a closed lock (4 with last 5), while the
// last reached stage itself needs its lock open or absent (4 with last 4). An open lock also
// admits a stage that was not reached (8 with last 4), and the endless stage needs no progress at
// all.
TEST_F(MapTest, StartFollowsReachAndTheStageLock) {
  const StartCase cases[] = {
      {"the endless stage", 16, 0, Lock::None, true},
      {"the first stage of a fresh profile", 0, 0, Lock::None, true},
      {"a reached stage", 3, 3, Lock::None, true},
      {"a passed stage", 2, 5, Lock::None, true},
      {"an unreached stage", 3, 2, Lock::None, false},
      {"a reached stage whose lock is closed", 4, 4, Lock::Closed, false},
      {"a passed stage whose lock is closed", 4, 5, Lock::Closed, true},
      {"a reached stage whose lock is open", 4, 4, Lock::Open, true},
      {"an unreached stage whose lock is open", 8, 4, Lock::Open, true},
      {"an unreached stage whose lock is closed", 8, 4, Lock::Closed, false},
  };
  for (const auto& c : cases) {
    // The cases erase lock entries and change isClear, so the tables are set up again before each
    // one.
    StageMgr::initStageJson();
    StageMgr::g_LastMonCreateLevel = c.last;
    STRUCT_STAGE_LOCK_TABLE* lock = StageMgr::getStageLock(c.current);
    if (c.lock == Lock::None) {
      StageMgr::dic_stageLock.erase(c.current);
    } else {
      // Checked only for the cases that need a lock, since the others may name a stage that has
      // none.
      ASSERT_NE(lock, nullptr) << "the shipped tables lock stage " << c.current;
      lock->isClear = c.lock == Lock::Open ? 1 : 0;
    }
    EXPECT_EQ(StageMgr::canStartStage(c.current), c.startable) << c.what;
  }
}

// Nothing is changed before the opening, so the state left by SetUp applies: stage 0 is both
// current and last reached. The unlock bubble belongs to the selected stage, which is why it is
// hidden on the 14 locked buildings as well.
TEST_F(MapTest, AFreshProfileShowsTheFirstStageOpenAndTheRestLocked) {
  openMap();
  for (int32_t s = 0; s < 15; ++s) {
    auto& b = box(s);
    EXPECT_EQ(shows(b.img_stageLock.get()), s != 0) << "lock icon of stage " << s;
    EXPECT_EQ(shows(b.img_baseCoinLoadage.get()), s == 0) << "coin bubble of stage " << s;
    EXPECT_FALSE(shows(b.img_baseLockInfo.get())) << "unlock bubble of stage " << s;
    EXPECT_TRUE(shows(b.bt_stageBox.get())) << "intact art of stage " << s;
    // Only the current building is animated, and here that is stage 0.
    EXPECT_EQ(b.bt_stageBox->isPlaying(), s == 0) << "art animation of stage " << s;
    // The prize stages not yet passed show their cars.
    const bool prize = s == 2 || s == 4 || s == 6 || s == 8 || s == 10 || s == 14;
    EXPECT_EQ(shows(b.img_baseEventInfo.get()), prize) << "marker of stage " << s;
  }
  // The first stage's diamond is still to take.
  EXPECT_TRUE(shows(box(0).imgDiamond.get()));
  // The endless building: no lock, no coins, its glows on.
  EXPECT_FALSE(shows(box(16).img_stageLock.get()));
  // The bubble of this building carries the player's rank and comes up when the endless stage is
  // selected.
  EXPECT_FALSE(shows(box(16).img_baseCoinLoadage.get()));
  EXPECT_TRUE(shows(box(16).mv_baseEventInfo.get()));
}

TEST_F(MapTest, SelectingAnUnreachedStageShowsItsUnlockBubbleAndKeepsStartOff) {
  openMap();
  select(3);
  EXPECT_EQ(StageMgr::g_CurStageIdx, 3);
  // Selecting a stage also sets the first wave of its run, ten waves to a stage: 3 * 10 = 30.
  EXPECT_EQ(StageMgr::g_CurMonCreateLevel, 30);
  EXPECT_TRUE(shows(box(3).img_baseLockInfo.get()));
  EXPECT_TRUE(shows(box(3).img_stageLock.get()));
  EXPECT_FALSE(shows(box(3).img_baseCoinLoadage.get()));
  EXPECT_FALSE(shows(box(0).img_baseCoinLoadage.get())) << "the old current stage lets go of its bubble";
  EXPECT_FALSE(StageMgr::canStartStage(3));
  // Back to the open stage.
  select(0);
  EXPECT_FALSE(shows(box(3).img_baseLockInfo.get()));
  EXPECT_TRUE(shows(box(0).img_baseCoinLoadage.get()));
}

// Each guard is tried alone: the ticket flag is cleared before the screen number changes, so the
// second refusal can come only from curScreen. Stage 0 still being current at the end shows that
// both selections were dropped.
TEST_F(MapTest, SelectionIsIgnoredWhileAKeyIsSpentOrARunIsOn) {
  openMap();
  LevelMgr::g_usingGameTicket = true;
  select(5);
  LevelMgr::g_usingGameTicket = false;
  Assets::curScreen = 2;
  select(6);
  EXPECT_EQ(StageMgr::g_CurStageIdx, 0);
}

TEST_F(MapTest, RobbedBanksShowBrokenArtAndPassedPrizeStagesLoseTheirMarkers) {
  // Empties banks 0 to 4 and leaves stage 5 as the last one reached. The broken art below follows
  // from the empty banks, not from the progress number.
  reachUpTo(5);
  StageMgr::getStageLock(4)->isClear = 1;
  StageMgr::g_CurStageIdx = 5;
  openMap();
  for (int32_t s = 0; s < 5; ++s) {
    EXPECT_TRUE(shows(box(s).bt_stageBoxBroken.get())) << s;
    EXPECT_FALSE(shows(box(s).bt_stageBox.get())) << s;
  }
  EXPECT_FALSE(shows(box(2).img_baseEventInfo.get()));
  EXPECT_FALSE(shows(box(4).img_baseEventInfo.get()));
  EXPECT_TRUE(shows(box(6).img_baseEventInfo.get()));
  // An unreached bank that is empty shows broken art and no lock icon: the icon sits on the intact art.
  StageMgr::dic_bankData[9].coinLoadage = 0;
  // The bank was emptied after the page was built, so the page has to be refreshed before its art
  // can change.
  map->m_mapScreenStage->updateStageBox();
  EXPECT_TRUE(shows(box(9).bt_stageBoxBroken.get()));
  // visible() reads the icon's own flag, while shows() also requires every parent to be visible.
  // The icon is still switched on, but its parent, the intact art, is hidden.
  EXPECT_TRUE(box(9).img_stageLock->visible());
  EXPECT_FALSE(shows(box(9).img_stageLock.get()));
}

// The label reads one above the stored level, so 2 gives "3" and 4 gives "5". The two refresh
// calls leave the label text alone; it is written again when the map is opened.
TEST_F(MapTest, ARefreshKeepsTheLevelLabelsUntilTheNextOpening) {
  StageMgr::g_LastMonCreateLevel = 2;
  StageMgr::g_arrStageLevel[1] = 2;
  openMap();
  EXPECT_EQ(box(1).text_stageLevel->text(), "3");
  // A stage-progress reply raises the level and refreshes the page.
  StageMgr::g_arrStageLevel[1] = 4;
  map->m_mapScreenStage->updateStageBox();
  map->m_mapScreenStage->updateCurStageBox();
  EXPECT_EQ(box(1).text_stageLevel->text(), "3");
  openMap();
  EXPECT_EQ(box(1).text_stageLevel->text(), "5");
}

// reachUpTo(15) empties banks 0 to 14 and puts the last reached stage at 15, one past the last
// bank, so no bank is left to count as unreached.
TEST_F(MapTest, WithEveryBankRobbedNoBuildingIsLockedOrMarked) {
  reachUpTo(15);
  for (const auto& lock : StageMgr::vec_stageLock) lock->isClear = 1;
  StageMgr::g_CurStageIdx = 14;
  openMap();
  for (int32_t s = 0; s < 15; ++s) {
    EXPECT_TRUE(shows(box(s).bt_stageBoxBroken.get())) << s;
    EXPECT_FALSE(shows(box(s).img_stageLock.get())) << s;
    EXPECT_FALSE(shows(box(s).img_baseEventInfo.get())) << s;
  }
}

TEST_F(MapTest, TheEndlessStageShowsTheBestRankAndNoBankCoins) {
  StageMgr::g_infiniteFinalRank = 42;
  openMap();
  select(16);
  // The same ten waves per stage as for the banks: 16 * 10 = 160.
  EXPECT_EQ(StageMgr::g_CurMonCreateLevel, 160);
  EXPECT_TRUE(shows(box(16).img_baseCoinLoadage.get()));
  EXPECT_EQ(box(16).text_coinLoadage->text(), "42");
  EXPECT_TRUE(box(16).bt_stageBox->isPlaying());
  // Stage 0 was current until the selection, so this also proves that it gave up its coin bubble.
  for (int32_t s = 0; s < 15; ++s) EXPECT_FALSE(shows(box(s).img_baseCoinLoadage.get())) << s;
  EXPECT_TRUE(StageMgr::canStartStage(16));
  select(0);
  EXPECT_FALSE(shows(box(16).img_baseCoinLoadage.get()));
  EXPECT_FALSE(box(16).bt_stageBox->isPlaying());
}

// The bad index is stored before the opening because the correction happens while the map opens.
TEST_F(MapTest, ACurrentStageOutsideTheWaveTableGoesBackToTheFirst) {
  StageMgr::g_CurStageIdx = StageMgr::g_MaxStage;
  StageMgr::g_LastMonCreateLevel = 15;
  openMap();
  EXPECT_EQ(StageMgr::g_CurStageIdx, 0);
  EXPECT_TRUE(shows(box(0).img_baseCoinLoadage.get())) << "the second marking shows the first stage as current";
}

TEST_F(MapTest, ALockOnTheCurrentStageOpensOnEnoughInvitationsAndIsSaved) {
  StageMgr::g_LastMonCreateLevel = 4;
  StageMgr::g_CurStageIdx = 4;
  // Sets the count to exactly the number the lock asks for, the smallest value that opens it. The
  // next test uses one fewer and expects the lock to stay closed.
  InviteWindow::g_curInviteCheckCnt = StageMgr::getStageLock(4)->inviteCnt;
  openMap();
  EXPECT_EQ(StageMgr::getStageLock(4)->isClear, 1);
  EXPECT_TRUE(StageMgr::canStartStage(4));
  // The opening is in the profile.
  StageMgr::getStageLock(4)->isClear = 0;
  // The flag in memory has just been put back to 0, so a 1 after loading can come only from the
  // saved profile.
  LocalSaveMgr::loadAllData();
  EXPECT_EQ(StageMgr::getStageLock(4)->isClear, 1);
}

TEST_F(MapTest, ALockWithTooFewInvitationsStaysClosed) {
  StageMgr::g_LastMonCreateLevel = 4;
  StageMgr::g_CurStageIdx = 4;
  InviteWindow::g_curInviteCheckCnt = StageMgr::getStageLock(4)->inviteCnt - 1;
  openMap();
  EXPECT_EQ(StageMgr::getStageLock(4)->isClear, 0);
  EXPECT_FALSE(StageMgr::canStartStage(4));
}

}  // namespace
}  // namespace fw::maptest
