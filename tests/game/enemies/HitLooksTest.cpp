// What an enemy car shows when it is hit and how it moves: the HP gauge's bars and fill, the broken
// look by share of the table energy, the damage numbers' pop, the aim marker's lead-in, the push a
// hit may start (at most one per 600 ms) and its steps, the lean and the bounce.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "EnemyFixture.h"
#include "objects/GunMgr.h"

namespace fw {
namespace {

// Puts one enemy car through its hit and motion effects and compares the sprites' place, scale and
// visibility with worked values. The pool must be built before car() takes a car from it, brings
// it past its entry and holds it at x 160, so that later offsets come from the effect under test.
// Time moves in three ways: update(0) makes one step of the car's own animation, advanceMs() moves
// the clock and the clips, and frame() runs the manager's step and then moves the clock and the
// clips.
constexpr double kDeg = std::numbers::pi / 180;

class HitLooks : public EnemyTest {
 protected:
  // A car of `type` on the road, its entry over, held still.
  std::shared_ptr<Monster> car(int32_t type) {
    auto mon = mgr->createMonster(type);
    if (!mon) return mon;
    for (int i = 0; i < 300 && mon->getSpwaningState(); ++i) mon->update(0);
    // With both ends of the speed range at zero the car does not wander, which would disturb the
    // exact x values checked later. The place is set after the entry, and 160 is also the point
    // where the lean is zero.
    mon->_AI_MOVE_SPEED_MIN = mon->_AI_MOVE_SPEED_MAX = 0;
    place(mon, 160);
    return mon;
  }
  void TearDown() override {
    // These are statics and outlive the test object, so they are put back before the base teardown
    // deletes the cars.
    LevelMgr::g_curGunNumber = 0;
    LevelMgr::g_BulletMinPower = 0;
    LevelMgr::g_isDie = false;
    EnemyTest::TearDown();
  }
};

TEST_F(HitLooks, TheGaugeCountsBarsOf200HpAndShowsTheLeftShareOfItsPicture) {
  buildPool({102});
  const auto mon = car(102);
  ASSERT_TRUE(mon);
  const float fullWidth = mon->m_imgEnemyHpGauge->texture()->width();
  struct Row {
    int32_t hp;
    const char* bars;  // nullptr: no count shown
    double fill;
  };
  // The count is hp / 200 in whole numbers plus one, and the fill is the remainder over 200: 450
  // gives 3 bars and 50 / 200 = 0.25. A full multiple such as 400 still counts 3, with an empty
  // top bar. A single bar, as at 199, shows no count.
  const Row rows[] = {{450, "3", 0.25}, {400, "3", 0}, {199, nullptr, 0.995}, {201, "2", 0.005}, {1, nullptr, 0.005}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.hp);
    mon->setHP(r.hp);
    const auto& gauge = *mon->m_imgEnemyHpGauge;
    EXPECT_EQ(mon->m_fontEnemyHpGaugeText->visible(), r.bars != nullptr);
    if (r.bars) {
      EXPECT_EQ(mon->m_fontEnemyHpGaugeText->text(), r.bars);
    }
    // The scale and the two texture coordinates shrink by the same share, so the picture is cut
    // off at the fill and not squeezed.
    EXPECT_NEAR(gauge.scaleX(), r.fill, 1e-6);
    EXPECT_NEAR(gauge.texCoords(1).x, r.fill, 1e-6);
    EXPECT_NEAR(gauge.texCoords(3).x, r.fill, 1e-6);
    EXPECT_NEAR(gauge.width(), fullWidth * r.fill, 1e-3);
    // The gauge is centred on x 0, so its end piece sits half the filled width to the right and
    // the count 15 px beyond the left edge. Both move as the fill changes.
    EXPECT_NEAR(mon->m_imgEnemyHpGaugeEnd->x(), fullWidth * r.fill / 2, 1e-3);
    EXPECT_NEAR(mon->m_fontEnemyHpGaugeText->x(), -fullWidth * r.fill / 2 - 15, 1e-3);
  }
}

TEST_F(HitLooks, ANormalNumberShowsTheGaugeForASecondAndACriticalOneDoesNot) {
  buildPool({102});
  const auto mon = car(102);
  ASSERT_TRUE(mon);
  // About 1167 ms pass first, so a gauge second begun at the spawn would be over before the
  // critical number is checked.
  frames(70);
  mon->onDamageNumber(40, false, true);
  frame();
  EXPECT_TRUE(mon->m_hpRedText->visible());
  EXPECT_FALSE(mon->m_imgEnemyHpGauge->visible());
  mon->onDamageNumber(40, false, false);
  frame();
  EXPECT_TRUE(mon->m_imgEnemyHpGauge->visible());
  EXPECT_TRUE(mon->m_imgEnemyHpGaugeEnd->visible());
  // A frame updates the car before it moves the clock, so the last update here sees the number 58
  // frames old, about 967 ms. Three more frames bring that to about 1017 ms, just past the second.
  frames(58);
  EXPECT_TRUE(mon->m_imgEnemyHpGauge->visible());
  frames(3);
  EXPECT_FALSE(mon->m_imgEnemyHpGauge->visible());
  EXPECT_FALSE(mon->m_hpText->visible());
}

TEST_F(HitLooks, TheBrokenLookComesOnlyBetween30And50PercentOfTheTableEnergy) {
  // Type 4 has an energy of 40 in the table, whatever HP its level gives it.
  buildPool({4});
  struct Row {
    int32_t hp;
    bool broken;
  };
  // The lower bound counts and the upper does not: 12 / 40 = 0.3 is broken, 20 / 40 = 0.5 is not.
  // At 11 the level stays 0, and HP above the table energy, such as 79, is intact too.
  const Row rows[] = {{11, false}, {12, true},  {19, true},  {20, false}, {23, false},
                      {24, false}, {35, false}, {36, false}, {79, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.hp);
    const auto mon = car(4);
    ASSERT_TRUE(mon);
    ASSERT_EQ(mon->_MAX_HP, 40);
    // A pooled car keeps its look stage from its last life; 70 % of the energy sets it intact.
    mon->setHP(28);
    ASSERT_EQ(mon->getDestroyLevel(), 0);
    mon->setHP(r.hp);
    EXPECT_EQ(mon->getDestroyLevel(), r.broken ? 1 : 0);
    EXPECT_EQ(mon->m_Bonnet_broken1->visible(), r.broken);
    EXPECT_EQ(mon->m_Bonnet_normal->visible(), !r.broken);
    EXPECT_EQ(mon->m_light_broken1->visible(), r.broken);
    mgr->delAllMonster();
  }
}

TEST_F(HitLooks, TheNumbersPopInFourStepsAndAFollowingPopContinuesTheSharedCount) {
  buildPool({102});
  const auto mon = car(102);
  ASSERT_TRUE(mon);
  struct Row {
    const char* name;
    bool critical;
    std::vector<float> scales;
    float rise;
  };
  // The count starts at 0 for the first pop and at 1 after it.
  const Row rows[] = {
      {"first normal pop", false, {1, 1.2F, 1.4F, 1}, 40},
      {"second normal pop", false, {1.2F, 1.4F, 1}, 30},
  };
  // The pet's part is taken out of the main number: 30 - 5 leaves 25, and the 5 gets its own text.
  LevelMgr::g_BulletMinPower = 5;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    mon->onDamageNumber(30, true, r.critical);
    EXPECT_EQ(mon->m_hpText->text(), "25") << "the pet's part stands apart";
    EXPECT_EQ(mon->m_alphaDamageText->text(), "5");
    EXPECT_TRUE(mon->m_damagePlusMark->visible());
    // Each update is one step and lifts the number 10 px from y -40. Four steps end at -80; the
    // second pop skips the first scale, has three steps and ends at -70.
    for (float s : r.scales) {
      mon->update(0);
      EXPECT_FLOAT_EQ(mon->m_hpText->scaleX(), s);
      EXPECT_FLOAT_EQ(mon->m_alphaDamageText->scaleX(), s);
    }
    EXPECT_FLOAT_EQ(mon->m_hpText->y(), -40 - r.rise);
    EXPECT_FLOAT_EQ(mon->m_damagePlusMark->y(), -40 - r.rise);
    mon->update(0);
    EXPECT_FLOAT_EQ(mon->m_hpText->y(), -40 - r.rise) << "the pop has ended";
  }
  // Without a pet's part only the number shows; a critical pop grows by 0.4 and rises 14 px a step.
  LevelMgr::g_BulletMinPower = 0;
  mon->onDamageNumber(30, true, true);
  EXPECT_EQ(mon->m_hpRedText->text(), "30");
  EXPECT_FALSE(mon->m_damagePlusMark->visible());
  // The critical scale starts from 1.15: one step adds 0.4, the next 0.8, and the last returns to
  // 1.15. It takes three steps, as the shared count is already past its start.
  for (float s : {1.55F, 1.95F, 1.15F}) {
    mon->update(0);
    EXPECT_FLOAT_EQ(mon->m_hpRedText->scaleX(), s);
  }
  EXPECT_FLOAT_EQ(mon->m_hpRedText->y(), -40 - 3 * 14);
}

