// Reward boxes: the prize at each odds boundary, the odds over many seeded draws, the tutorial's
// gold box, owned prizes, empty pools and box counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "game/stores/GameStateFixture.h"

namespace fw::test {
namespace {

using G = gachaMgr;

// Classes of outcome that a draw number selects. Which item comes out of a class is random too, so
// the tests expect a class and not one id.
enum class Pool { A, B, C, Coins, BronzeCar, Driver203, Assist, Pet };

bool inPool(const std::vector<int32_t>& pool, int32_t id) {
  return std::find(pool.begin(), pool.end(), id) != pool.end();
}

// A grade prize must have an id from its pool, the type that getItemType gives for that id, and a
// count of 0. Coins are accepted with any count here; CoinRanges checks the amounts.
bool matches(Pool expected, const G::Prize& p) {
  switch (expected) {
    case Pool::A:
      return inPool(G::g_GradeAItemID, p.itemID) && p.itemType == G::getItemType(p.itemID) && p.itemCnt == 0;
    case Pool::B:
      return inPool(G::g_GradeBItemID, p.itemID) && p.itemType == G::getItemType(p.itemID) && p.itemCnt == 0;
    case Pool::C:
      return inPool(G::g_GradeCItemID, p.itemID) && p.itemType == G::getItemType(p.itemID) && p.itemCnt == 0;
    case Pool::Coins:
      return p.itemType == G::coin && p.itemID == 1;
    case Pool::BronzeCar:
      return p.itemType == G::car && (p.itemID == 100 || p.itemID == 105 || p.itemID == 107);
    case Pool::Driver203:
      // Compares the whole prize, so the count must be 0 as well.
      return p == G::Prize{G::driver, 203, 0};
    case Pool::Assist:
      return p.itemType == G::assist && (p.itemID == 301 || p.itemID == 302);
    case Pool::Pet:
      return p.itemType == G::pet && (p.itemID == 401 || p.itemID == 404);
  }
  return false;
}

// Odds tests pass a chosen draw number straight to drawPrize. Opening tests go through openGacha,
// which draws for itself, so they steer it by seeding first and catch the prize in the screens
// callbacks.
class Boxes : public GameStateTest {
 protected:
  // Seeds the random source so that the next draw number lands in (lo, hi].
  static void seedDrawIn(double lo, double hi) {
    // Tries seeds in order and looks at the first number each gives, so the same range always
    // finds the same seed.
    for (uint64_t s = 1; s < 100000; ++s) {
      engine::Random::instance().seed(s);
      const double r = engine::Random::instance().next() * 100;
      if (r > lo && r <= hi) {
        // Looking at the number used it up; seeding again makes it the next one drawn. Call this
        // right before the opening, since any draw in between would take the number.
        engine::Random::instance().seed(s);
        return;
      }
    }
    // FAIL leaves only this helper, which must return void for it; the calling test runs on.
    FAIL() << "no seed draws in (" << lo << ", " << hi << "]";
  }
};

TEST_F(Boxes, PrizeAtEachBoundary) {
  // Each boundary is tried at its exact value and 0.01 above, which shows that the upper end
  // belongs to the lower range: gold at 90 gives B and at 90.01 gives A.
  const struct {
    int32_t box;
    double r;
    Pool pool;
  } cases[] = {
      {G::Gold, 99.99, Pool::A},
      {G::Gold, 90.01, Pool::A},
      {G::Gold, 90, Pool::B},
      {G::Gold, 60.01, Pool::B},
      {G::Gold, 60, Pool::C},
      {G::Gold, 0, Pool::C},
      {G::Silver, 99.99, Pool::Coins},
      {G::Silver, 10.01, Pool::Coins},
      {G::Silver, 10, Pool::B},
      {G::Silver, 3.01, Pool::B},
      {G::Silver, 3, Pool::C},
      {G::Silver, 0, Pool::C},
      {G::Bronze, 9.01, Pool::Coins},
      {G::Bronze, 9, Pool::BronzeCar},
      {G::Bronze, 5.01, Pool::BronzeCar},
      {G::Bronze, 5, Pool::Driver203},
      {G::Bronze, 3.01, Pool::Driver203},
      {G::Bronze, 3, Pool::Assist},
      {G::Bronze, 1.01, Pool::Assist},
      {G::Bronze, 1, Pool::Pet},
      {G::Bronze, 0, Pool::Pet},
  };
  for (const auto& c : cases) {
    // The draw number stays fixed while the seed varies the pick inside the pool, so a wrong
    // member has twenty chances to show.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
      engine::Random::instance().seed(seed);
      const G::Prize p = G::drawPrize(c.box, c.r);
      EXPECT_TRUE(matches(c.pool, p)) << "box " << c.box << " r " << c.r << " gave " << p.itemType << "/" << p.itemID
                                      << "/" << p.itemCnt;
    }
  }
  EXPECT_EQ(G::drawPrize(4, 50), G::Prize{}) << "no such box kind";
}

TEST_F(Boxes, CoinRanges) {
  // Each pair starts inverted, lowest 1000 and highest 0, so the first amount replaces both: 37
  // makes it {37, 37}.
  std::map<int32_t, std::pair<int32_t, int32_t>> range = {{G::Silver, {1000, 0}}, {G::Bronze, {1000, 0}}};
  engine::Random::instance().seed(3);
  for (int i = 0; i < 5000; ++i) {
    for (auto& [box, mm] : range) {
      // A draw number of 50 is in the coin range of both boxes, above 10 for silver and 9 for
      // bronze.
      const int32_t n = G::drawPrize(box, 50).itemCnt;
      mm = {std::min(mm.first, n), std::max(mm.second, n)};
    }
  }
  // Exact equality needs both end amounts to turn up. With 5000 draws over 50 silver amounts that
  // is practically certain, and the fixed seed repeats the result.
  EXPECT_EQ(range[G::Silver], std::make_pair(10, 59));
  EXPECT_EQ(range[G::Bronze], std::make_pair(1, 29));
}

TEST_F(Boxes, OddsOverSeededDraws) {
  // At this many draws a 0.60 share has a standard deviation of about 0.0011, so the 0.004
  // tolerance leaves over three of them. Fewer draws would need a wider tolerance.
  constexpr int kDraws = 200000;
  const struct {
    int32_t box;
    std::vector<std::pair<Pool, double>> odds;
  } boxes[] = {
      {G::Gold, {{Pool::A, 0.10}, {Pool::B, 0.30}, {Pool::C, 0.60}}},
      {G::Silver, {{Pool::Coins, 0.90}, {Pool::B, 0.07}, {Pool::C, 0.03}}},
      {G::Bronze,
       {{Pool::Coins, 0.91},
        {Pool::BronzeCar, 0.04},
        {Pool::Driver203, 0.02},
        {Pool::Assist, 0.02},
        {Pool::Pet, 0.01}}},
  };
  engine::Random::instance().seed(42);
  for (const auto& b : boxes) {
    std::map<Pool, int> seen;
    for (int i = 0; i < kDraws; ++i) {
      const G::Prize p = G::drawPrize(b.box, engine::Random::instance().next() * 100);
      // Grade pools overlap with nothing else here, so the first matching class names the draw.
      for (const auto& [pool, chance] : b.odds) {
        if (matches(pool, p)) {
          ++seen[pool];
          break;
        }
      }
    }
    // Walks the expected odds, not the classes seen: a class never drawn reads as 0 and fails,
    // where it would otherwise go unnoticed.
    for (const auto& [pool, chance] : b.odds)
      EXPECT_NEAR(seen[pool] / static_cast<double>(kDraws), chance, 0.004) << "box " << b.box;
  }
}

TEST_F(Boxes, OpeningTakesOneBoxAndGrants) {
  int badges = 0;
  std::vector<G::Prize> shown;
  G::screens.updateGachaBadge = [&] { ++badges; };
  G::screens.popWindowRewardGacha = [&](int32_t t, int32_t id, int32_t n) { shown.push_back({t, id, n}); };
  // The counts stand in the order gold, silver, bronze, so there is no silver box to open.
  G::g_vecHaveGachaBox = {2, 0, 1};

  G::openGacha(G::Silver);
  // A refused opening must leave everything alone: counts, reward window and badges.
  EXPECT_EQ(G::g_vecHaveGachaBox, (std::vector<int32_t>{2, 0, 1}));
  EXPECT_EQ(logged("BOX not enough"), 1u);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(badges, 0);

  G::openGacha(G::Gold);
  EXPECT_EQ(G::g_vecHaveGachaBox, (std::vector<int32_t>{1, 0, 1}));
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(badges, 1);
  EXPECT_EQ(G::getTotalgachaCnt(), 2);
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::saveName).getIntArray("arrGacha"), (engine::IntArray{1, 0, 1}))
      << "the box count is saved with the grant";

  G::g_vecHaveGachaBox[2] = -3;
  G::openGacha(G::Bronze);
  EXPECT_EQ(G::g_vecHaveGachaBox[2], 0) << "a negative count is set to 0";

  G::openGacha(7);
  EXPECT_EQ(shown.size(), 1u) << "no such box kind grants nothing";
  // The two refreshes are the gold box and kind 7; the bronze opening with a negative count adds
  // none.
  EXPECT_EQ(badges, 2) << "but the badges are refreshed";
}

