// The shipped tables: each check names the row that breaks a rule the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>

#include "AchievementMgr.h"
#include "EmbeddedTables.h"
#include "Game.h"
#include "StageMgr.h"
#include "TableFixture.h"
#include "gachaMgr.h"

namespace fw {
namespace {

using fwtest::LogWatch;

// Loads the embedded tables as the game reads them and checks them against each other: waves
// against the enemy pool and the monster data, banks against the starting car's haul, items
// against the shop pages, box prizes and slot maps. The fixture loads the tables afresh for each
// test and keeps the load log, so a test needs no other to run first. Expectations carry on after
// a failure and name the row; asserts stand where a missing entry would break the lines after
// them.
constexpr int kSlotsPerEntry[13] = {9, 10, 5, 5, 5, 5, 2, 2, 2, 2, 2, 4, 2};
constexpr int kMaxLiveCars = 12;

// Both ends count, so the special types 9998, 9999 and 10000 are not bosses.
bool isBoss(int type) { return type >= 101 && type <= 1021; }
std::string text(const STRUCT_ITEM_LIST::Utf16Buffer& b) { return STRUCT_ITEM_LIST::text(b); }

class RealTables : public ::testing::Test {
 protected:
  void SetUp() override {
    // The watch has to stand before the first table is read, or complaints made while loading
    // would be missed. It is local, so its text is copied into a member at the end.
    LogWatch watch;
    StageMgr::initStageJson();
    AchievementMgr::init();
    monsterData_ = EmbeddedTables::monsterData();
    carPrices_ = EmbeddedTables::carItemPrices();
    protocolAndroid_ = EmbeddedTables::protocolVersion(2);
    protocolIos_ = EmbeddedTables::protocolVersion(1);
    // The order fixes the page numbers used in ShopLists: 0 cars, 1 drivers, 2 assistants, 3 pets,
    // 4 other goods, 5 invitations.
    for (auto table : {StageMgr::json_ShopListCar, StageMgr::json_ShopListDriver, StageMgr::json_ShopListAssist,
                       StageMgr::json_ShopListPet, StageMgr::json_ShopListEtc, StageMgr::json_ShopListInvite})
      shopLists_.push_back(StageMgr::readShopList(table));
    loadLog_ = watch.all();
  }

  const STRUCT_ITEM_LIST* item(int id) const { return StageMgr::getItemInfo(id); }

  // Cars the pool builds for each type from a stage's last-wave list (spare slots and 56-58 are type 1).
  static std::map<int, int> slotsOf(const std::vector<STRUCT_MONSTER_CREATE_TABLE>& layout) {
    std::map<int, int> slots;
    // A type listed twice adds up its slots, and entries after the thirteenth get none. The count
    // in the entry is not looked at, so a type listed with count 0 still gets cars.
    for (size_t i = 0; i < layout.size() && i < 13; ++i) slots[layout[i].type] += kSlotsPerEntry[i];
    // The 13 entries make 55 cars and the three added below make 58. A list of 12 types leaves the
    // thirteenth entry's 2 cars to type 1, which then has 5 beyond those it is listed for.
    for (size_t i = layout.size(); i < 13; ++i) slots[1] += kSlotsPerEntry[i];
    slots[1] += 3;
    return slots;
  }

