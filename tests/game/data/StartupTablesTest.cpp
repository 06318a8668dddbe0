// The tables start-up reads directly (game version, car upgrade prices), the monster data table
// and the achievement table, on fixture tables.
#include <gtest/gtest.h>

#include "AchievementMgr.h"
#include "EmbeddedTables.h"
#include "TableFixture.h"

namespace fw {
namespace {

using fwtest::LogWatch;
using fwtest::TableSwap;
using Price = EmbeddedTables::CarItemPrice;

TEST(StartupTables, ProtocolVersionByPlatform) {
  LogWatch quiet;
  TableSwap swap;
  swap.put(std::string(EmbeddedTables::json_GameVersion),
           R"(// versions
              [{"ProtocolVersion_ANDROID": "21199", "ProtocolVersion_IOS": 30000.9}, {"ProtocolVersion_ANDROID": "1"}])");
  // Only the first row counts: the "1" in the second row does not show in any result.
  EXPECT_EQ(EmbeddedTables::protocolVersion(2), 21199);  // Android
  EXPECT_EQ(EmbeddedTables::protocolVersion(0), 21199);  // desktop reads the Android value
  EXPECT_EQ(EmbeddedTables::protocolVersion(7), 21199);
  // The fraction is cut as in the other integer fields, so 30000.9 gives 30000.
  EXPECT_EQ(EmbeddedTables::protocolVersion(1), 30000);  // iOS
}

TEST(StartupTables, ProtocolVersionOfABadTableIsZero) {
  // In order: no rows, a row without the version keys, an object where the array should be, a row
  // that is not an object, and text that does not parse. Each one gives 0 and a log line that
  // names the table.
  for (const char* table : {"[]", "[{}]", "{\"ProtocolVersion_ANDROID\": 1}", "[1]", "[{"}) {
    LogWatch watch;
    TableSwap swap;
    swap.put(std::string(EmbeddedTables::json_GameVersion), table);
    EXPECT_EQ(EmbeddedTables::protocolVersion(2), 0) << table;
    EXPECT_TRUE(watch.saw("data/gameVersion.json")) << table << "\n" << watch.all();
  }
}

TEST(StartupTables, CarPricesStepTheKindEveryLoopLengthElements) {
  LogWatch quiet;
  TableSwap swap;
  // loopLength 3: elements 1-3 are kind 0, 4-6 kind 1, 7 kind 2. Elements of car 2 still count.
  swap.put(std::string(EmbeddedTables::itemprice), R"([
    {"loopLength": "3"},
    {"carID": "1", "price": ["100", "200"]},
    {"carID": "2", "price": ["999"]},
    {"carID": 1, "price": [300]},
    {"carID": "2", "price": ["888"]},
    {"carID": "1", "price": ["400.7"]},
    {"carID": "3", "price": []},
    {"carID": "1", "price": ["500"]}
  ])");
  // Each entry is the car id less one, the kind and the price. The kind is (element - 1) /
  // loopLength in whole numbers, counted over the elements of all cars: the 888 of car 2 is
  // element 5, so 4 / 3 = 1. Car 3 is element 6; its empty list gives no entry but still moves the
  // count, so the 500 is element 7 and gets 6 / 3 = 2.
  const std::vector<Price> expected = {
      {0, 0, 100}, {0, 0, 200}, {1, 0, 999}, {0, 0, 300}, {1, 1, 888}, {0, 1, 400}, {0, 2, 500},
  };
  EXPECT_EQ(EmbeddedTables::carItemPrices(), expected);
}

TEST(StartupTables, CarPricesOfMalformedElements) {
  LogWatch watch;
  TableSwap swap;
  // With a loopLength of 1 each element is a block of its own, so the last one, element 3, has
  // kind 2. Its "x" still yields an entry with price 0, which keeps the 7 in second place.
  swap.put(std::string(EmbeddedTables::itemprice), R"([
    {"loopLength": 1},
    "junk",
    {"carID": "1", "price": "100"},
    {"carID": "1", "price": ["x", "7"]}
  ])");
  // The junk element and the element without a price list still close their blocks.
  EXPECT_EQ(EmbeddedTables::carItemPrices(), (std::vector<Price>{{0, 2, 0}, {0, 2, 7}}));
  // The loopLength object is row 0 in the log, so element n after it is reported as row n.
  EXPECT_TRUE(watch.saw("data/carItemPrice.json row 1: not an object")) << watch.all();
  EXPECT_TRUE(watch.saw("data/carItemPrice.json row 2: `price` is not an array")) << watch.all();
  EXPECT_TRUE(watch.saw("data/carItemPrice.json row 3: a price is not a number")) << watch.all();

