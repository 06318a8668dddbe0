// Damage to enemy cars: the bullet hit with its 30 ms rule and criticals, the shotgun's area, the
// sub-weapons' share, chain explosions with their delay and growing damage, and the coins of a kill.
#include "EnemyFixture.h"
#include "engine/display/TextField.h"
#include "objects/GunMgr.h"
#include "objects/PlayerCar/SubWeapon/SubWeapon.h"
#include "objects/SubWeapon/SubWeaponMgr.h"

namespace fw {
namespace {

// Tests how shots, area hits, sub-weapon fire and chain explosions take HP off live cars, and
// which coins a kill pays. A test builds a pool for the types it needs, puts cars in the aim,
// raises a fire flag and runs a frame of the enemy side, then compares HP with the value read
// before. Hits and splashes depend on elapsed time, so the order and number of frames is part of
// each scenario. KillCoins runs on the same fixture with a table of kills.
class Damage : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    LevelMgr::setGun(GunMgr::E_GUN_NORMAL);
    engine::Clock::instance().advance(10000);
  }
  void TearDown() override {
    // The weapon pointers are static, so one left set would carry over into the next test.
    SubWeapon::g_pCurLeftWeapon.reset();
    SubWeapon::g_pCurRightWeapon.reset();
    EnemyTest::TearDown();
  }
  // A shot raised by the fire loop, taken by the next frame of the enemy side.
  void shoot() {
    LevelMgr::g_BulletFireState = true;
    frame();
  }
};

TEST_F(Damage, AShotHitsTheCarInTheAimOnceAndALostShotIsDropped) {
  buildPool({2});
  const auto mon = spawnInAim(2);
  ASSERT_TRUE(mon);
  const int32_t hp = mon->getHP();
  const int32_t D = LevelMgr::allSumGunDamage();
  ASSERT_GT(D, 0);
  shoot();
  EXPECT_EQ(mon->getHP(), hp - D);
  EXPECT_FALSE(LevelMgr::g_BulletFireState);
  EXPECT_TRUE(mon->m_hpText->visible());
  EXPECT_EQ(mon->m_hpText->text(), std::to_string(D));
  EXPECT_TRUE(mon->getAimPointState()) << "the car fired at carries the aim marker";

  // The next frame is 16.7 ms later: the same car is still within its 30 ms and the shot is lost.
  shoot();
  EXPECT_EQ(mon->getHP(), hp - D);
  EXPECT_FALSE(LevelMgr::g_BulletFireState) << "a shot that reached no car is dropped at the frame's end";
  // This idle frame and the next shot's frame put 50 ms (3 x 16.7) between the first hit and the
  // third shot, past the 30 ms.
  frame();
  shoot();
  EXPECT_EQ(mon->getHP(), hp - 2 * D);

  place(mon, mon->x() + 200);
  shoot();
  EXPECT_EQ(mon->getHP(), hp - 2 * D) << "out of the aim";
  EXPECT_FALSE(mon->getAimPointState());
}

TEST_F(Damage, ASecondCarInTheAimTakesTheShotWhileTheFirstIsWithinItsThirtyMs) {
  buildPool({2});
  const auto a = spawnInAim(2);
  const auto b = spawnInAim(2);
  const int32_t hp = a->getHP();
  const int32_t D = LevelMgr::allSumGunDamage();
  shoot();
  EXPECT_EQ(a->getHP(), hp - D);
  EXPECT_EQ(b->getHP(), hp);
  // Only 16.7 ms after its hit, the first car cannot be hit again, so this shot passes on to the
  // second.
  shoot();
  EXPECT_EQ(a->getHP(), hp - D);
  EXPECT_EQ(b->getHP(), hp - D);
  EXPECT_TRUE(a->getAimPointState()) << "the marker stays on the first car in live order";
  EXPECT_FALSE(b->getAimPointState());
}

TEST_F(Damage, ACriticalHitDealsFourTimesAndShowsTheRedNumber) {
  buildPool({102});
  LevelMgr::g_criticalPer = 100;  // the chance reaches 1
  const auto mon = spawnInAim(102);
  const int32_t hp = mon->getHP();
  const int32_t D = LevelMgr::allSumGunDamage();
  shoot();
  EXPECT_EQ(mon->getHP(), hp - 4 * D);
  EXPECT_TRUE(mon->m_hpRedText->visible());
  EXPECT_EQ(mon->m_hpRedText->text(), std::to_string(4 * D));
  EXPECT_FALSE(mon->m_hpText->visible());
}