TEST_F(Boxes, TutorialGoldBoxGivesACar) {
  std::vector<G::Prize> shown;
  G::screens.popWindowRewardGacha = [&](int32_t t, int32_t id, int32_t n) { shown.push_back({t, id, n}); };
  // State 1 makes the next gold box give a car whatever the draw, and that opening moves the state
  // on to 2.
  LevelMgr::saveGachaTutorialState = 1;
  G::g_vecHaveGachaBox = {2, 0, 0};
  seedDrawIn(95, 100);  // a draw that would give a grade-A item
  G::openGacha(G::Gold);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(inPool(G::g_vecItemTypeIsCarID, shown[0].itemID)) << shown[0].itemID;
  EXPECT_EQ(shown[0].itemType, G::car);
  EXPECT_EQ(LevelMgr::saveGachaTutorialState, 2);
  EXPECT_EQ(engine::LocalStore::open(LevelMgr::saveTutorial).getInt("saveGachaTutorialState"), 2);

  // Finds the same seed as before, so only the tutorial state differs between the two openings.
  seedDrawIn(95, 100);
  G::openGacha(G::Gold);
  ASSERT_EQ(shown.size(), 2u);
  const bool gradeA = inPool(G::g_GradeAItemID, shown[1].itemID);
  // Coins are accepted too, because an item the player already owns can be paid out as coins.
  const bool refunded = shown[1].itemType == G::coin;
  EXPECT_TRUE(gradeA || refunded) << "the next gold box uses the odds: " << shown[1].itemID;
  EXPECT_EQ(LevelMgr::saveGachaTutorialState, 2);
}

