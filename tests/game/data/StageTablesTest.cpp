// The catalogue and stage tables read from small fixture tables: number rules, derived maps and lists,
// the wave walk, banks, and malformed input.
#include <gtest/gtest.h>

#include <string>

#include "StageMgr.h"
#include "TableFixture.h"

namespace fw {
namespace {

using fwtest::LogWatch;
using fwtest::TableSwap;

// Runs initStageJson on the given four tables (empty arrays where none is given).
struct Tables {
  // Each default is a valid empty array, so a table that a test does not name is read as having no
  // rows and does not log a parse failure of its own.
  std::string items = "[]", locks = "[]", waves = "[]", banks = "[]";
};

// StageMgr keeps its results in static members, so all four tables are put in place before the one
// initStageJson call that fills them. A table changed after load() has no effect until
// initStageJson runs again, as MissingTableIsLogged does after its remove.
void load(TableSwap& swap, const Tables& t) {
  swap.put(std::string(StageMgr::json_ItemList), t.items);
  swap.put(std::string(StageMgr::json_stageLock), t.locks);
  swap.put(std::string(StageMgr::json_Monster), t.waves);
  swap.put(std::string(StageMgr::json_bankData), t.banks);
  StageMgr::initStageJson();
}

// Turns a stored UTF-16 buffer back into a std::string, so that expectations can be plain literals
// and a failure prints readable text.
std::string text(const STRUCT_ITEM_LIST::Utf16Buffer& b) { return STRUCT_ITEM_LIST::text(b); }

TEST(StageTables, IntegerFieldsFollowTheNumberRules) {
  struct Case {
    const char* value;  // JSON text of the `price` value, or nullptr for an absent key
    int32_t expected;
  };
  // Text and JSON numbers follow the same rule: the fraction is cut toward zero, so "-5.7" gives
  // -5 and not -6. Text must be a number as a whole, apart from spaces around it: "12abc" gives 0
  // and not 12, while the exponent form "1e3" gives 1000.
  const Case cases[] = {
      {"203", 203}, {"\"203\"", 203}, {"\"5.5\"", 5}, {"5.9", 5},       {"\"-5.7\"", -5},
      {"-2.5", -2}, {"null", 0},      {"\"\"", 0},    {"\"abc\"", 0},   {"\"12abc\"", 0},
      {"[1]", 0},   {"{}", 0},        {nullptr, 0},   {"\" 42 \"", 42}, {"\"1e3\"", 1000},
  };
  for (const Case& c : cases) {
    LogWatch quiet;
    TableSwap swap;
    std::string row = R"({"itemID": "1", "Name": "n", "statImg": "s")";
    // A nullptr leaves the key out altogether, which is a different input from a JSON null, though
    // both read as 0. The comma belongs to the optional part, so the row is valid JSON either way.
    if (c.value) row += std::string(R"(, "price": )") + c.value;
    row += "}";
    load(swap, {.items = "[" + row + "]"});
    // The pointer is checked with ASSERT because the next line dereferences it.
    const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(1);
    ASSERT_NE(item, nullptr) << row;
    EXPECT_EQ(item->price, c.expected) << row;
  }
}

TEST(StageTables, NonNumericValuesAreLoggedWithTableAndRow) {
  LogWatch watch;
  TableSwap swap;
  // Row numbers in the log start at 0, so item 2, the second element, is reported as row 1.
  load(swap, {.items = R"([{"itemID": "1", "Name": "n", "statImg": "s"},
                           {"itemID": "2", "Name": "n", "statImg": "s", "price": "cheap", "coinUp": ""}])"});
  EXPECT_TRUE(watch.saw("data/itemList.json row 1: field `price` is not a number")) << watch.all();
  // Empty text is the ordinary way to write 0 and is not reported.
  EXPECT_FALSE(watch.saw("`coinUp`")) << watch.all();
  // A bad field costs only that field: the row is still catalogued, and the price reads 0.
  EXPECT_EQ(StageMgr::getItemInfo(2)->price, 0);
}

TEST(StageTables, TextFieldsAndCashDefaults) {
  LogWatch quiet;
  TableSwap swap;
  load(swap, {.items = R"([
    // comment lines are skipped
    {"itemID": "100", "Name": "차량-1", "statImg": "stat_100", "invenImg": "inven_100", "cash": "1100"},
    {"itemID": "101", "Name": "", "statImg": "stat_101"},
    {"itemID": "102", "Name": "n", "statImg": "s", "cash": null, "upgradeImg": "up", "itemExplain": ""},
    {"itemID": "103", "Name": "n", "statImg": "s", "cash": 0.99}
  ])"});
  const STRUCT_ITEM_LIST* a = StageMgr::getItemInfo(100);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(text(a->name), "차량-1");
  EXPECT_EQ(a->name, STRUCT_ITEM_LIST::utf16("차량-1"));
  // The size counts bytes: 차, 량, the hyphen and 1 take one two-byte unit each, so 4 * 2 = 8.
  EXPECT_EQ(a->name.size(), 8u);  // four UTF-16 code units, no terminator
  EXPECT_EQ(text(a->invenImg), "inven_100");
  EXPECT_EQ(text(a->cash), "1100");
  EXPECT_TRUE(a->upgradeImg.empty());
  EXPECT_TRUE(a->itemExplain.empty());

  const STRUCT_ITEM_LIST* b = StageMgr::getItemInfo(101);
  EXPECT_TRUE(b->name.empty());
  EXPECT_TRUE(b->invenImg.empty());
  // An absent `cash` becomes the text "0", unlike the other optional text fields such as
  // `invenImg`, which stay empty.
  EXPECT_EQ(text(b->cash), "0");

  const STRUCT_ITEM_LIST* c = StageMgr::getItemInfo(102);
  // An explicit null gets the same "0" default as an absent key.
  EXPECT_EQ(text(c->cash), "0");
  EXPECT_EQ(text(c->upgradeImg), "up");
  EXPECT_TRUE(c->itemExplain.empty());

  // `cash` is held as text, so the JSON number 0.99 keeps its fraction, where an integer field
  // such as `price` would be cut to 0.
  EXPECT_EQ(text(StageMgr::getItemInfo(103)->cash), "0.99");
}

TEST(StageTables, KindMapsListsAndDuplicates) {
  LogWatch quiet;
  TableSwap swap;
  // Item 201 stands before 200 so that table order and key order differ: the lists below keep the
  // order of the rows, while the maps are sorted by `idx`.
  load(swap, {.items = R"([
    {"itemID": "1", "Name": "n", "statImg": "s", "coinUp": "10"},
    {"itemID": "201", "idx": "1", "Name": "n", "statImg": "s"},
    {"itemID": "200", "idx": "0", "Name": "n", "statImg": "s"},
    {"itemID": "302", "idx": "2", "Name": "n", "statImg": "s"},
    {"itemID": "400", "idx": "0", "Name": "n", "statImg": "s"},
    {"itemID": "404", "idx": "4", "Name": "n", "statImg": "s"},
    {"itemID": "299", "idx": "9", "Name": "n", "statImg": "s"},
    {"itemID": "500", "idx": "3", "Name": "n", "statImg": "s"},
    {"itemID": "1", "Name": "n", "statImg": "s", "coinUp": "20"}
  ])"});
  // The list gets one entry per row, duplicates included, so id 1 stands at both ends although the
  // catalogue holds a single record for it. Code that walks this list meets item 1 twice.
  EXPECT_EQ(StageMgr::vec_itemID, (std::vector<int32_t>{1, 201, 200, 302, 400, 404, 299, 500, 1}));
  EXPECT_EQ(StageMgr::getItemInfo(1)->coinUp, 20);  // the later row replaces the earlier one
  EXPECT_EQ(StageMgr::vec_DriverItemID, (std::vector<int32_t>{201, 200, 299}));
  // The key is the row's own `idx` and the value is the item id, so 299 is found under 9 because
  // its row says so.
  EXPECT_EQ(StageMgr::dic_driverItemIdx, (std::map<int32_t, int32_t>{{0, 200}, {1, 201}, {9, 299}}));
  EXPECT_EQ(StageMgr::vec_AssistItemID, (std::vector<int32_t>{302}));
  EXPECT_EQ(StageMgr::dic_asistItemIdx, (std::map<int32_t, int32_t>{{2, 302}}));
  EXPECT_EQ(StageMgr::vec_PetItemID, (std::vector<int32_t>{400, 404}));
  EXPECT_EQ(StageMgr::dic_patItemIdx, (std::map<int32_t, int32_t>{{0, 400}, {4, 404}}));
  EXPECT_EQ(StageMgr::getItemInfo(500)->idx, 3);  // catalogued, in no kind map
  EXPECT_EQ(StageMgr::getItemInfo(7), nullptr);
}

TEST(StageTables, WaveWalk) {
  LogWatch quiet;
  TableSwap swap;
  // A header whose TypeCnt is above 0 claims that many following rows as its entries, and the row
  // after them is read as a header again. The first header therefore takes two rows. The first row
  // for wave 2 has TypeCnt 0 and takes none, so wave 2 is opened only by its second header.
  load(swap, {.waves = R"([
    {"wave": "1", "TypeCnt": "2", "lapTime": "45", "groundType": "1", "groundSize": "30"},
    {"MonsterType": "2", "count": "3"},
    {"MonsterType": "1", "count": "1"},
    {"wave": "2", "TypeCnt": "0", "lapTime": "50"},
    {"note": "a row without TypeCnt opens nothing"},
    {"wave": "2", "TypeCnt": 1, "lapTime": 50.7, "groundType": 2, "groundSize": "80"},
    {"MonsterType": "101", "count": "1"},
    {"wave": "240", "TypeCnt": "1", "lapTime": "30", "groundSize": "100", "infiniteStage": "0"},
    {"MonsterType": "9998", "count": "2"},
    {"wave": "250", "TypeCnt": "1", "lapTime": "30", "infiniteStage": "1"},
    {"MonsterType": "1", "count": "1"},
    {"wave": "1", "TypeCnt": "1", "lapTime": "44", "groundSize": "90"},
    {"MonsterType": "3", "count": "2"}
  ])"});
  const auto& waves = StageMgr::g_vecStage1MonsterCreateType;
  // Five headers open a wave, with keys 1, 2, 240, 250 and 1 again, which leaves four distinct
  // keys.
  ASSERT_EQ(waves.size(), 4u);
  // Key 1 appears twice: the second header replaces the first one's lists and values.
  ASSERT_EQ(waves.at(1).size(), 1u);
  EXPECT_EQ(waves.at(1)[0].type, 3);
  // `lapTime` is multiplied by 1000 when stored: the second header's 44 becomes 44000.
  EXPECT_EQ(StageMgr::g_vecStageLapTime.at(1), 44000);
  EXPECT_EQ(StageMgr::g_vecStageGroundSize.at(1), 90);
  // The second header has no `groundType`, so the value becomes 0; the 1 from the first header
  // does not survive.
  EXPECT_EQ(StageMgr::g_vecStageGroundType.at(1), 0);

  ASSERT_EQ(waves.at(2).size(), 1u);
  EXPECT_EQ(waves.at(2)[0].type, 101);
  EXPECT_EQ(waves.at(2)[0].cnt, 1);
  // The fraction is cut before the multiplication: 50.7 becomes 50 and then 50000, not 50700.
  EXPECT_EQ(StageMgr::g_vecStageLapTime.at(2), 50000);
  EXPECT_EQ(StageMgr::g_vecStageGroundType.at(2), 2);
  EXPECT_EQ(StageMgr::g_vecStageGroundSize.at(2), 80);

  EXPECT_EQ(waves.at(240)[0].type, 9998);
  EXPECT_EQ(waves.at(240)[0].cnt, 2);
  EXPECT_TRUE(waves.count(250));  // stored, but an endless header moves neither maximum
  // The last unmarked header in table order is key 1, not the largest key 240.
  EXPECT_EQ(StageMgr::g_MaxStageLevel, 1);
  // The stage count is the level divided by 10 in whole numbers, so level 1 gives 0 stages.
  EXPECT_EQ(StageMgr::g_MaxStage, 0);
}

TEST(StageTables, GroundSizeLapTimeAndMaximum) {
  LogWatch quiet;
  TableSwap swap;
  load(swap, {.waves = R"([
    {"wave": "10", "TypeCnt": "1", "lapTime": "45", "groundSize": "30"},
    {"MonsterType": "1", "count": "1"},
    {"wave": "20", "TypeCnt": "1", "lapTime": "45", "groundSize": "80"},
    {"MonsterType": "1", "count": "1"},
    {"wave": "240", "TypeCnt": "1", "lapTime": "10"},
    {"MonsterType": "1", "count": "1"},
    {"wave": "230", "TypeCnt": "1", "lapTime": "10", "infiniteStage": "1"},
    {"MonsterType": "1", "count": "1"}
  ])"});
  // Sizes below 50 are raised to 50, so 30 becomes 50, while the 80 of the next wave is kept.
  EXPECT_EQ(StageMgr::g_vecStageGroundSize.at(10), 50);
  EXPECT_EQ(StageMgr::g_vecStageGroundSize.at(20), 80);
  EXPECT_EQ(StageMgr::g_vecStageGroundSize.at(240), 50);  // absent reads 0, raised to 50
  EXPECT_EQ(StageMgr::g_vecStageLapTime.at(10), 45000);
  // Wave 230 comes last but is marked infinite, so the maximum stays at 240.
  EXPECT_EQ(StageMgr::g_MaxStageLevel, 240);
  EXPECT_EQ(StageMgr::g_MaxStage, 24);
  // Both lists follow the stage count here: 240 / 10 = 24 entries.
  EXPECT_EQ(StageMgr::g_stageAchievement.size(), 24u);
  EXPECT_EQ(StageMgr::g_stageGetDiamond.size(), 24u);
  // The rank list has 100 entries whatever the tables hold; the malformed tables further down
  // leave it at the same size.
  EXPECT_EQ(StageMgr::g_rankInfoGainCoin.size(), 100u);
  EXPECT_EQ(StageMgr::g_rankInfoGainCoin[99].nation, "4555");
}

TEST(StageTables, WaveTableEndingInsideAWaveIsLoggedAndDropped) {
  LogWatch watch;
  TableSwap swap;
  load(swap, {.waves = R"([
    {"wave": "10", "TypeCnt": "1", "lapTime": "45"},
    {"MonsterType": "1", "count": "1"},
    {"wave": "20", "TypeCnt": "3", "lapTime": "45"},
    {"MonsterType": "1", "count": "1"}
  ])"});
  EXPECT_TRUE(StageMgr::g_vecStage1MonsterCreateType.count(10));
  // A wave is kept only when all its entries are there. Wave 20 has one of three, so it is dropped
  // whole and does not raise the maximum level either.
  EXPECT_FALSE(StageMgr::g_vecStage1MonsterCreateType.count(20));
  // The row in the message is that of the header that made the promise, not the row where the
  // table ran out.
  EXPECT_TRUE(watch.saw("data/monster.json row 2: wave 20 promises 3 entries")) << watch.all();
  EXPECT_EQ(StageMgr::g_MaxStageLevel, 10);
  // Too few stages for the lists exchanged with the server: they keep 20 entries all the same.
  EXPECT_EQ(StageMgr::g_stageAchievement.size(), 20u);
  // Level 10 gives 10 / 10 = 1 stage, which is below the minimum length of 20.
  EXPECT_TRUE(watch.saw("1 stages; the star and diamond lists keep 20 entries")) << watch.all();
}

TEST(StageTables, LocksAndStars) {
  LogWatch quiet;
  TableSwap swap;
  load(swap, {.locks = R"([{"stage": "3", "diamond": "10", "coin": "100", "inviteCnt": "2"},
                           {"stage": "6", "diamond": "20"}, {"stage": "9", "inviteCnt": "5"}])",
              .waves = R"([{"wave": "200", "TypeCnt": "1"}, {"MonsterType": "1", "count": "1"}])"});
  ASSERT_EQ(StageMgr::vec_stageLock.size(), 3u);
  EXPECT_EQ(StageMgr::dic_stageLock.at(3)->diamond, 10);
  EXPECT_EQ(StageMgr::dic_stageLock.at(3)->coin, 100);
  EXPECT_EQ(StageMgr::dic_stageLock.at(3)->inviteCnt, 2);
  EXPECT_EQ(StageMgr::dic_stageLock.at(9)->inviteCnt, 5);
  EXPECT_EQ(StageMgr::dic_stageLock.at(9)->isClear, 0);

