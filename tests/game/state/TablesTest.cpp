// The experience, roulette price and enchant price tables that start-up builds.
#include <numeric>

#include "StateFixture.h"

namespace fw {
namespace {

// Checks the tables and start values that initialisation builds, with no further input from the
// tests. Literal entries pin the exact integers, and for experience a closed formula covers the
// whole table. The price tables grow by a fifth per step and drop the fraction every time, so each
// entry depends on the rounding of the one before. getEnchantPrice then reads the enchant tables
// by number and grade.
class TablesTest : public StateTest {};

TEST_F(TablesTest, ExperienceTableEntries) {
  const auto& t = LevelMgr::arrlevelUpExp;
  ASSERT_EQ(t.size(), 90u);
  const std::vector<int32_t> first = {40, 90, 150, 220, 300, 390, 490, 600, 720, 850};
  EXPECT_EQ(std::vector<int32_t>(t.begin(), t.begin() + 10), first);
  const std::pair<size_t, int32_t> cases[] = {{19, 2700}, {49, 14250}, {79, 34800}, {80, 35640}, {89, 43650}};
  for (const auto& [i, v] : cases) EXPECT_EQ(t[i], v) << "entry " << i;
  // Entry i is the experience needed to leave level i + 1: 5 * 1 * 8 = 40 for entry 0 and 5 * 2 *
  // 9 = 90 for entry 1.
  for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(t[i], static_cast<int32_t>(5 * (i + 1) * (i + 8))) << i;
  // From level 1 to level 81.
  EXPECT_EQ(std::accumulate(t.begin(), t.begin() + 80, 0), 982800);
}

TEST_F(TablesTest, RoulettePricesTruncateAtEveryStep) {
  const auto& t = LevelMgr::g_arrRulletPrice;
  ASSERT_EQ(t.size(), 50u);
  // 864 * 1.2 = 1036.8 becomes 1036, and 1036 * 1.2 = 1243.2 becomes 1243. Truncating only at the
  // end would give 1244 for that entry.
  const std::vector<int32_t> first = {500, 600, 720, 864, 1036, 1243, 1491, 1789, 2146, 2575, 3090};
  EXPECT_EQ(std::vector<int32_t>(t.begin(), t.begin() + 11), first);
  EXPECT_EQ(t[49], 3782376);
}

TEST_F(TablesTest, EnchantPriceTablesAreAlike) {
  // The first two prices are equal because growth starts after entry 1. Eleven entries cover the
  // enchant numbers 0 to 10.
  const std::vector<int32_t> expected = {1000, 1000, 1200, 1440, 1728, 2073, 2487, 2984, 3580, 4296, 5155};
  for (const auto* t :
       {&DriverStatMgr::g_EnchantPriceB, &DriverStatMgr::g_EnchantPriceA, &DriverStatMgr::g_EnchantPriceS,
        &DriverStatMgr::g_EnchantPriceSS, &DriverStatMgr::g_EnchantPriceSSS})
    EXPECT_EQ(*t, expected);
}

TEST_F(TablesTest, EnchantPriceByNumberAndGrade) {
  struct Case {
    int32_t enchantNum, itemClass, price;
  };
  // The order of the checks matters: number 11 with the unknown grade 0 still gets a price, so the
  // end of the table is tested before the grade.
  const Case cases[] = {
      {0, 1, 1000},  {1, 5, 1000}, {5, 3, 2073},
      {10, 2, 5155}, {9, 4, 4296}, {11, 0, 5155},  // past the table: the last S entry, whatever the grade
      {3, 0, -1},    {3, 6, -1},                   // unknown grades
      {-1, 3, -1},                                 // an item not owned: its lookup answers -1, which names no entry
  };
  for (const Case& c : cases)
    EXPECT_EQ(DriverStatMgr::getEnchantPrice(c.enchantNum, c.itemClass), c.price)
        << c.enchantNum << " grade " << c.itemClass;
}

TEST_F(TablesTest, StartStateAfterInit) {
  EXPECT_EQ(LevelMgr::g_vecCarKey, (std::vector<int32_t>{10, 20, 30, 40, 50}));
  EXPECT_EQ(LevelMgr::g_basicKeyPlayCnt, 5);
  EXPECT_EQ(LevelMgr::g_KeyRemainTimeSec, 300);
  EXPECT_EQ(LevelMgr::getEnableKeyCnt(), 5);
  ASSERT_EQ(PatStatMgr::g_vecPetInvenID.size(), 30u);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[0].id, 400);
  // The starting pet has an id but enchant -1, which gives it enchant number 0 and keeps it out of
  // the pet count.
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[0].enchant, -1);
  EXPECT_EQ(PatStatMgr::g_vecPetInvenID[1].id, 0);
  EXPECT_EQ(LevelMgr::g_vecIsPatCheck, std::vector<bool>(30, false));
  // Records that nothing fills: four blank ranking rows and two zero time stamps.
  ASSERT_EQ(LevelMgr::g_rankInfo.size(), 4u);
  for (const STRUCT_RANK_USER& row : LevelMgr::g_rankInfo) {
    EXPECT_TRUE(row.id.empty());
    EXPECT_EQ(row.rank, 0);
    EXPECT_EQ(row.nation, "4555");
  }
  EXPECT_EQ(LevelMgr::g_KeyRemainTime, STRUCT_TIME_STAMP{});
  EXPECT_EQ(LevelMgr::g_ServerTime, STRUCT_TIME_STAMP{});
}

}  // namespace
}  // namespace fw
