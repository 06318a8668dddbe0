// Auto-drive on a live road: the pull toward the first enemy car (divisor 15), the dodge of a boss's
// ground flames and bullet warning (divisor 4, to the side nearer the centre), the clamp to the road,
// the wait for the first wave's layout, and auto-drive off publishing the position only; the dodges
// of the helicopter missile, of grenades and sticky bombs about to land and the pull to a coin about
// to be picked up, which holds the chase back; the tutorial's fuel-bubble wait.
#include <gtest/gtest.h>

#include "CarMgr.h"
#include "EnemyFixture.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "objects/EnemyC4Bomb.h"
#include "objects/EnemyGranade.h"
#include "objects/Missile.h"
#include "objects/Monster/EnemyCoin.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/tutorialScreen.h"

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
    Assets::inTutorial.reset();
    Missile::g_MissileState = false;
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

// One threat at a time, the car at 160 and no enemy car: where one frame of auto-drive takes it.
TEST_F(AutoDrive, MissileGrenadesStickyBombsAndCoinsPullInTheirLastFrames) {
  ASSERT_EQ(Assets::MonMgr, mgr);
  const auto& grenade = mgr->getGranadeBombMv(3)->m_Granade[2];
  const auto& bomb = mgr->getC4BombMv(5)->m_Granade[7];
  const auto& coins = mgr->getCoinMv();
  ASSERT_TRUE(grenade && bomb && coins && !coins->m_Coin.empty());
  const auto& coin = coins->m_Coin[1];
  for (const auto& clip : {grenade, bomb, coin}) ASSERT_GT(clip->numFrames(), 6);
  enum Threat { kMissile, kGrenade, kBomb, kCoin };
  struct Row {
    const char* what;
    Threat threat;
    double x;
    int fromEnd;  // the clip stands at its frame count minus this
    double to;
  };
  const Row rows[] = {
      {"a missile diving at 250", kMissile, 250, 0, 160 - (160 - 130) / 4.0},
      {"a grenade landing at 100", kGrenade, 100, 4, 160 - (160 - 200) / 4.0},
      {"a grenade still high", kGrenade, 100, 5, 160},
      {"a sticky bomb landing at 250", kBomb, 250, 6, 160 - (160 - 150) / 4.0},
      {"a sticky bomb still high", kBomb, 250, 7, 160},
      {"a coin at 200 about to be caught", kCoin, 200, 5, 160 - (160 - 200) / 4.0},
      {"a coin still flying", kCoin, 200, 6, 160},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Missile::g_MissileState = r.threat == kMissile;
    Missile::g_LastMissilePosX = static_cast<int32_t>(r.x);
    coins->m_CurScreenCoinCnt = r.threat == kCoin ? 1 : 0;
    for (const auto& [clip, kind] : {std::pair{grenade, kGrenade}, std::pair{bomb, kBomb}, std::pair{coin, kCoin}}) {
      clip->setVisible(kind == r.threat);
      clip->setX(static_cast<float>(r.x));
      clip->setCurrentFrame(clip->numFrames() - r.fromEnd);
    }
    at(160);
    hero->updateAutoMode(0);
    EXPECT_DOUBLE_EQ(hero->x(), r.to);
  }
  Missile::g_MissileState = false;
  for (const auto& clip : {grenade, bomb, coin}) clip->setVisible(false);

  // Coins on screen hold the chase of the enemy car back, even before one is about to be caught.
  const auto mon = spawnInAim(2);
  ASSERT_TRUE(mon);
  place(mon, 40);
  coins->m_CurScreenCoinCnt = 2;
  at(160);
  hero->updateAutoMode(0);
  EXPECT_DOUBLE_EQ(hero->x(), 160);
  coins->m_CurScreenCoinCnt = 0;
  hero->updateAutoMode(0);
  EXPECT_DOUBLE_EQ(hero->x(), 152);
}

TEST_F(AutoDrive, TheTutorialsFuelBubbleHoldsTheCar) {
  const auto mon = spawnInAim(2);
  place(mon, 40);
  LevelMgr::m_tutorialClearState = 0;
  auto lesson = std::make_shared<tutorialScreen>();
  lesson->m_getEnergy = std::make_shared<engine::Image>(nullptr);
  Assets::inTutorial = lesson;
  at(160);
  Assets::HeroX = 0;
  hero->updateAutoMode(0);
  EXPECT_EQ(hero->x(), 160);
  EXPECT_EQ(Assets::HeroX, 0) << "held while the fuel bubble shows";
  lesson->m_getEnergy->setVisible(false);
  hero->updateAutoMode(0);
  EXPECT_DOUBLE_EQ(hero->x(), 152);
}

}  // namespace
}  // namespace fw