  // -1 stands for no cleared lock. Once the first two locks are cleared the answer is 6, the
  // `stage` value of the later one, not its position in the list.
  EXPECT_EQ(StageMgr::getLastedOpenUnlockStage(), -1);
  StageMgr::vec_stageLock[0]->isClear = 1;
  StageMgr::vec_stageLock[1]->isClear = 1;
  EXPECT_EQ(StageMgr::getLastedOpenUnlockStage(), 6);

  // Wave 200 makes 200 / 10 = 20 stages, so the star list has 20 entries and these indexes exist.
  // The total below is 3 + 3 + 2 = 8.
  StageMgr::g_stageAchievement[0] = 3;
  StageMgr::g_stageAchievement[1] = 3;
  StageMgr::g_stageAchievement[2] = 2;
  EXPECT_EQ(StageMgr::getAllAchievementCnt(), 8);
  EXPECT_EQ(StageMgr::getAchievementHpup(), 2);
}

TEST(StageTables, BanksByPosition) {
  LogWatch watch;
  TableSwap swap;
  load(swap, {.banks = R"([
    {"bankNumber": "0", "coinLoadage": "300", "level": "2", "maxlevel": "6", "minlevel": "1"},
    {"bankNumber": "1", "coinLoadage": 450.9, "level": "3", "maxlevel": "7"},
    {"bankNumber": "5", "coinLoadage": "9", "level": "4"}
  ])"});
  EXPECT_EQ(StageMgr::dic_bankData.at(0).coinLoadage, 300);
  EXPECT_EQ(StageMgr::dic_bankData.at(0).minlevel, 1);
  EXPECT_EQ(StageMgr::dic_bankData.at(1).coinLoadage, 450);
  EXPECT_EQ(StageMgr::dic_bankData.at(1).minlevel, 0);
  EXPECT_EQ(StageMgr::g_arrStageLevel[0], 2);
  EXPECT_EQ(StageMgr::g_arrStageLevel[1], 3);
  // Position, not number, gives the stage level; a gap is reported.
  EXPECT_EQ(StageMgr::g_arrStageLevel[2], 4);
  // Bank 5 is the third row, so its level goes to g_arrStageLevel[2], while its record stays under
  // its own number in the map.
  EXPECT_EQ(StageMgr::dic_bankData.at(5).level, 4);
  EXPECT_TRUE(watch.saw("data/bankData.json row 2: holds bank 5")) << watch.all();
  StageMgr::g_CurStageIdx = 1;
  // Index 1 picks g_arrStageLevel[1], which the second row set to 3.
  EXPECT_EQ(StageMgr::getCurStageLevel(), 3);
  // The index is static and outlives the test, so it is put back to 0 here.
  StageMgr::g_CurStageIdx = 0;
}

