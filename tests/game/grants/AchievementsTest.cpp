// Achievement triggers through the game services: each condition at its threshold, the states
// that gate requests, the coin achievement and the first-unlock diamond.
#include <gtest/gtest.h>

#include <functional>

#include "game/stores/GameStateFixture.h"

namespace fw::test {
namespace {

// Tests set game state, run a check and then count the "unlockAchievement" calls that the games
// service recorded. A record's state gates those calls: nothing is requested until it is 1, and a
// confirmed unlock ends the requests and pays the diamond.
class Achievements : public GameStateTest {
 protected:
  // The platform's list has arrived and marks every achievement as not unlocked yet.
  static void allLocked() {
    // A test that expects zero requests must still run this first, or the closed gate alone would
    // give the zero.
    for (auto& [key, record] : AchievementMgr::dic_achievement) record->state = 1;
  }
  static std::string idOf(int32_t idx) { return AchievementMgr::getAchievement(idx)->id; }
  // Counts only calls whose whole argument list is this one id, so requests for other achievements
  // met by the same state don't disturb the count.
  size_t requests(int32_t idx) const {
    size_t n = 0;
    for (const auto& c : games->calls())
      if (c.name == "unlockAchievement" && c.args == std::vector<std::string>{idOf(idx)}) ++n;
    return n;
  }
  size_t allRequests() const { return games->count("unlockAchievement"); }
};

TEST_F(Achievements, NothingBeforeThePlatformList) {
  // 500 coins is well past the 200 that achievement 1 needs, so only the missing platform list
  // holds the request back.
  LevelMgr::g_CashMoney = 500;
  AchievementMgr::checkAchievement();
  AchievementMgr::checkCoinAchieve();
  EXPECT_EQ(allRequests(), 0u);
}

TEST_F(Achievements, EachConditionAtItsThreshold) {
  // Levels of the shared car record, which every reset makes afresh.
  auto level = [](int32_t CommonChar::*field, int32_t v) {
    // The record pointer is read when the step runs, not when the table is built; a pointer kept
    // from before resetGameState would miss the new record.
    return [field, v] { (*CarMgr::curCommonCarData).*field = v; };
  };
  auto rank = [](int32_t r) { return [r] { StageMgr::g_infiniteFinalRank = r; }; };
  auto coins = [](int32_t n) { return [n] { LevelMgr::g_CashMoney = n; }; };
  auto diamonds = [](int32_t taken) {
    return [taken] {
      // Writes all 15 slots: diamonds(14) sets slots 0 to 13 and clears slot 14, the one that
      // diamonds(15) then fills.
      for (int32_t i = 0; i < 15; ++i) StageMgr::g_stageGetDiamond[static_cast<size_t>(i)] = i < taken ? 1 : 0;
    };
  };
  auto guns = [](int32_t last) {
    return [last] {
      CommonChar& c = *CarMgr::curCommonCarData;
      // Three levels are held at 10 so that the machine gun alone decides: guns(9) must fail and
      // guns(10) must pass.
      c.price_CurLevel_PistolGun = c.price_CurLevel_Granade = c.price_CurLevel_ShotGun = 10;
      c.price_CurLevel_MachineGun = last;
    };
  };
  const struct {
    int32_t idx;
    // An empty `below` means the freshly reset state itself must not meet the condition.
    // Achievement 13 has no row because checkAchievement never requests it.
    std::function<void()> below, met;
  } cases[] = {
      {1, coins(199), coins(200)},
      {2, level(&CommonChar::price_CurLevel_PistolGun, 3), level(&CommonChar::price_CurLevel_PistolGun, 4)},
      {3, [] {}, [] { PatStatMgr::g_vecPetInvenID[1].id = 401; }},
      {4, rank(9), rank(10)},
      {5, level(&CommonChar::price_CurLevel_Granade, 3), level(&CommonChar::price_CurLevel_Granade, 4)},
      {6, [] {}, [] { CarMgr::vecCars[7]->carID = 107; }},
      {7, level(&CommonChar::price_CurLevel_MachineGun, 3), level(&CommonChar::price_CurLevel_MachineGun, 4)},
      {8, rank(14), rank(15)},
      {9, [] {}, [] { DriverStatMgr::g_arrMainDriverCharID[3].id = 203; }},
      {10, coins(29999), coins(30000)},
      {11, rank(19), rank(20)},
      {12, [] {}, [] { DriverStatMgr::g_arrAssistDriverCharID[2].id = 302; }},
      {14, [] { StageMgr::g_LastMonCreateLevel = 14; }, [] { StageMgr::g_LastMonCreateLevel = 15; }},
      {15, rank(24), rank(25)},
      {16, diamonds(14), diamonds(15)},
      {17, guns(9), guns(10)},
      {18, rank(29), rank(30)},
      {19, coins(999999), coins(1000000)},
      {20, rank(39), rank(40)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.idx);
    // The reset comes first so that values from an earlier row, such as 30000 coins, can't meet a
    // later row's condition. The calls are cleared last, so both counts below start at zero.
    resetGameState();
    allLocked();
    games->clearCalls();
    k.below();
    AchievementMgr::checkAchievement();
    EXPECT_EQ(requests(k.idx), 0u);
    k.met();
    AchievementMgr::checkAchievement();
    EXPECT_EQ(requests(k.idx), 1u);
  }
}

TEST_F(Achievements, RepeatedUntilThePlatformConfirms) {
  allLocked();
  LevelMgr::g_CashMoney = 200;
  AchievementMgr::checkAchievement();
  AchievementMgr::checkAchievement();
  // A check doesn't mark its own request as done, so two checks at 200 coins send two.
  EXPECT_EQ(requests(1), 2u);
  EXPECT_EQ(allRequests(), 2u) << "the starting state meets no other condition";

  // The platform's confirmation is what closes the gate: the check that follows leaves the count
  // at 2.
  EXPECT_TRUE(AchievementMgr::unlockedOnPlatform(idOf(1)));
  EXPECT_EQ(LevelMgr::g_Diamond, 1);
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::saveName).getInt("g_Diamond"), 1)
      << "the platform's diamond is saved at once";
  AchievementMgr::checkAchievement();
  EXPECT_EQ(requests(1), 2u);