TEST_F(Boxes, OwnedBronzeCarPaysCoins) {
  for (size_t slot = 0; slot < 3; ++slot) {
    // All three cars of the bronze pool are owned, so whichever one is drawn is a duplicate.
    CarMgr::vecCars[slot]->carID = std::array{100, 105, 107}[slot];
    CarMgr::vecCars[slot]->enchant = 0;
  }
  std::vector<G::Prize> shown;
  G::screens.popWindowRewardGacha = [&](int32_t t, int32_t id, int32_t n) { shown.push_back({t, id, n}); };
  G::g_vecHaveGachaBox = {0, 0, 1};
  // Draw numbers above 5 and up to 9 select the bronze car class.
  seedDrawIn(5, 9);
  G::openGacha(G::Bronze);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].itemType, G::coin);
  EXPECT_EQ(shown[0].itemID, 1);
  EXPECT_GE(shown[0].itemCnt, 800);
  EXPECT_LE(shown[0].itemCnt, 1199);
  EXPECT_EQ(LevelMgr::g_CashMoney, shown[0].itemCnt);
  // The next slot stays empty: the duplicate is paid for and not stored as a second car.
  EXPECT_EQ(CarMgr::vecCars[3]->carID, 0);
}

TEST_F(Boxes, EmptyPoolPaysCoins) {
  G::g_GradeAItemID.clear();
  engine::Random::instance().seed(5);
  // 95 selects grade A, whose pool was just emptied, so the draw falls back to 800 to 1199 coins
  // and logs it.
  const G::Prize p = G::drawPrize(G::Gold, 95);
  EXPECT_EQ(p.itemType, G::coin);
  EXPECT_EQ(p.itemID, 1);
  EXPECT_GE(p.itemCnt, 800);
  EXPECT_LE(p.itemCnt, 1199);
  EXPECT_EQ(logged("pool is empty"), 1u);

  // The tutorial's car comes from a different pool, so its fallback is tested separately, this
  // time through a full opening.
  G::g_vecItemTypeIsCarID.clear();
  LevelMgr::saveGachaTutorialState = 1;
  G::g_vecHaveGachaBox = {1, 0, 0};
  const int32_t before = LevelMgr::g_CashMoney;
  G::openGacha(G::Gold);
  EXPECT_GE(LevelMgr::g_CashMoney - before, 800);
}

TEST_F(Boxes, DrawWithoutGrant) {
  G::g_vecHaveGachaBox = {0, 1, 0};
  const int32_t id = G::openGachaIngame(G::Silver);
  // The draw isn't seeded to a range, so every silver outcome is accepted; id 1 is the coin prize.
  EXPECT_TRUE(id == 1 || inPool(G::g_GradeBItemID, id) || inPool(G::g_GradeCItemID, id)) << id;
  EXPECT_EQ(G::g_vecHaveGachaBox[1], 0);
  // The box is used up but nothing is paid or queued, since this call only returns the drawn id.
  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
  EXPECT_TRUE(takeQueued().empty());
}

}  // namespace
}  // namespace fw::test