TEST(StageTables, MalformedTablesLogAndLeaveSafeDefaults) {
  struct Case {
    Tables tables;
    const char* expectedLog;
  };
  // The faults go from a whole table, through a single row, to a single field, and the expected
  // message names the place just as closely. The text "entry" stands where wave 1 expects its one
  // entry, so the row check also covers rows claimed by a header.
  const Case cases[] = {
      {{.items = R"([{"itemID": "1",)"}, "bad JSON in data/itemList.json"},
      {{.items = R"({"itemID": "1"})"}, "data/itemList.json: not a JSON array"},
      {{.items = R"([7, {"itemID": "2", "Name": "n", "statImg": "s"}])"}, "data/itemList.json row 0: not an object"},
      {{.items = R"([{"Name": "n", "statImg": "s"}])"}, "data/itemList.json row 0: lacks `itemID`"},
      {{.items = R"([{"itemID": "2", "statImg": "s"}])"}, "data/itemList.json row 0: lacks `Name`"},
      {{.locks = R"([{"stage": {"a": 1}}])"}, "data/stageLock.json row 0: field `stage` is not a number"},
      {{.waves = R"([{"wave": "1", "TypeCnt": "1"}, "entry"])"}, "data/monster.json row 1: not an object"},
      {{.waves = R"(nope)"}, "bad JSON in data/monster.json"},
      {{.banks = R"([{"bankNumber": "0", "level": [3]}])"}, "data/bankData.json row 0: field `level` is not a number"},
  };
  for (const Case& c : cases) {
    LogWatch watch;
    TableSwap swap;
    load(swap, c.tables);
    EXPECT_TRUE(watch.saw(c.expectedLog)) << c.expectedLog << "\n" << watch.all();
    // The start-up goes on: every list that others index exists.
    EXPECT_EQ(StageMgr::g_rankInfoGainCoin.size(), 100u);
    // 20 is a lower bound: none of these tables yields enough stages for a longer list, and the
    // lists must not be shorter even when the wave table cannot be parsed.
    EXPECT_GE(StageMgr::g_stageAchievement.size(), 20u);
  }
}

