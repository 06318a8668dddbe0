// The HP gauge: the red-HP bonus a car's skill adds to every bullet from the run's first HP (always
// below 60), the bar's width of HP / 400 and the red bar's 20-frame blink.
#include <gtest/gtest.h>

#include "CrewFixture.h"
#include "engine/display/Image.h"

namespace fw {
namespace {

class HpGauge : public CrewTest {};

TEST_F(HpGauge, TheRedHpSkillHoldsFromTheRunsStartAndACarWithoutItClearsIt) {
  StageMgr::dic_itemInfo[101].redHpBulletPowerUp = 5;
  startRun(101);
  EXPECT_EQ(LevelMgr::g_BulletRedHpPower, 5);
  const int32_t withBonus = LevelMgr::allSumGunDamage();
  LevelMgr::g_BulletRedHpPower = 0;
  EXPECT_EQ(withBonus - LevelMgr::allSumGunDamage(), 5) << "every bullet does 5 more";
  LevelMgr::g_BulletRedHpPower = 5;

  // The same HP again changes nothing; the red blink keeps the bonus as it is.
  hero->setHP(hero->getHP());
  EXPECT_EQ(LevelMgr::g_BulletRedHpPower, 5);

  // A car without the skill entering the red state sets the bonus to 0.
  hero->setHP(200);  // out of the red band: the red blink stops on the next frame
  tick(1);
  LevelMgr::g_redHpBulletPowerUp = 0;
  hero->setHP(20);
  EXPECT_EQ(LevelMgr::g_BulletRedHpPower, 0);
}

TEST_F(HpGauge, TheBarIsHpOver400AndTheRedBarBlinksUntilDeath) {
  startRun();
  const auto& red = hero->hpGuage[1];
  hero->setHP(20);
  EXPECT_NEAR(red->scaleX(), 0.05, 1e-6);
  EXPECT_TRUE(red->visible());
  EXPECT_FALSE(hero->hpGuage[0]->visible());
  std::vector<float> alphas;
  for (int i = 0; i < 80; ++i) {
    tick();
    alphas.push_back(red->alpha());
  }
  // Counter 1 to 19 at 1, 20 to 39 at 0.5, 40 to 59 at 1 again.
  EXPECT_FLOAT_EQ(alphas[0], 1);
  EXPECT_FLOAT_EQ(alphas[18], 1);
  EXPECT_FLOAT_EQ(alphas[19], 0.5f);
  EXPECT_FLOAT_EQ(alphas[38], 0.5f);
  EXPECT_FLOAT_EQ(alphas[39], 1);
  EXPECT_FLOAT_EQ(alphas[59], 0.5f);
  tick(1);
  LevelMgr::g_isDie = true;
  tick(1);
  EXPECT_FLOAT_EQ(red->alpha(), 1);
  hero->setHP(0);
  EXPECT_NEAR(red->scaleX(), 0, 1e-6);
  LevelMgr::g_isDie = false;
}

}  // namespace
}  // namespace fw