  EXPECT_FALSE(AchievementMgr::unlockedOnPlatform(idOf(1))) << "a second event pays nothing";
  EXPECT_FALSE(AchievementMgr::unlockedOnPlatform("no such id"));
  EXPECT_EQ(LevelMgr::g_Diamond, 1);
}

TEST_F(Achievements, DriverCountAfterAGrant) {
  allLocked();
  AchievementMgr::checkAchievement();
  EXPECT_EQ(requests(9), 0u) << "the default driver alone";
  // Goes through the real grant instead of writing a slot as the table does, so it also proves
  // that a granted driver lands where the check looks.
  gachaMgr::itemGet(gachaMgr::driver, 201, 0);
  AchievementMgr::checkAchievement();
  EXPECT_EQ(requests(9), 1u);
}

TEST_F(Achievements, CoinAchievementNeedsNoMissedCoin) {
  allLocked();
  LevelMgr::g_lostinGameCoin = 1;
  AchievementMgr::checkCoinAchieve();
  EXPECT_EQ(requests(13), 0u);
  LevelMgr::g_lostinGameCoin = 0;
  AchievementMgr::checkCoinAchieve();
  EXPECT_EQ(requests(13), 1u);
  AchievementMgr::checkAchievement();
  EXPECT_EQ(requests(13), 1u) << "the refresh check leaves 13 to the stage clear";
}

TEST_F(Achievements, PlatformListMarksEarlierUnlocks) {
  engine::GameAchievement unlocked;
  unlocked.id = idOf(1);
  unlocked.state = 0;
  engine::GameAchievement revealed;
  revealed.id = idOf(2);
  revealed.state = 1;
  engine::GameAchievement unknown;
  unknown.id = "elsewhere";
  unknown.state = 2;
  // The unknown id goes in with the two real ones, and both of those must still take their states.
  AchievementMgr::loadPlatformStates({unlocked, revealed, unknown});
  EXPECT_EQ(AchievementMgr::getAchievement(1)->state, 0);
  EXPECT_EQ(AchievementMgr::getAchievement(2)->state, 1);
  EXPECT_FALSE(AchievementMgr::unlockedOnPlatform(idOf(1))) << "unlocked on another device: no diamond";
  EXPECT_TRUE(AchievementMgr::unlockedOnPlatform(idOf(2)));
  // The single diamond comes from achievement 2, which was still at state 1 when its unlock
  // arrived.
  EXPECT_EQ(LevelMgr::g_Diamond, 1);
}

}  // namespace
}  // namespace fw::test