TEST(StageTables, MissingTableIsLogged) {
  LogWatch watch;
  TableSwap swap;
  load(swap, {});
  // The removal has to come after load(), which puts all four tables in place and would bring the
  // bank table back.
  engine::Embedded::remove(std::string(StageMgr::json_bankData));
  StageMgr::initStageJson();
  EXPECT_TRUE(watch.saw("data/bankData.json: not embedded")) << watch.all();
  EXPECT_TRUE(StageMgr::dic_bankData.empty());
}

TEST(StageTables, ShopList) {
  LogWatch watch;
  TableSwap swap;
  swap.put(std::string(StageMgr::json_ShopListEtc), R"(
    // comments and blank lines are allowed

    [ {"itemID": "-99"}, {"itemID": 50}, {"id": "3"}, {"itemID": "1007"} ])");
  // Ids may be text or numbers, and negative ones are kept. The row without `itemID` is skipped
  // and leaves no 0 in its place, so four rows give three ids.
  EXPECT_EQ(StageMgr::readShopList(StageMgr::json_ShopListEtc), (std::vector<int32_t>{-99, 50, 1007}));
  EXPECT_TRUE(watch.saw("data/shopListEtc.json row 2: lacks `itemID`")) << watch.all();
}

}  // namespace
}  // namespace fw
