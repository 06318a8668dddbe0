// Auto-drive on a live road: the pull toward the first enemy car (divisor 15), the dodge of a boss's
// ground flames and bullet warning (divisor 4, to the side nearer the centre), the clamp to the road,
// the wait for the first wave's layout, and auto-drive off publishing the position only.
#include <gtest/gtest.h>

#include "CarMgr.h"
#include "EnemyFixture.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {
namespace {

class AutoDrive : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    buildPool({2, 102});
    hero->initCharInfo();
    for (int i = 0; i < 30 && !hero->_textloadComplete; ++i) engine::FrameHooks::runAll(kFrameMs);
    ASSERT_TRUE(hero->_textloadComplete);
    LevelMgr::g_isAutoPlay = true;
    StageMgr::g_addLayerState = true;
  }
  void TearDown() override {
    LevelMgr::g_isAutoPlay = false;
    StageMgr::g_addLayerState = false;
    EnemyTest::TearDown();
  }
  void at(double x) { hero->setX(static_cast<float>(x)); }
};

TEST(AutoDrivePulls, DodgePointsAndOneStep) {
  struct Row {
    double threat, margin, from, divisor, to;
  };
  const Row rows[] = {
      {250, 120, 250, 1, 130},    // a missile diving at 250 pulls toward 130
      {100, 120, 100, 1, 220},    // at 100 toward 220
      {250, 120, 160, 4, 152.5},  // from 160 toward 130: 7.5 px in one frame
      {160, 100, 160, 4, 185},    // a threat at the centre: dodged to the right
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.threat);
    EXPECT_DOUBLE_EQ(Hero::autoPull(r.from, Hero::autoDodgePoint(r.threat, r.margin), r.divisor), r.to);
  }
  EXPECT_DOUBLE_EQ(Hero::autoPull(120, 200, 4), 140) << "a landing coin at 200 from 120";
}

TEST_F(AutoDrive, TheFirstEnemyCarDrawsTheCarByAFifteenth) {
  const auto mon = spawnInAim(2);
  ASSERT_TRUE(mon);
  place(mon, 40);
  at(160);
  hero->updateAutoMode(0);
  EXPECT_DOUBLE_EQ(hero->x(), 152);
  EXPECT_DOUBLE_EQ(Assets::touchMoveDistGlobal, -8);
  EXPECT_DOUBLE_EQ(Assets::touchMoveDist_C4Bomb, -8) << "its own swerves shake stuck bombs";
  EXPECT_DOUBLE_EQ(Assets::HeroX, 152);
}

TEST_F(AutoDrive, GroundFlamesAndTheBulletWarningAreDodgedEachInTurnThenTheChaseThenTheClamp) {
  const auto mon = spawnInAim(102);
  ASSERT_TRUE(mon);
  place(mon, 200);
  for (const auto& f : mon->m_BulletExplosion) f->setVisible(false);
  mon->m_BulletExplosion[0]->setVisible(true);
  mon->m_BulletExplosion[0]->setX(100);  // dodge to 220
  mon->img_BulletWarning->setVisible(true);
  mon->img_BulletWarning->setX(250);  // dodge to 150
  at(160);
  double x = 160;
  x = x - (x - 220) / 4;
  x = x - (x - 150) / 4;
  x = x - (x - mon->x()) / 15;
  hero->updateAutoMode(0);
  EXPECT_NEAR(hero->x(), x, 1e-3);

  // Far out, the clamp keeps the headlights on the road.
  mon->img_BulletWarning->setVisible(false);
  mon->m_BulletExplosion[0]->setVisible(false);
  place(mon, 2000);
  at(310);
  hero->updateAutoMode(0);
  const double half = car().car_light_bright->width() / 2;
  EXPECT_DOUBLE_EQ(hero->x(), 320 - half);
}

TEST_F(AutoDrive, WaitsForTheFirstWaveAndOffOnlyPublishes) {
  const auto mon = spawnInAim(2);
  place(mon, 40);
  at(160);
  Assets::HeroX = 0;
  StageMgr::g_addLayerState = false;
  hero->updateAutoMode(0);
  EXPECT_EQ(hero->x(), 160);
  EXPECT_EQ(Assets::HeroX, 0) << "not even the position before the first wave's layout";
  StageMgr::g_addLayerState = true;
  LevelMgr::g_isAutoPlay = false;
  hero->updateAutoMode(0);
  EXPECT_EQ(hero->x(), 160);
  EXPECT_EQ(Assets::HeroX, 160);
}

}  // namespace
}  // namespace fw