TEST_F(HitLooks, TheAimMarkerFollowsItsLeadInAndNeverShowsOnceThePlayerIsDestroyed) {
  buildPool({1});
  const auto mon = car(1);
  ASSERT_TRUE(mon);
  mon->onAimPointVisible(true);
  EXPECT_TRUE(mon->getAimPointState());
  EXPECT_FALSE(mon->m_mvAimPoint->visible());
  EXPECT_TRUE(mon->m_mvAimPointReady->visible());
  // Marked again while it is the target: the lead-in is not restarted.
  advanceMs(50);
  // A restart would send the clip back from the frame it reached in those 50 ms.
  const int lead = mon->m_mvAimPointReady->currentFrame();
  mon->onAimPointVisible(true);
  EXPECT_EQ(mon->m_mvAimPointReady->currentFrame(), lead);
  for (int i = 0; i < 300 && mon->m_mvAimPointReady->visible(); ++i) advanceMs(kFrameMs);
  EXPECT_FALSE(mon->m_mvAimPointReady->visible());
  EXPECT_TRUE(mon->m_mvAimPoint->visible()) << "the marker takes over from its lead-in";
  mon->onAimPointVisible(false);
  EXPECT_FALSE(mon->m_mvAimPoint->visible());
  EXPECT_FALSE(mon->getAimPointState());

  LevelMgr::g_isDie = true;
  mon->onAimPointVisible(true);
  EXPECT_FALSE(mon->getAimPointState());
  EXPECT_FALSE(mon->m_mvAimPointReady->visible());
  // Two seconds leave time for a delayed hand-over from the lead-in, which must not happen here.
  for (int i = 0; i < 120; ++i) advanceMs(kFrameMs);
  EXPECT_FALSE(mon->m_mvAimPoint->visible());
}