TEST_F(Damage, TheShotgunHitsEveryCarStrictlyWithinEightyPixels) {
  buildPool({102});
  LevelMgr::setGun(GunMgr::E_GUN_SHOT);
  const auto target = spawnInAim(102);
  const auto near = spawnInAim(102);
  const auto edge = spawnInAim(102);
  const auto far = spawnInAim(102);
  // The two neighbours bracket the limit from both sides: 79 px is hit, 80 px is not.
  place(near, target->x() + 79);
  place(edge, target->x() - 80);
  place(far, target->x() + 120);
  const int32_t hp = target->getHP();
  // The expected loss is the gun's own damage, not the allSumGunDamage total that the
  // single-bullet tests use.
  const int32_t G = LevelMgr::g_curGunDamage;
  shoot();
  EXPECT_EQ(target->getHP(), hp - G);
  EXPECT_EQ(near->getHP(), hp - G);
  EXPECT_EQ(edge->getHP(), hp) << "the area's edge is outside";
  EXPECT_EQ(far->getHP(), hp);
}

TEST_F(Damage, AnUnequippedSubWeaponRaisesNoHitAndAnEquippedOneAddsItsPower) {
  buildPool({102});
  const auto mon = spawnInAim(102);
  const int32_t hp = mon->getHP();
  const int32_t D = LevelMgr::allSumGunDamage();
  // The side's old weapon object is still held after it was taken off (id 0).
  SubWeapon::g_pCurLeftWeapon = std::make_shared<SubWeapon>(0);
  SubWeaponMgr::g_curSubLeftID = 0;
  SubWeapon::g_pCurLeftWeapon->m_fireState = true;
  frame();
  EXPECT_EQ(mon->getHP(), hp);

  addItem(5004).subgunPower = 7;
  SubWeaponMgr::g_curSubLeftID = 5004;
  const int32_t power = SubWeaponMgr::getPower(5004);
  ASSERT_GT(power, 0);
  // The fire state is not raised again: the one set while the id was 0 is still pending and is
  // used up here.
  frame();
  EXPECT_EQ(mon->getHP(), hp - D - power) << "a sub-weapon's shot alone also deals the main damage";
  EXPECT_FALSE(SubWeapon::g_pCurLeftWeapon->m_fireState);
  EXPECT_TRUE(mon->m_subHpDamageText->visible());
}

TEST_F(Damage, AKillSetsOffAChainExplosionThatGrowsWithEachChainKill) {
  buildPool({102});
  const auto first = spawnInAim(102);
  const auto second = spawnInAim(102);
  const auto third = spawnInAim(102);
  const auto out = spawnInAim(102);
  // The distances separate the two splashes. The third car is 140 px from the first, so only the
  // second car's splash, 90 px away, can reach it. This one is 101 px from the first but only 51
  // px from the second, so its HP has to be checked before the second splash goes off.
  place(second, first->x() + 50);
  place(third, second->x() + 90);
  place(out, first->x() + 101);
  const int32_t maxHP = first->_MAX_SUM_HP;
  first->setHP(1);
  second->setHP(static_cast<int32_t>(maxHP * 0.2));  // dies to the first splash
  const int32_t thirdHp = third->getHP();
  const int32_t outHp = out->getHP();

  shoot();
  EXPECT_FALSE(first->getAlive());
  EXPECT_EQ(LevelMgr::_nKillCnt, 1);
  advanceMs(370);  // the shot's frame already ran 16.7 ms of the wait
  EXPECT_TRUE(second->getAlive()) << "the splash waits 0.4 s after a bullet kill";
  // Counting the shot's own frame, about 387 ms have passed before this step and about 417 ms
  // after it, so the 400 ms delay ends in between.
  advanceMs(30);
  EXPECT_FALSE(second->getAlive());
  EXPECT_EQ(out->getHP(), outHp) << "the splash reaches strictly less than 100 px";
  EXPECT_EQ(mgr->getExplosionComboCnt(), 1);
  EXPECT_EQ(LevelMgr::g_BulletComboAddDamage, 1);
  EXPECT_EQ(LevelMgr::_nKillCnt, 2);
  EXPECT_TRUE(second->m_hpRedText->visible()) << "a chain shows red numbers";

  // The second car's own splash comes 0.3 s later, read with the counter at 1: 0.4 of its HP.
  const int32_t secondMax = second->_MAX_SUM_HP;
  advanceMs(290);
  EXPECT_EQ(third->getHP(), thirdHp);
  advanceMs(20);
  // The share is taken from the exploding car's maximum HP, not the victim's, and cut to a whole
  // number. It was 0.2 for the first splash, with the counter at 0.
  EXPECT_EQ(third->getHP(), thirdHp - static_cast<int32_t>(secondMax * 0.4));

  mgr->createTextureMonster(0);
  EXPECT_EQ(LevelMgr::g_BulletComboAddDamage, 0) << "a new run's first splash is 0.2 again";
}

