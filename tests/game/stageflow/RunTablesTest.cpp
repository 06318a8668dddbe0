// The numbers the run lives by, each a table of the values the game is built to: the lap count-down
// and its clamps, the tunnel budget, the clear summary's times, stars and perfect bonus, the reward
// boxes, the helicopter gap, booster durations, the box's weapon award, coin drift and catch spans,
// and when a cleared boss wave turns into the stage clear.
#include <gtest/gtest.h>

#include "LevelMgr.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "objects/GunMgr.h"
#include "objects/Item/ItemMgr.h"
#include "objects/Monster/EnemyCoin.h"
#include "screens/InGame/InGame.h"

namespace fw {
namespace {

// The rows fit lap + 3000 ms per level of gap - elapsed, so the first is 60000 + 2 * 3000 - 0 =
// 66000. The upper clamp is a jump, not a cap: 5999999 passes unchanged while 6000000 falls to
// 5940000, which is 99 minutes.
TEST(RunTables, LapTimeCountsDownWithItsClamps) {
  struct Row {
    const char* name;
    int32_t lap, gap, elapsed;
    // When set, the other inputs stop mattering: 999999 ms elapsed on a 60000 ms lap still gives
    // 10000.
    bool infinite;
    int32_t left;
  } rows[] = {
      {"start of a 60 s wave two levels above the bank's minimum", 60000, 2, 0, false, 66000},
      {"half a second in", 60000, 0, 500, false, 59500},
      {"run out stays at 0", 60000, 0, 70000, false, 0},
      {"exactly out", 1000, 0, 1000, false, 0},
      {"100 minutes or more becomes 99", 6000000, 0, 0, false, 5940000},
      {"just under 100 minutes is kept", 5999999, 0, 0, false, 5999999},
      {"the endless stage always shows 10 s", 60000, 3, 999999, true, 10000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(InGame::lapTimeLeft(r.lap, r.gap, r.elapsed, r.infinite), r.left);
  }
}

// Milliseconds are cut to whole seconds, never rounded, so 12900 gives 12 and 999 gives 0. The
// tunnel's coin train spends this number one coin at a time, so a change here changes how many
// coins are laid.
TEST(RunTables, TunnelBudgetIsTheWholeSecondsLeft) {
  const std::pair<int32_t, int32_t> rows[] = {{0, 0}, {999, 0}, {1000, 1}, {12900, 12}, {10000, 10}};
  for (const auto& [lap, budget] : rows) EXPECT_EQ(InGame::tunnelBudget(lap), budget) << lap;
}

// Each part is truncated: 83456 ms is 1 min, 23 s and 456 ms, shown as 45 hundredths. 59999
// therefore stays at 59 s 99 instead of rolling over to a minute, and an hour reads as 60 minutes
// because there is no hours part.
TEST(RunTables, ClearSummaryTimesWithoutLeadingZeros) {
  struct Row {
    int32_t total, minutes, seconds, hundredths;
  } rows[] = {{83456, 1, 23, 45}, {59999, 0, 59, 99}, {5000, 0, 5, 0}, {0, 0, 0, 0}, {3600000, 60, 0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.total);
    const auto p = InGame::lapParts(r.total);
    EXPECT_EQ(p.minutes, r.minutes);
    EXPECT_EQ(p.seconds, r.seconds);
    EXPECT_EQ(p.hundredths, r.hundredths);
  }
}

// The steps lie between 0 and 1 lost coins and between 3 and 4. The bonus needs a run without a
// miss and is a tenth of pickups plus haul, cut to a whole coin: (1234 + 5000) / 10 = 623.4, paid
// as 623.
TEST(RunTables, StarsAndThePerfectBonusByMissedCoins) {
  struct Row {
    int32_t lost, stars, bonus;
  } rows[] = {{0, 3, 623}, {1, 2, 0}, {3, 2, 0}, {4, 1, 0}, {50, 1, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lost);
    EXPECT_EQ(InGame::starsFor(r.lost), r.stars);
    // 1234 coins picked up and a haul of 5000.
    EXPECT_EQ(InGame::perfectBonus(r.lost, 1234, 5000), r.bonus);
  }
  EXPECT_EQ(InGame::perfectBonus(0, 1234, 5000) + 1234 + 5000, 6857);  // the total line
}

// Rows sit on both sides of each threshold: rolls 0 to 8 are gold (9 in 1000), 9 to 139 silver
// (131) and 140 to 999 bronze (860).
TEST(RunTables, RewardBoxRollOutOfAThousand) {
  const std::pair<int32_t, int32_t> rows[] = {{0, gachaMgr::Gold},     {8, gachaMgr::Gold},
                                              {9, gachaMgr::Silver},   {139, gachaMgr::Silver},
                                              {140, gachaMgr::Bronze}, {999, gachaMgr::Bronze}};
  for (const auto& [r, kind] : rows) EXPECT_EQ(InGame::rewardBoxFor(r), kind) << r;
}

// Zero up to level 8, then 11500 less 500 for each level above 9, with a floor of 9000 reached at
// level 14: level 12 gives 11500 - 3 * 500 = 10000.
TEST(RunTables, HelicopterGapByStageLevel) {
  const std::pair<int32_t, int32_t> rows[] = {{0, 0},      {8, 0},     {9, 11500}, {10, 11000}, {11, 10500},
                                              {12, 10000}, {13, 9500}, {14, 9000}, {30, 9000}};
  for (const auto& [level, gap] : rows) EXPECT_EQ(InGame::helicopterGap(level), gap) << level;
}

// Both durations are in milliseconds and grow by 1000 per level, the third booster staying 1000
// ahead of the second: level 2 gives 6000 + 2000 and 7000 + 2000.
TEST(RunTables, BoosterDurationsByBoosterTimeLevel) {
  const std::tuple<int32_t, int32_t, int32_t> rows[] = {{0, 6000, 7000}, {2, 8000, 9000}, {10, 16000, 17000}};
  for (const auto& [U, two, three] : rows) {
    SCOPED_TRACE(U);
    EXPECT_EQ(InGame::booster2Duration(U), two);
    EXPECT_EQ(InGame::booster3Duration(U), three);
  }
}

TEST(RunTables, BoxAwardFollowsTheCarsItemBoxSkill) {
  struct Row {
    const char* name;
    // p is the skill's chance and r the roll against it; the skill hits when r <= p, so 40 against
    // 40 still hits and 41 misses.
    int32_t skill, p, r;
    // Matters only once the skill has missed, or without a skill when r is not 0. After a miss it
    // picks between the two other weapons, with 0.5 itself on the low side; without a skill it
    // picks among three.
    double draw;
    int32_t weapon;
  } rows[] = {
      {"machine skill within its chance", 1, 40, 40, 0.9, GunMgr::E_GUN_MACHINE},
      {"machine skill missed, high draw", 1, 40, 41, 0.6, GunMgr::E_GRANADE_NORMAL},
      {"machine skill missed, low draw", 1, 40, 41, 0.5, GunMgr::E_GUN_SHOT},
      {"shotgun skill", 2, 33, 0, 0, GunMgr::E_GUN_SHOT},
      {"shotgun skill missed", 2, 33, 99, 0.7, GunMgr::E_GUN_MACHINE},
      {"shotgun skill missed low", 2, 33, 99, 0.2, GunMgr::E_GRANADE_NORMAL},
      {"grenade skill", 3, 99, 99, 0, GunMgr::E_GRANADE_NORMAL},
      {"grenade skill missed", 3, 50, 60, 0.51, GunMgr::E_GUN_MACHINE},
      {"no skill: the normal gun one time in a hundred", 0, 0, 0, 0.9, GunMgr::E_GUN_NORMAL},
      {"no skill, first third", 0, 0, 1, 0.0, GunMgr::E_GUN_MACHINE},
      {"no skill, second third", 0, 0, 50, 0.5, GunMgr::E_GUN_SHOT},
      {"no skill, last third", 0, 0, 99, 0.99, GunMgr::E_GRANADE_NORMAL},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ItemMgr::awardFor(r.skill, r.p, r.r, r.draw), r.weapon);
  }
}

TEST(RunTables, CoinDriftBySizeOfBurst) {
  struct Row {
    const char* name;
    // k counts from 0 within a burst of n, so the "17th" coin is k = 16, the last entry of the
    // small table. From k = 17 a small burst uses 6 * r instead: 6 * 0.5 = 3.
    int32_t k, n;
    double r;
    // Either flag makes a small burst stand, but the stopped clock leaves a large one moving: k =
    // 3 of 40 still steps 0.5 + 3 * 0.1 = 0.8.
    bool pattern, clockStopped;
    double v;
  } rows[] = {
      {"first of a small burst", 0, 20, 0.7, false, false, -2},
      {"17th of a small burst", 16, 20, 0.7, false, false, 1.6},
      {"18th moves by 6 r", 17, 20, 0.5, false, false, 3},
      {"a burst of 21 uses the large table", 0, 21, 0.7, false, false, 0.5},
      {"large, 10th", 9, 30, 0.7, false, false, 2.5},
      {"large, 45th", 44, 60, 0.7, false, false, 1},
      {"large, 46th stands", 45, 60, 0.7, false, false, 0},
      {"a pattern burst stands", 3, 5, 0.7, true, false, 0},
      {"small bursts stand while the item clock is stopped", 3, 5, 0.7, false, true, 0},
      {"large bursts drift on", 3, 40, 0.7, false, true, 0.8},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_NEAR(EnemyCoin::driftStep(r.k, r.n, r.r, r.pattern, r.clockStopped), r.v, 1e-9);
  }
}

// A catch is decided by the coin's two ends, x - half and x + half, not by overlap. Ends at 155
// and 165 touch both spans and count for the left; 183 and 193 still catch because the edge is
// inclusive; 120 and 200 enclose both spans with neither end inside, so nothing is caught.
TEST(RunTables, CatchSpansOfTheTyres) {
  // Car at 160 with unit 10: left tyre span [132, 160], right [160, 183].
  struct Row {
    const char* name;
    double x, half;
    int32_t side;
  } rows[] = {
      {"on the left tyre", 140, 5, -1},
      {"touching both spans is caught once, on the left", 160, 5, -1},
      {"on the right tyre", 175, 3, 1},
      {"an end exactly on the right edge", 188, 5, 1},
      {"just past the right edge", 188.5, 5, 0},
      {"wider than both spans and around them", 160, 40, 0},
      {"far to the left", 100, 5, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(EnemyCoin::catchSide(160, 10, r.x, r.half), r.side);
  }
}

TEST(RunTables, ClearDelayOfABossWave) {
  struct Row {
    const char* name;
    // Counts from 0, while the row names count from 1: "frontier stage 2" is stage 1 here.
    int32_t stage;
    bool frontier, emptied;
    double seconds;
    bool pet;
    // -1 means no icon. In these rows an icon comes only with an emptied frontier stage, and the
    // longer 4 s delay applies even when the stage was not emptied.
    int32_t icon;
  } rows[] = {
      {"ordinary clear", 0, true, true, 2.5, true, -1},
      {"not the frontier", 1, false, true, 2.5, true, -1},
      {"frontier stage 2 emptied", 1, true, true, 4, false, 0},
      {"frontier stage 2 not emptied", 1, true, false, 4, false, -1},
      {"frontier stage 8 emptied", 7, true, true, 4, false, 3},
      {"frontier stage 10", 9, true, true, 2.5, true, -1},
      {"frontier stage 11", 10, true, false, 4, false, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto d = StageMgr::clearDelay(r.stage, r.frontier, r.emptied);
    EXPECT_DOUBLE_EQ(d.seconds, r.seconds);
    EXPECT_EQ(d.petWin, r.pet);
    EXPECT_EQ(d.skillIcon, r.icon);
  }
}

// Element 0 is the right side and element 1 the left, the order the stage director test relies on
// when it compares the buildings on screen. Waves 14 and 15 pin a boundary, and 0 is a kind of its
// own, distinct from the -1 both sides get at 50 and 160.
TEST(RunTables, RoadsideSceneryByWave) {
  const std::tuple<int32_t, int32_t, int32_t> rows[] = {{0, 0, 0},    {3, 1, 0},    {7, 0, 1},  {14, 0, 1},
                                                        {15, 2, 0},   {25, 0, 2},   {35, 3, 0}, {45, 0, 3},
                                                        {50, -1, -1}, {160, -1, -1}};
  for (const auto& [w, right, left] : rows) {
    SCOPED_TRACE(w);
    EXPECT_EQ(InGame::sceneryFor(w)[0], right);
    EXPECT_EQ(InGame::sceneryFor(w)[1], left);
  }
}

}  // namespace
}  // namespace fw