  std::map<std::string, STRUCT_MONSTER_DATA_TABLE> monsterData_;
  std::vector<EmbeddedTables::CarItemPrice> carPrices_;
  std::vector<std::vector<int32_t>> shopLists_;
  int32_t protocolAndroid_ = 0, protocolIos_ = 0;
  std::string loadLog_;
};

// Comparing with an empty text, not just testing for one, prints the logged lines when the check
// fails.
TEST_F(RealTables, LoadWithoutComplaint) { EXPECT_EQ(loadLog_, "") << "the shipped tables must read cleanly"; }

TEST_F(RealTables, StagesAndWaves) {
  EXPECT_GE(StageMgr::g_MaxStage, 20);
  EXPECT_GE(StageMgr::g_MaxStageLevel, StageMgr::EVENT_STAGE_NUM_LOAD) << "the endless waves must stay reachable";
  EXPECT_EQ(StageMgr::g_MaxStageLevel % 10, 0);
  const auto& waves = StageMgr::g_vecStage1MonsterCreateType;

  struct Stage {
    int first, last, poolKey, level;
    bool endless;
  };
  // Stage 0 covers wave keys 1 to 10 and builds its pool from key 10, stage 1 covers 11 to 20 with
  // key 20, and so on.
  std::vector<Stage> stages;
  for (int s = 0; s <= StageMgr::g_LastStage; ++s)
    stages.push_back({s * 10 + 1, s * 10 + 10, s * 10 + 10, StageMgr::g_arrStageLevel[s], false});
  // The endless stage takes its pool from a key of its own. The level 0 here is not used, as the
  // loop works it out from the wave key.
  stages.push_back({161, 240, StageMgr::EVENT_STAGE_NUM_LOAD, 0, true});

  for (const Stage& st : stages) {
    // This assert guards the at() that follows, which would throw on a missing key and end the
    // test without naming it.
    ASSERT_TRUE(waves.count(st.poolKey)) << "wave key " << st.poolKey;
    const auto& layout = waves.at(st.poolKey);
    EXPECT_LE(layout.size(), 13u) << "wave key " << st.poolKey << " lists more types than the enemy pool holds";
    const auto slots = slotsOf(layout);
    EXPECT_NE(std::find_if(layout.begin(), layout.end(), [](auto& e) { return e.type == 6; }), layout.end())
        << "wave key " << st.poolKey << " lacks type 6, which bosses call as minions";
    for (int key = st.first; key <= st.last; ++key) {
      ASSERT_TRUE(waves.count(key)) << "wave key " << key << " is missing";
      const auto& list = waves.at(key);
      EXPECT_FALSE(list.empty()) << "wave key " << key;
      EXPECT_GT(StageMgr::g_vecStageLapTime.at(key), 0) << "wave key " << key;
      EXPECT_GE(StageMgr::g_vecStageGroundType.at(key), 0) << "wave key " << key;
      EXPECT_LE(StageMgr::g_vecStageGroundType.at(key), 2) << "wave key " << key;
      int total = 0, bosses = 0;
      // Counts are summed by type, because a wave may list the same type in more than one entry.
      std::map<int, int> perType;
      for (const auto& e : list) {
        EXPECT_GE(e.cnt, 0) << "wave key " << key << " type " << e.type;
        total += e.cnt;
        perType[e.type] += e.cnt;
        if (e.cnt > 0 && isBoss(e.type)) ++bosses;
        // An entry with count 0 sends nothing, so it needs neither a slot in the pool nor monster
        // data.
        if (e.cnt > 0) {
          EXPECT_TRUE(slots.count(e.type)) << "wave key " << key << " spawns type " << e.type << ", which wave key "
                                           << st.poolKey << " does not list";
          EXPECT_TRUE(monsterData_.count(std::to_string(e.type))) << "type " << e.type << " has no monster data";
        }
        if (e.type == 101 && e.cnt > 0) {
          // Its HP comes from the stage level alone.
          const int level = st.endless ? key - 161 : st.level;
          EXPECT_GE(level, 1) << "wave key " << key << " sends boss 101 at level 0";
        }
      }
      for (const auto& [type, cnt] : perType)
        if (slots.count(type)) {
          EXPECT_LE(cnt, slots.at(type)) << "wave key " << key << " asks more of type " << type << " than are built";
        }
      // This limit is for the whole wave, whatever the types, and applies besides the limit of
      // each type.
      EXPECT_LE(total, kMaxLiveCars) << "wave key " << key;
      if (!st.endless) {
        // The boss belongs to the last wave of a stage, keys 10, 20 and so on. The endless waves
        // are free of this rule.
        if (key == st.last) {
          EXPECT_EQ(bosses, 1) << "boss wave key " << key << " needs one boss";
        } else
          EXPECT_EQ(bosses, 0) << "wave key " << key << " would end the stage early with a boss";
      }
    }
  }
  const auto& endless = waves.at(StageMgr::EVENT_STAGE_NUM_LOAD);
  EXPECT_NE(std::find_if(endless.begin(), endless.end(), [](auto& e) { return e.type == 9998; }), endless.end())
      << "the endless stage builds no endless car";
}

TEST_F(RealTables, MonsterData) {
  // The rows given for the ordinary cars and the first bosses.
  struct Row {
    int type, attack, energy;
    double shot;
    int bullet, freq, speed, cont;
  };
  // Boss 101 stands with energy 0 because its HP comes from the stage level, as the wave check
  // relies on.
  const Row given[] = {
      {1, 500, 15, 6, 0, 1, 1, 1},         {2, 500, 35, 6, 0, 1, 1, 1},         {3, 500, 25, 6, 0, 5, 4, 1},
      {4, 500, 40, 6, 0, 1, 1, 1},         {5, 500, 35, 6, 0, 3, 3, 1},         {6, 500, 20, 7, 0, 1, 1, 1},
      {7, 500, 40, 7, 0, 1, 1, 1},         {8, 500, 30, 7, 0, 1, 1, 1},         {9, 500, 45, 7, 0, 1, 1, 1},
      {10, 500, 40, 7, 0, 1, 1, 1},        {101, 500, 0, 5.5, 500, 1, 1, 1},    {102, 500, 300, 5.5, 500, 1, 1, 1},
      {103, 500, 400, 5.5, 500, 2, 4, 2},  {104, 500, 500, 5.5, 500, 2, 4, 2},  {105, 500, 600, 5.5, 500, 1, 1, 1},
      {106, 500, 700, 5.5, 500, 1, 1, 1},  {107, 500, 800, 5.5, 500, 1, 1, 1},  {108, 500, 900, 5.5, 500, 1, 1, 1},
      {109, 500, 1000, 5.5, 500, 1, 1, 1}, {110, 500, 1100, 5.5, 500, 1, 1, 1},
  };
  for (const Row& r : given) {
    const std::string key = std::to_string(r.type);
    ASSERT_TRUE(monsterData_.count(key)) << "type " << key;
    const auto& d = monsterData_.at(key);
    EXPECT_EQ(d.monType, r.type);
    EXPECT_EQ(d.attackPower, r.attack) << key;
    EXPECT_EQ(d.energy, r.energy) << key;
    EXPECT_DOUBLE_EQ(d.granadeShotSpeed, r.shot) << key;
    EXPECT_EQ(d.bulletPower, r.bullet) << key;
    EXPECT_EQ(d.moveFrequently, r.freq) << key;
    EXPECT_EQ(d.moveSpeed, r.speed) << key;
    EXPECT_EQ(d.moveContinueTime, r.cont) << key;
  }
  const auto& d111 = monsterData_.at("111");
  EXPECT_EQ(d111.energy, 1200);
  EXPECT_DOUBLE_EQ(d111.granadeShotSpeed, 5.5);
  for (int type : {1, 6, 9998, 9999, 10000})
    EXPECT_TRUE(monsterData_.count(std::to_string(type))) << "type " << type << " is always built";
  for (const auto& [key, d] : monsterData_) {
    // Lookups build the key with to_string, so a key such as "01" would load but not be found.
    EXPECT_EQ(key, std::to_string(d.monType)) << "a type key must be plain decimal";
    EXPECT_LE(d.moveFrequently, 13) << "type " << key;
    // A speed of 0 or less is refused for each type, not just for the rows listed above.
    EXPECT_GT(d.moveSpeed, 0) << "type " << key;
  }
  // Grenade intervals shrink by 0.3 s a level; at the highest bank level they must stay long enough to throw.
  int maxBankLevel = 0;
  // The steepest cut comes from the highest maxlevel of the stages in play, not from the level a
  // bank starts with.
  for (int s = 0; s <= StageMgr::g_LastStage; ++s)
    maxBankLevel = std::max(maxBankLevel, StageMgr::dic_bankData.at(s).maxlevel);
  // Entries with count 0 are checked as well. At an interval of 5.5 a highest level of 14 leaves
  // 5.5 - 4.2 = 1.3 and passes, while 15 leaves 1.0 and fails, since the limit itself is not
  // allowed.
  for (int key = 1; key <= 150; ++key)
    for (const auto& e : StageMgr::g_vecStage1MonsterCreateType.at(key))
      EXPECT_GT(monsterData_.at(std::to_string(e.type)).granadeShotSpeed - 0.3 * maxBankLevel, 1.0)
          << "type " << e.type;
}

TEST_F(RealTables, Banks) {
  for (int b = 0; b < 20; ++b) {
    ASSERT_TRUE(StageMgr::dic_bankData.count(b)) << "bank " << b;
    const STRUCT_BANK_DATA& bank = StageMgr::dic_bankData.at(b);
    EXPECT_EQ(bank.bankNumber, b);
    EXPECT_GT(bank.coinLoadage, 0) << "bank " << b << " would start cleared";
    EXPECT_LE(bank.minlevel, bank.level) << "bank " << b;
    EXPECT_LE(bank.level, bank.maxlevel) << "bank " << b;
    // The level is held twice, in the bank record and in the array the wave check reads; the two
    // must agree.
    EXPECT_EQ(StageMgr::g_arrStageLevel[b], bank.level) << "bank " << b;
  }
  for (int s = 1; s <= StageMgr::g_LastStage; ++s) {
    // The load must grow from bank to bank, while the level may stay the same but not fall.
    EXPECT_GT(StageMgr::dic_bankData.at(s).coinLoadage, StageMgr::dic_bankData.at(s - 1).coinLoadage) << "bank " << s;
    EXPECT_GE(StageMgr::dic_bankData.at(s).level, StageMgr::dic_bankData.at(s - 1).level) << "bank " << s;
  }
  // The clears a bank stage needs with the starting car as a new profile has it (car 100, driver 200
  // and assistant 300, none enchanted), at its smallest haul: the first bank empties in two, so a new
  // player opens stage 1 after two clears of stage 0, and each later bank takes a few clears, at most
  // one more than the bank before it.
  const int32_t crew = item(200)->energyUp + item(300)->energyUp;
  const int32_t haul = Game::runHaul(item(100)->coinLoadage, 0, crew, 0, std::numeric_limits<int32_t>::max());
  // Division rounded up, as a bank not quite emptied takes another clear. With a haul of 300, a
  // bank of 600 gives 899 / 300 = 2 and one of 601 gives 900 / 300 = 3. The haul must be above 0.
  auto clears = [&](int s) { return (StageMgr::dic_bankData.at(s).coinLoadage + haul - 1) / haul; };
  EXPECT_LE(clears(0), 2) << "stage 0's bank holds " << StageMgr::dic_bankData.at(0).coinLoadage << ", hauls of "
                          << haul;
  for (int s = 1; s <= StageMgr::g_LastStage; ++s) {
    // Two limits work together: after a bank of 2 clears the next may take 3 at most, and the line
    // below stops this growth at 6.
    EXPECT_LE(clears(s), clears(s - 1) + 1) << "bank " << s << " takes far more clears than the bank before it";
    EXPECT_LE(clears(s), 6) << "bank " << s << " holds " << StageMgr::dic_bankData.at(s).coinLoadage << ", hauls of "
                            << haul;
  }
}

TEST_F(RealTables, ItemsNamedByNumber) {
  std::vector<int> ids = {1, 2, 3, 8, 9, 11, 12, 13, 14, 15, 20, 21, 22, 24, 25, 26, 50, 90, 1005, 1006, 1007};
  for (int id = 100; id <= 114; ++id) ids.push_back(id);
  for (int id = 200; id <= 205; ++id) ids.push_back(id);
  for (int id = 300; id <= 306; ++id) ids.push_back(id);
  for (int id = 400; id <= 410; ++id) ids.push_back(id);
  for (int id = 5000; id <= 5010; ++id) ids.push_back(id);
  for (int id = 10000; id <= 10004; ++id) ids.push_back(id);
  // An expectation, not an assert, so one run lists the missing items together.
  for (int id : ids) EXPECT_NE(item(id), nullptr) << "item " << id << " is granted or listed by number";
  for (const auto& [id, it] : StageMgr::dic_itemInfo) {
    EXPECT_FALSE(it.name.empty()) << "item " << id << " lacks Name";
    EXPECT_FALSE(it.statImg.empty()) << "item " << id << " lacks statImg";
    EXPECT_EQ(it.friendInvited, 0) << "item " << id << ": the invitation window opened for it cannot be closed";
  }
}

TEST_F(RealTables, ItemKinds) {
  const std::set<int> holidayAmounts = {10, 55, 120, 400, 750};
  const std::set<int> soldForMoney = {1, 2, 3, 20, 21, 22, 24, 25, 26, 50};
  for (const auto& [id, it] : StageMgr::dic_itemInfo) {
    const bool money = text(it.cash) != "0";
    // The check works both ways: an item with a cash price that is not in the set fails, and so
    // does one in the set whose cash is "0".
    EXPECT_EQ(money, soldForMoney.count(id) == 1) << "item " << id << " cash " << text(it.cash);
    // The kind follows from the number range, so a new item put into one of these ranges must meet
    // the rules of that kind.
    if (id >= 20 && id <= 30) {
      EXPECT_TRUE(holidayAmounts.count(it.coinUp)) << "diamond pack " << id;
    }
    if (id >= 1 && id <= 19) {
      EXPECT_GT(it.coinUp, 0) << "coin item " << id;
    }
    if (id >= 50 && id <= 59) {
      EXPECT_GT(it.keyUp, 0) << "key pack " << id;
    }
    if (id >= 1000 && id <= 1999) {
      EXPECT_GT(it.keyUp, 0) << "box pack " << id;
      EXPECT_EQ(it.itemClass, 1) << "box pack " << id << " needs class 1 for its buy button";
    }
    if (id >= 100 && id <= 199) {
      EXPECT_GT(it.coinLoadage, 0) << "car " << id;
      // A car's index is its number less 100, so car 103 has index 3.
      EXPECT_EQ(it.idx, id - 100) << "car " << id;
      EXPECT_LE(it.protectCnt, 3) << "car " << id;
    }
    // Item 400 is left out although it lies in the range; of the sub-weapons, 5004 to 5009 count.
    const bool enchantable = (id >= 100 && id <= 499 && id != 400) || (id >= 5004 && id <= 5009);
    if (enchantable) {
      EXPECT_GE(it.itemClass, 1) << "item " << id;
      EXPECT_LE(it.itemClass, 5) << "item " << id;
    }
  }
  // The map holds one item per index. If two items had the same index, one of them would look up
  // the other's number and fail. Driver 203 must have index 3, and index 3 must lead back to 203.
  auto slotsUnique = [&](const std::map<int32_t, int32_t>& byIdx, int first, int last, int firstIdx) {
    for (int id = first; id <= last; ++id) {
      EXPECT_EQ(item(id)->idx, id - first + firstIdx) << "item " << id;
      EXPECT_EQ(byIdx.at(item(id)->idx), id) << "item " << id << " shares its slot";
    }
  };
  slotsUnique(StageMgr::dic_driverItemIdx, 200, 205, 0);
  slotsUnique(StageMgr::dic_asistItemIdx, 300, 306, 0);
  slotsUnique(StageMgr::dic_patItemIdx, 400, 410, 0);

  // Sub-weapons mount on the side their art is drawn for, and keep a positive interval to enchant 10.
  const std::map<int, char> side = {{5004, 'L'}, {5005, 'R'}, {5006, 'R'}, {5007, 'L'}, {5008, 'R'}, {5009, 'L'}};
  for (const auto& [id, s] : side) {
    const STRUCT_ITEM_LIST* w = item(id);
    EXPECT_EQ(w->subLeft, s == 'L' ? 1 : 0) << "sub-weapon " << id;
    EXPECT_EQ(w->subRight, s == 'R' ? 1 : 0) << "sub-weapon " << id;
    // A speed of 0 is exempt from the interval rule. At 1000 ms a cut of 90 per enchant leaves 100
    // ms at enchant 10 and passes, while a cut of 100 leaves 0 and fails.
    if (w->subgunSpeed != 0) {
      EXPECT_GT(w->subgunSpeed - 10 * w->subgunEnchantSpeed, 0) << "sub-weapon " << id;
    }
  }
  // These four need a shot power; 5006 and 5009 are checked for what they give instead, longer
  // invincibility and starting grenades.
  for (int id : {5004, 5005, 5007, 5008}) EXPECT_GT(item(id)->subgunPower, 0) << "sub-weapon " << id;
  EXPECT_GT(item(5006)->nodieTimeIncrease, 0);
  EXPECT_NE(item(5009)->granadeHaveStarting, 0);
  EXPECT_EQ(text(item(90)->statImg), "QobeloCoin");
}

TEST_F(RealTables, BoxPools) {
  const std::set<int> neverPooled = {101, 102, 106, 109, 200, 300, 400};
  std::map<int, int> byGrade;
  int cars = 0;
  for (int id : StageMgr::vec_itemID) {
    // What remains are numbers 100 to 999 without the listed exceptions, so sub-weapons and packs
    // do not count towards a pool.
    if (id < 100 || id >= 1000 || neverPooled.count(id)) continue;
    const int grade = item(id)->itemClass;
    if (grade >= 1 && grade <= 3) ++byGrade[grade];
    // A car counts here whatever its grade, so the car pool can be filled by cars outside grades 1
    // to 3.
    if (id <= 199) ++cars;
  }
  EXPECT_GT(byGrade[1], 0) << "grade C pool";
  EXPECT_GT(byGrade[2], 0) << "grade B pool";
  EXPECT_GT(byGrade[3], 0) << "grade A pool";
  EXPECT_GT(cars, 0) << "car pool";
}

TEST_F(RealTables, EveryBoxPrizeNamesACatalogueItem) {
  // A prize without a record would be granted as nothing at all; every draw of every box must
  // name an item the catalogue holds, of the kind the prize says.
  gachaMgr::init();
  for (const int32_t box : {gachaMgr::Gold, gachaMgr::Silver, gachaMgr::Bronze}) {
    // The set folds repeated prizes, so each pair is checked and reported once, not once per draw.
    std::set<std::pair<int32_t, int32_t>> drawn;  // (kind, item)
    // The second argument runs from 0 to 99.5 in steps of 0.5 with 20 draws at each, which makes
    // 4000 draws a box.
    for (int step = 0; step < 200; ++step)
      for (int again = 0; again < 20; ++again) {
        const gachaMgr::Prize p = gachaMgr::drawPrize(box, step * 0.5);
        drawn.insert({p.itemType, p.itemID});
      }
    for (const auto& [kind, id] : drawn) {
      EXPECT_NE(item(id), nullptr) << "box " << box << " draws item " << id << " without a record";
      // The kind worked out from the item number must be the kind the prize carries.
      EXPECT_EQ(gachaMgr::getItemType(id), kind) << "box " << box << " draws item " << id;
    }
  }
}

TEST_F(RealTables, ShopLists) {
  // The lines below index the pages by number, so a wrong count stops the test here.
  ASSERT_EQ(shopLists_.size(), 6u);
  // Comparing whole lists checks the order too, so moving a row on one of these three pages means
  // changing it here.
  EXPECT_EQ(shopLists_[1], (std::vector<int32_t>{203, 201, 202, 204, 205}));
  EXPECT_EQ(shopLists_[2], (std::vector<int32_t>{302, 301, 304, 303, 305, 306}));
  EXPECT_EQ(shopLists_[3], (std::vector<int32_t>{404, 401, 403, 409, 410, 5004, 5005, 5006, 5007, 5008, 5009}));
  for (size_t page = 0; page < shopLists_.size(); ++page) {
    EXPECT_GE(shopLists_[page].size(), 4u) << "shop page " << page << " scrolls badly with fewer rows";
    for (int id : shopLists_[page]) {
      // The entry -99 has no item record and is passed over; the goods page must hold it, as
      // checked below.
      if (id == -99) continue;
      const STRUCT_ITEM_LIST* it = item(id);
      ASSERT_NE(it, nullptr) << "shop page " << page << " lists item " << id << " without a record";
      // Page 5, the invitations, needs no price. On the others one of coins, diamonds or cash is
      // enough.
      if (page < 5) {
        EXPECT_TRUE(it->price > 0 || it->diamondprice > 0 || text(it->cash) != "0")
            << "shop page " << page << " item " << id << " has no price";
      }
    }
  }
  for (int id : shopLists_[0]) EXPECT_TRUE(id >= 100 && id <= 114) << "car page lists " << id;
  const std::vector<int32_t>& etc = shopLists_[4];
  for (int id : {-99, 1, 2, 3, 21, 22, 24, 25, 26, 50, 1005, 1006, 1007, 10004})
    EXPECT_NE(std::find(etc.begin(), etc.end(), id), etc.end()) << "the goods page lacks " << id;
}

TEST_F(RealTables, LocksAchievementsVersionsPrices) {
  std::set<int> lockedStages;
  for (const auto& lock : StageMgr::vec_stageLock) {
    // insert() reports false for a stage already in the set, which is how a second lock shows.
    EXPECT_TRUE(lockedStages.insert(lock->stage).second) << "stage " << lock->stage << " locked twice";
    EXPECT_GE(lock->stage, 1) << "the first stage cannot be locked";
    EXPECT_LE(lock->stage, StageMgr::g_LastStage) << "lock of stage " << lock->stage;
    EXPECT_GT(lock->diamond, 0) << "lock of stage " << lock->stage;
  }

  for (int k = 1; k <= 20; ++k) EXPECT_NE(AchievementMgr::getAchievement(k), nullptr) << "achievement " << k;
  ASSERT_NE(AchievementMgr::getRank(1), nullptr);
  // Entries with the same id would fall together in this map, so a duplicate shows as a count
  // below 21.
  EXPECT_EQ(AchievementMgr::dic_achievementFromId.size(), 21u) << "platform ids must be unique";

  // Below this an Android start wipes the local saves.
  EXPECT_GE(protocolAndroid_, 21200);
  EXPECT_GE(protocolIos_, 21200);

  std::map<int, int> pricesByKind;
  for (const auto& p : carPrices_) {
    EXPECT_GT(p.price, 0);
    // Prices are counted for car index 0 alone, though each row of the table must have a price
    // above 0.
    if (p.carIndex == 0) ++pricesByKind[p.kind];
  }
  // A kind without a row reads as 0 through operator[], so it fails with its number in the message
  // instead of throwing.
  for (int kind = 0; kind < 12; ++kind) EXPECT_GT(pricesByKind[kind], 0) << "upgrade kind " << kind;
}

}  // namespace
}  // namespace fw