TEST_F(Damage, PendingChainExplosionsFindTheLiveListOfTheirMoment) {
  buildPool({102});
  const auto first = spawnInAim(102);
  first->setHP(1);
  shoot();
  mgr->delAllMonster(true);
  // Waiting 500 ms passes the 0.4 s delay of the bullet kill, so the splash falls due after the
  // pool is gone.
  advanceMs(500);  // the splash runs on an empty list and a destroyed pool
  EXPECT_EQ(mgr->getMonsterVecLen(), 0);
}

TEST_F(Damage, AnAreaPassReturnsEveryCarOutOfPlayWithoutSkippingTheNext) {
  buildPool({2});
  const auto a = spawnInAim(2);
  const auto b = spawnInAim(2);
  const auto c = spawnInAim(2);
  // The two cars out of play are neighbours in the live list. Taking out the first moves the
  // second into its index, and a loop that still stepped on would leave it in the list.
  a->setCreateState(false);
  b->setCreateState(false);
  const int32_t hp = c->getHP();
  mgr->setAllDamage(c->x(), 3, 90);
  ASSERT_EQ(mgr->getMonsterVecLen(), 1);
  EXPECT_EQ(mgr->getMonster(0), c);
  EXPECT_EQ(c->getHP(), hp - 3);
  EXPECT_EQ(mgr->MonsterCnt(), 1);
}

// With area set, the kill comes from setAllDamage instead of a shot. The bursts are the expected
// coin amounts in the order they drop, so a split payment is checked piece by piece.
struct CoinCase {
  const char* name;
  int32_t type;
  bool area;
  bool doubleCoin;
  std::vector<int32_t> bursts;
};

class KillCoins : public Damage, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(KillCoins, PaidByTheTableInBurstsThePoolCanHold) {
  const CoinCase& k = GetParam();
  LevelMgr::g_startItemDoubleCoin = k.doubleCoin ? 2 : 1;
  LevelMgr::g_isGetDoubleCoin = k.doubleCoin;
  buildPool({k.type});
  const auto mon = spawnInAim(k.type);
  ASSERT_TRUE(mon);
  // With 1 HP left, either kind of hit kills at once, so the drops belong to a single hit.
  mon->setHP(1);
  if (k.area) {
    mgr->setAllDamage(mon->x(), 5, 90);
  } else {
    shoot();
    if (k.type == Monster::_MONTYPE_LUCKY_CAR) drops.erase(drops.begin());  // its coin at every hit
  }
  std::vector<int32_t> got;
  for (const Drop& d : drops) got.push_back(d.amount);
  EXPECT_EQ(got, k.bursts);
}

// The plain car pays 1 for a bullet kill and 2 when doubled, but 4 for a doubled area kill. The
// lucky car pays 60; doubled, that is 120 and goes out as 100 and then 20, so the sum is kept.
INSTANTIATE_TEST_SUITE_P(
    Table, KillCoins,
    ::testing::Values(CoinCase{"car_bullet", 2, false, false, {1}}, CoinCase{"car_bulletDouble", 2, false, true, {2}},
                      CoinCase{"car_areaDouble", 2, true, true, {4}}, CoinCase{"middleBoss", 7, false, false, {5}},
                      CoinCase{"boss", 102, true, false, {20}}, CoinCase{"colourBoss", 1001, false, true, {70}},
                      CoinCase{"luckyCar", 9999, true, false, {60}},
                      CoinCase{"luckyCarDouble_splitSoNoneIsLost", 9999, false, true, {100, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw
