// Sub-weapons on the car: a burst of 1 + enchant shots (machine guns) or one missile (shotguns) over
// N + 1 clip cycles, the interval counted from the burst's end, the shotguns' missiles 50 px beside
// the car, the kinds that never shoot, the tunnel look, and a side emptied of its weapon.
#include <gtest/gtest.h>

#include "CrewFixture.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "objects/HeroMissile.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/PlayerCar/SubWeapon/SubWeapon.h"
#include "objects/SubWeapon/SubWeaponMgr.h"

namespace fw {
namespace {

class SubWeapons : public CrewTest {
 protected:
  void SetUp() override {
    CrewTest::SetUp();
    startRun();
    Assets::inGame->hero = hero;
    for (auto& m : Assets::inGame->heroMissile) {
      m = std::make_shared<HeroMissile>();
      stage->addChild(m);
    }
    Assets::HeroX = hero->x();
  }
  void TearDown() override {
    Assets::inGame->hero.reset();
    SubWeapon::g_pCurLeftWeapon.reset();
    SubWeapon::g_pCurRightWeapon.reset();
    CrewTest::TearDown();
  }
  // Owns and mounts weapon id on the side its record names, at this enchant.
  static void mount(int32_t id, bool left, int32_t enchant, int32_t speedMs = 1000) {
    STRUCT_ITEM_LIST& item = addItem(id);
    (left ? item.subLeft : item.subRight) = 1;
    item.subgunSpeed = speedMs;
    item.subgunPower = 3;
    SubWeaponMgr::putInvenSubWeapon(id);
    SubWeaponMgr::setEnchant(id, enchant);
    SubWeaponMgr::changeSubWeapon(left ? id : SubWeaponMgr::g_curSubLeftID, left ? SubWeaponMgr::g_curSubRightID : id);
    common().changeSubWeapon(SubWeaponMgr::g_curSubLeftID, SubWeaponMgr::g_curSubRightID);
  }
};

TEST_F(SubWeapons, ABurstFiresItsShotsOverOneCycleMoreThanItsShots) {
  struct Row {
    const char* name;
    int32_t id;
    bool left;
    int32_t enchant;
    int shots, missiles;
  };
  const Row rows[] = {
      {"machine gun, enchant 0", 5004, true, 0, 1, 0},
      {"machine gun, enchant 3", 5005, false, 3, 4, 0},
      {"left shotgun", 5007, true, 5, 1, 1},
      {"right shotgun", 5008, false, 0, 1, 1},
      {"grenade kind: one cycle, no shot", 5009, true, 2, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SubWeaponMgr::changeSubWeapon(0, 0);
    mount(row.id, row.left, row.enchant);
    const auto weapon = row.left ? SubWeapon::g_pCurLeftWeapon : SubWeapon::g_pCurRightWeapon;
    ASSERT_TRUE(weapon);
    const int32_t ring = Assets::inGame->testheroMissileNum;
    // The first request comes with the first bullet request of the run (the timer starts at 0), in a
    // game some seconds old.
    engine::Clock::instance().advance(10000);
    weapon->update();
    ASSERT_TRUE(weapon->m_mvBody->isPlaying());
    const double cycleMs = weapon->m_mvBody->totalTime() * 1000;
    const int32_t start = engine::Clock::instance().nowMsInt();
    int shots = 0;
    for (int i = 0; i < 600 && weapon->m_mvBody->isPlaying(); ++i) {
      tick();
      if (weapon->m_fireState) {
        ++shots;
        weapon->m_fireState = false;  // the enemy manager takes the shot
      }
    }
    EXPECT_EQ(shots, row.shots);
    const int32_t took = engine::Clock::instance().nowMsInt() - start;
    EXPECT_NEAR(took, (row.shots + 1) * cycleMs, 2 * kFrameMs);
    EXPECT_EQ(Assets::inGame->testheroMissileNum - ring, row.missiles);
    if (row.missiles > 0) {
      const auto& m = Assets::inGame->heroMissile[static_cast<size_t>(ring)];
      EXPECT_EQ(m->m_SubWeaponId, row.id);
      EXPECT_NEAR(m->missile->x(), Assets::HeroX + (row.left ? -50 : 50), 0.5);
    }
    // The interval counts from the burst's end.
    EXPECT_NEAR(weapon->m_fireTime, engine::Clock::instance().nowMsInt(), kFrameMs + 1);
    weapon->update();
    EXPECT_FALSE(weapon->m_mvBody->isPlaying());
  }
}

TEST_F(SubWeapons, TheNextMachineGunBurstWaitsItsIntervalAfterTheLast) {
  mount(5004, true, 0, 1000);
  const auto weapon = SubWeapon::g_pCurLeftWeapon;
  engine::Clock::instance().advance(10000);
  weapon->update();
  for (int i = 0; i < 120 && weapon->m_mvBody->isPlaying(); ++i) tick();
  const int32_t end = weapon->m_fireTime;
  int frames = 0;
  for (; frames < 200 && !weapon->m_mvBody->isPlaying(); ++frames) {
    weapon->update();
    if (!weapon->m_mvBody->isPlaying()) tick();
  }
  EXPECT_GT(engine::Clock::instance().nowMsInt() - end, 1000);
  EXPECT_LE(engine::Clock::instance().nowMsInt() - end, 1000 + 2 * kFrameMs);
}

TEST_F(SubWeapons, TheInvincibilityKindLoopsAndNeverShoots) {
  mount(5006, false, 1);
  const auto weapon = SubWeapon::g_pCurRightWeapon;
  EXPECT_TRUE(weapon->m_mvBody->isPlaying());
  for (int i = 0; i < 60; ++i) {
    weapon->update();
    tick();
    ASSERT_FALSE(weapon->m_fireState);
  }
  EXPECT_TRUE(weapon->m_mvBody->isPlaying());
}

TEST_F(SubWeapons, TheTunnelShowsTheStillPicture) {
  mount(5004, true, 0);
  mount(5008, false, 0);
  hero->onTurnelIn(true);
  for (const auto& w : {SubWeapon::g_pCurLeftWeapon, SubWeapon::g_pCurRightWeapon}) {
    EXPECT_TRUE(w->m_imgTurnelBody->visible());
    EXPECT_FALSE(w->m_mvBody->visible());
  }
  hero->onTurnelIn(false);
  for (const auto& w : {SubWeapon::g_pCurLeftWeapon, SubWeapon::g_pCurRightWeapon}) {
    EXPECT_FALSE(w->m_imgTurnelBody->visible());
    EXPECT_TRUE(w->m_mvBody->visible());
  }
}

TEST_F(SubWeapons, ASideEmptiedOfItsWeaponStopsFiring) {
  mount(5004, true, 0);
  const std::weak_ptr<SubWeapon> old = SubWeapon::g_pCurLeftWeapon;
  SubWeaponMgr::changeSubWeapon(0, 0);
  common().changeSubWeapon(0, 0);
  EXPECT_FALSE(SubWeapon::g_pCurLeftWeapon);
  EXPECT_TRUE(old.expired()) << "the old weapon is gone, not left firing";
  EXPECT_EQ(car().subWeaponLeftLayer->numChildren(), 0);
  Assets::inGame->onBulletFire();  // a bullet request updates no weapon
  tick(60);
}

}  // namespace
}  // namespace fw