  // A loopLength of 0 gives no block length to step the kind by, so the list stays empty although
  // a well-formed price follows.
  swap.put(std::string(EmbeddedTables::itemprice), R"([{"loopLength": 0}, {"carID": "1", "price": ["1"]}])");
  EXPECT_TRUE(EmbeddedTables::carItemPrices().empty());
  EXPECT_TRUE(watch.saw("`loopLength` must be above 0")) << watch.all();
}

TEST(StartupTables, MonsterDataKeyedByTypeText) {
  LogWatch watch;
  TableSwap swap;
  swap.put(std::string(EmbeddedTables::json_MonsterData), R"([
    {"monType": "1", "attackPower": "500", "energy": "15", "granadeShotSpeed": "6", "bulletPower": "0",
     "moveFrequently": "1", "moveSpeed": "1", "moveContinueTime": "1"},
    // bosses
    {"monType": "101", "attackPower": "500.8", "energy": "0", "granadeShotSpeed": "5.5", "bulletPower": "500",
     "moveFrequently": "2", "moveSpeed": "4", "moveContinueTime": "2"},
    {"monType": "07", "energy": "40"},
    {"monType": "1", "energy": "99", "granadeShotSpeed": "bad"},
    {"energy": "5"}
  ])");
  const auto data = EmbeddedTables::monsterData();
  // Five rows leave three records: the second "1" replaces the first, and the row without
  // `monType` has no key to be stored under.
  ASSERT_EQ(data.size(), 3u);
  EXPECT_EQ(data.at("1").energy, 99);  // the later row replaces the earlier one
  // The later row replaces the whole record, so its unreadable speed gives 0.0 and not the 6 of
  // the earlier row.
  EXPECT_EQ(data.at("1").granadeShotSpeed, 0.0);
  const STRUCT_MONSTER_DATA_TABLE& boss = data.at("101");
  EXPECT_EQ(boss.monType, 101);
  // Integer fields lose their fraction, 500.8 to 500, while granadeShotSpeed is a floating-point
  // field and keeps 5.5.
  EXPECT_EQ(boss.attackPower, 500);
  EXPECT_DOUBLE_EQ(boss.granadeShotSpeed, 5.5);
  EXPECT_EQ(boss.bulletPower, 500);
  EXPECT_EQ(boss.moveContinueTime, 2);
  EXPECT_TRUE(data.count("07"));  // kept as written, so a look-up of "7" finds nothing
  EXPECT_FALSE(data.count("7"));
  // Row numbers count array elements only; the comment line before monster 101 does not shift
  // them.
  EXPECT_TRUE(watch.saw("data/monsterData.json row 3: field `granadeShotSpeed` is not a number")) << watch.all();
  EXPECT_TRUE(watch.saw("data/monsterData.json row 4: lacks `monType`")) << watch.all();
}

TEST(StartupTables, AchievementsAndLeaderboard) {
  LogWatch quiet;
  TableSwap swap;
  std::string table = "[";
  // Each generated row ends in a comma, so the array is complete only once the board row is added
  // after the loop.
  for (int k = 1; k <= 20; ++k) table += R"({"id": "ach)" + std::to_string(k) + R"(", "rankIdx": 0},)";
  table += R"({"id": "board", "rankIdx": "1"}])";
  swap.put(std::string(AchievementMgr::json_achievement), table);
  AchievementMgr::init();
  // The 20 achievements and the one leaderboard share both maps, which makes 21 records in each.
  EXPECT_EQ(AchievementMgr::dic_achievement.size(), 21u);
  EXPECT_EQ(AchievementMgr::dic_achievementFromId.size(), 21u);
  for (int k = 1; k <= 20; ++k) {
    auto a = AchievementMgr::getAchievement(k);
    ASSERT_NE(a, nullptr) << k;
    EXPECT_EQ(a->idx, k);
    EXPECT_EQ(a->id, "ach" + std::to_string(k));
    EXPECT_EQ(a->state, 0);
  }
  auto board = AchievementMgr::getRank(1);
  ASSERT_NE(board, nullptr);
  // `idx` is the row's position counted from 1, leaderboards included, so the board gets 21.
  EXPECT_EQ(board->idx, 21);
  EXPECT_EQ(board->rankIdx, 1);
  EXPECT_EQ(AchievementMgr::dic_achievement.count("rank1"), 1u);
  // The board is stored under "rank1" and not under its number, so looking up achievement 21 finds
  // nothing.
  EXPECT_EQ(AchievementMgr::getAchievement(21), nullptr);
  // One record behind both maps: a state set through the id shows under the number.
  AchievementMgr::getById("ach13")->state = 2;
  EXPECT_EQ(AchievementMgr::getAchievement(13)->state, 2);
  // Running init() again sets up the records anew, so the state 2 set above is lost and reads 0.
  AchievementMgr::init();
  EXPECT_EQ(AchievementMgr::getAchievement(13)->state, 0);
}

}  // namespace
}  // namespace fw
