// The pet: its coin bounds by enchant (none without a table entry), the values it writes when drawn,
// its buff roll every 6000 ms with a 4000 + 200 x e ms buff, the tunnel's refusals, and a pet that
// goes before its pack has loaded.
#include <gtest/gtest.h>

#include "CrewFixture.h"
#include "engine/util/FrameHooks.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/PlayerCar/Pat.h"

namespace fw {
namespace {

// Checks the coin bounds as a plain function, then a pet mounted on a running car: what it writes
// into the shared statics, when its buffs start and end, and which actions it refuses. The mounted
// tests go through equip(), which fills the item record, adds the pet to the inventory, puts it on
// and runs the frame hooks until its pack is loaded. The order matters, because the pet writes its
// values once it is drawn. Taking the pet off clears them again, so the fixture does that before
// the run is torn down.
TEST(PetCoins, BoundsByEnchantNumberAndCoinSkill) {
  struct Row {
    int32_t enchant, coinGetPlus, low, high;
  };
  const Row rows[] = {
      {5, 1, 2, 5},   {1, 1, 1, 2}, {11, 2, 4, 11},
      {12, 1, 3, 11}, {3, 0, 0, 0}, {-1, 1, 0, 0},  // a pet the inventory does not hold: no table entry
      {13, 1, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE("enchant " + std::to_string(r.enchant) + ", coin " + std::to_string(r.coinGetPlus));
    const auto b = Pat::coinBounds(r.enchant, r.coinGetPlus);
    EXPECT_EQ(b[0], r.low);
    EXPECT_EQ(b[1], r.high);
  }
}

class Pets : public CrewTest {
 protected:
  void SetUp() override {
    CrewTest::SetUp();
    startRun();
  }
  void TearDown() override {
    // The pet goes while the run still stands, so its values do not reach the next test.
    common().changePat(0);
    CrewTest::TearDown();
  }
  // Pet number 3 (item 403) with the record's skills, held at enchant number e (-1: not held).
  Pat& equip(int32_t e, const std::function<void(STRUCT_ITEM_LIST&)>& skills) {
    STRUCT_ITEM_LIST& item = addItem(403, 3);
    skills(item);
    // Each add raises the enchant number by one, so e adds give e. For -1 the loop does not run
    // and the pet stays out of the inventory.
    for (int32_t i = 0; i < e; ++i) PatStatMgr::addPet(403);
    common().changePat(3);
    // Loading needs the frame hooks alone, so no car step runs and the game clock is not advanced
    // here; 30 rounds are the limit.
    for (int i = 0; i < 30 && !common().m_pat->_resourceLoadComlete; ++i) engine::FrameHooks::runAll(kFrameMs);
    EXPECT_TRUE(common().m_pat->_resourceLoadComlete);
    return *common().m_pat;
  }
};

TEST_F(Pets, DrawnValuesOfTheBulletAndCoinSkills) {
  struct Row {
    const char* name;
    int32_t e, bullet, coin;
    int32_t damage, percent, low, high;
  };
  // The last row shows that the bullet skill works without an inventory entry, while the coin
  // bounds stay 0.
  const Row rows[] = {
      {"bullet pet, e 3", 3, 4, 0, 4, 65, 0, 0},
      {"coin pet, e 5", 5, 0, 1, 0, 0, 2, 5},
      {"coin and bullet pet not held", -1, 2, 1, 2, 45, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // An empty inventory for each row: with the three adds of the first row left in, the second
    // would not come to enchant 5.
    PatStatMgr::g_vecPetInvenID.assign(PatStatMgr::MAX_PET_POOL, STRUCT_PAT_STAT{});
    Pat& pet = equip(r.e, [&](STRUCT_ITEM_LIST& item) {
      item.bulletPowerUp = r.bullet;
      item.coinGetPlus = r.coin;
    });
    EXPECT_EQ(pet.m_enchant, r.e);
    EXPECT_EQ(Pat::g_patBuffDamage, r.damage);
    EXPECT_EQ(LevelMgr::g_BulletMinPowerPercent, r.percent);
    EXPECT_EQ(LevelMgr::g_patBuffAddCoinMin, r.low);
    EXPECT_EQ(LevelMgr::g_patBuffAddCoin, r.high);
    EXPECT_EQ(pet.parent(), car().PatLayer.get()) << "rides on the car";
    common().changePat(0);
    EXPECT_EQ(Pat::g_patBuffDamage, 0) << "a pet taken off clears what it wrote";
    EXPECT_EQ(LevelMgr::g_patBuffAddCoinMin, 0);
    EXPECT_EQ(LevelMgr::g_BulletMinPowerPercent, 0);
  }
}

TEST_F(Pets, BuffsAreRolledEvery6000MsAndLast4000Plus200PerEnchant) {
  Pat& pet = equip(4, [](STRUCT_ITEM_LIST& item) { item.expGetPlus = 2; });
  std::vector<int32_t> starts, ends;
  // 7200 frames are 120000 ms, room for at most 20 rolls 6000 ms apart, hence the upper limit
  // below.
  for (int i = 0; i < 60 * 120; ++i) {
    // The action before the frame is kept so that a start or an end is noted once, on the frame
    // where it changes.
    const int32_t before = pet.m_curAction;
    tick();
    if (before != Pat::ACTION_BUFF && pet.m_curAction == Pat::ACTION_BUFF) {
      starts.push_back(pet.m_startActionTime);
      EXPECT_EQ(LevelMgr::g_patAddExp, 2 + 4);
    }
    if (before == Pat::ACTION_BUFF && pet.m_curAction != Pat::ACTION_BUFF) {
      ends.push_back(engine::Clock::instance().nowMsInt());
      EXPECT_EQ(LevelMgr::g_patAddExp, 0);
    }
  }
  ASSERT_GE(starts.size(), 3u) << "a 40 % chance every 6000 ms over two minutes";
  EXPECT_LE(starts.size(), 20u);
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_GT(starts[i] - starts[i - 1], 6000);
  // The last buff may still run when the loop stops, so there can be one end fewer than starts.
  // Enchant 4 gives 4000 + 4 x 200 = 4800 ms.
  for (size_t i = 0; i < ends.size(); ++i) {
    EXPECT_GT(ends[i] - starts[i], 4800);
    EXPECT_LE(ends[i] - starts[i], 4800 + 3 * kFrameMs);
  }
}

TEST_F(Pets, TheTunnelRefusesDamagedBuffAndWin) {
  Pat& pet = equip(1, [](STRUCT_ITEM_LIST&) {});
  // The tunnel action is set before the flag goes up; the pet must then hold it through the
  // requests and through two frames.
  pet.setAction(Pat::ACTION_TURNEL);
  LevelMgr::m_turnelIn = true;
  for (int32_t a : {Pat::ACTION_DAMAGED, Pat::ACTION_BUFF, Pat::ACTION_WIN}) {
    pet.setAction(a, 1500);
    EXPECT_EQ(pet.m_curAction, Pat::ACTION_TURNEL);
  }
  tick(2);
  EXPECT_EQ(pet.m_curAction, Pat::ACTION_TURNEL);
  LevelMgr::m_turnelIn = false;
  tick(1);
  EXPECT_EQ(pet.m_curAction, Pat::ACTION_IDLE) << "back to idle once out of the tunnel";
}

TEST_F(Pets, APetTakenOffBeforeItsPackLoadsNeverDraws) {
  addItem(403, 3).coinGetPlus = 1;
  PatStatMgr::addPet(403);
  common().changePat(3);
  // A weak pointer, since a shared one would itself keep the pet alive and the expiry check below
  // would fail.
  const std::weak_ptr<Pat> first = common().m_pat;
  common().changePat(0);
  // As many rounds as equip() allows for loading, so a late pack has had its chance to draw the
  // pet.
  for (int i = 0; i < 30; ++i) engine::FrameHooks::runAll(kFrameMs);
  EXPECT_TRUE(first.expired());
  EXPECT_EQ(LevelMgr::g_patBuffAddCoinMin, 0);
  EXPECT_EQ(car().PatLayer->numChildren(), 0);
}

}  // namespace
}  // namespace fw