TEST_F(HitLooks, AHitPushesOnlyUnderTheShotgunOrAnExplosionAndAtMostOncePer600Ms) {
  buildPool({1});
  const auto mon = car(1);
  ASSERT_TRUE(mon);
  struct Row {
    const char* name;
    int32_t gun;
    bool explosion;
    double waitMs;  // since the last push request
    bool pushes;
  };
  // The rows share one clock, so their order matters. The pellet at exactly 600 ms is refused and
  // does not restart the wait; the next, 17 ms later, is therefore 617 ms after the last push and
  // gets through.
  const Row rows[] = {
      {"a bullet of the normal gun", GunMgr::E_GUN_NORMAL, false, 700, false},
      {"a shotgun pellet", GunMgr::E_GUN_SHOT, false, 700, true},
      {"a shotgun pellet 600 ms later", GunMgr::E_GUN_SHOT, false, 600, false},
      {"a shotgun pellet 617 ms later", GunMgr::E_GUN_SHOT, false, 17, true},
      {"a chain explosion", GunMgr::E_GUN_NORMAL, true, 700, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    advanceMs(r.waitMs);
    LevelMgr::g_curGunNumber = r.gun;
    // No update runs between the rows to end a push, so the flag is cleared by hand to show this
    // hit alone.
    mon->m_CollisionMoveState = false;
    mon->onEffectCarShake(1, r.explosion);
    EXPECT_TRUE(mon->m_EffectCarShakeState) << "every hit shakes";
    EXPECT_EQ(mon->m_CollisionMoveState, r.pushes);
  }
}

TEST_F(HitLooks, APushStepsByATenthOfItsSizePerFrameCountAndANewOneStartsFromWhereItStands) {
  buildPool({1});
  const auto mon = car(1);
  ASSERT_TRUE(mon);
  LevelMgr::g_curGunNumber = GunMgr::E_GUN_SHOT;
  struct Row {
    int32_t dir;
    std::vector<int32_t> offsets;
  };
  // Update n adds 10 / n in the push's direction, and the sum is cut to whole pixels towards zero.
  // To the right, 15 + 3.33 gives 18; to the left, from 27, the third step is 12 - 3.33 = 8.67, so
  // 8. By the eleventh update the step is under a pixel and the car rests at 27 or -3.
  const Row rows[] = {{1, {10, 15, 18, 20, 22, 23, 24, 25, 26, 27, 27, 27}},
                      {-1, {17, 12, 8, 5, 3, 1, 0, -1, -2, -3, -3}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.dir);
    // This passes the 600 ms limit, so the second push is accepted while the first one's 27 px
    // still stand.
    advanceMs(700);
    mon->onEffectCarShake(r.dir);
    std::vector<int32_t> seen;
    for (size_t i = 0; i < r.offsets.size(); ++i) {
      mon->update(0);
      seen.push_back(mon->getCollMoveVal());
    }
    EXPECT_EQ(seen, r.offsets);
    EXPECT_FLOAT_EQ(mon->x(), 160 + r.offsets.back()) << "the car is drawn pushed";
  }
}

TEST_F(HitLooks, TheCarLeansThreeHundredthsOfADegreePerPixelOffCentre) {
  buildPool({1});
  const auto mon = car(1);
  ASSERT_TRUE(mon);
  // The coin and shake effects are cleared so that the rotation and x measured below come from the
  // lean alone.
  mon->m_EffectCarGetCoinState = false;
  mon->m_EffectCarGetCoinValue = 0;
  mon->m_EffectCarShakeState = false;
  mon->m_EffectCarShakeValue = 0;
  for (const double x : {260.0, 60.0, 160.0}) {
    SCOPED_TRACE(x);
    place(mon, x);
    mon->update(0);
    // At x 260, k is 100: both parts turn 3 degrees, the bonnet shifts 8 px and the light 10 px.
    // At 60 the signs turn round.
    const double k = x - 160;
    EXPECT_NEAR(mon->m_Bonnet_normal->rotation(), k * 0.03 * kDeg, 1e-6);
    EXPECT_NEAR(mon->m_light_normal->rotation(), k * 0.03 * kDeg, 1e-6);
    EXPECT_NEAR(mon->m_Bonnet_normal->x(), 0.08 * k, 1e-4);
    EXPECT_NEAR(mon->m_light_normal->x(), 0.1 * k, 1e-4);
  }
}

TEST_F(HitLooks, TheBodyBouncesUpAndBackInSixFrames) {
  buildPool({1});
  const auto mon = car(1);
  ASSERT_TRUE(mon);
  // Line the cycle up on its start.
  for (int i = 0; i < 12 && mon->ShakeTime != 6; ++i) mon->update(0);
  ASSERT_EQ(mon->ShakeTime, 6);
  // The heights are read once, before both cycles, so a bounce that failed to return fully would
  // show as drift in the second. Negative steps are upwards.
  const float body = mon->m_Bonnet_normal->y();
  const float light = mon->m_light_normal->y();
  const std::vector<float> bodySteps = {0, -1, -3, -1, 0, 0};
  const std::vector<float> lightSteps = {0, -2, -4, -2, 0, 0};
  for (int cycle = 0; cycle < 2; ++cycle) {
    for (size_t i = 0; i < bodySteps.size(); ++i) {
      SCOPED_TRACE(i);
      mon->update(0);
      EXPECT_FLOAT_EQ(mon->m_Bonnet_normal->y() - body, bodySteps[i]);
      EXPECT_FLOAT_EQ(mon->m_light_normal->y() - light, lightSteps[i]);
    }
  }
}

}  // namespace
}  // namespace fw
