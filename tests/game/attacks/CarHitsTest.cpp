// Hits on the player's car: the intake throttle per kind, the absorber chain per source, the
// 11-frame damage window, the continue offer and death with their fade timing.
#include <gtest/gtest.h>

#include "AssetResource/RegistryAtlas.h"
#include "game/attacks/CarHitFixture.h"
#include "screens/InGame/InGame.h"

namespace fw {

namespace {

enum class Kind { Bullet, Grenade, Missile };

void raise(Kind k) {
  switch (k) {
    case Kind::Bullet:
      LevelMgr::m_CollState = true;
      LevelMgr::m_BulletCollPower = 10;
      break;
    case Kind::Grenade:
      LevelMgr::m_GranadeCollState = true;
      LevelMgr::m_MonGranadePower = 10;
      break;
    case Kind::Missile:
      LevelMgr::m_MissileBombState = true;
      break;
  }
}

bool pending(Kind k) {
  switch (k) {
    case Kind::Bullet:
      return LevelMgr::m_CollState;
    case Kind::Grenade:
      return LevelMgr::m_GranadeCollState;
    case Kind::Missile:
      return LevelMgr::m_MissileBombState;
  }
  return false;
}

}  // namespace

// A hit that comes soon after the last intake of its kind waits, pending, and is taken on the first
// frame after the throttle has passed: 1000 ms for bullets and grenades, 100 ms for missile reactions.
TEST_F(CarHitTest, EachKindOfHitIsTakenAtMostOncePerItsThrottle) {
  struct Row {
    const char* name;
    Kind kind;
    int32_t throttle;
    int32_t again;  // ms after the first intake
  } rows[] = {{"bullet", Kind::Bullet, 1000, 300},
              {"grenade", Kind::Grenade, 1000, 300},
              {"missile reaction", Kind::Missile, 100, 30}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    engine::Clock::instance().advance(3000);
    raise(r.kind);
    frame();
    ASSERT_FALSE(pending(r.kind));
    const int32_t first = now() - static_cast<int32_t>(kFrameMs);
    while (now() - first < r.again) frame();
    raise(r.kind);
    int32_t takenAt = -1;
    for (int i = 0; i < 200 && takenAt < 0; ++i) {
      const int32_t t = now();
      frame();
      if (!pending(r.kind)) takenAt = t;
    }
    EXPECT_GT(takenAt - first, r.throttle);
    EXPECT_LE(takenAt - first, r.throttle + 17);
  }
}

// setDamage lets one damaging hit through per 11 frames.
TEST_F(CarHitTest, TheDamageWindowLetsOneHitThroughInElevenFrames) {
  struct Row {
    int gap;
    int hpAfter;
  } rows[] = {{5, 40}, {10, 40}, {11, 30}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.gap);
    startRun();
    LevelMgr::_nKillCombo = 4;
    hero->setDamage(10);
    EXPECT_EQ(hero->getHP(), 40);
    EXPECT_EQ(LevelMgr::_nKillCombo, 0);
    LevelMgr::_nKillCombo = 4;
    frames(r.gap);
    hero->setDamage(10);
    EXPECT_EQ(hero->getHP(), r.hpAfter);
    EXPECT_EQ(LevelMgr::_nKillCombo, r.hpAfter == 40 ? 4 : 0);
  }
}

TEST_F(CarHitTest, DuringTheTutorialHitsBreakTheLookButNeverLowerHp) {
  LevelMgr::m_tutorialClearState = 0;
  raise(Kind::Bullet);
  LevelMgr::m_BulletCollPower = 30;
  frame();
  EXPECT_TRUE(broken());
  EXPECT_EQ(hero->getHP(), 50);
}

// Bumper, then invincibility (the super-booster streak for bullets, the golden aura otherwise),
// then the shields, then damage; per source.
TEST_F(CarHitTest, EveryHitPassesBumperInvincibilityShieldsThenDamage) {
  enum class Source { Bullet, Grenade, Missile };
  struct Row {
    const char* name;
    Source source;
    bool bumper, aura, superBooster;
    int32_t shields;
    int32_t hp, shieldsAfter;
    bool bumperAfter, brokenAfter;
  } rows[] = {
      {"bullet on the bumper", Source::Bullet, true, false, false, 2, 50, 2, false, false},
      {"grenade on the bumper", Source::Grenade, true, false, false, 0, 50, 0, false, false},
      {"missile on the bumper", Source::Missile, true, false, false, 0, 50, 0, false, false},
      {"bullet in the super booster", Source::Bullet, false, false, true, 0, 50, 0, false, false},
      // The golden aura alone does not stop a bullet: the look breaks, setDamage refuses the HP.
      {"bullet under the aura", Source::Bullet, false, true, false, 0, 50, 0, false, true},
      {"bullet under the aura with a shield", Source::Bullet, false, true, false, 2, 50, 1, false, false},
      {"grenade under the aura", Source::Grenade, false, true, false, 0, 50, 0, false, false},
      {"missile under the aura", Source::Missile, false, true, false, 1, 50, 1, false, false},
      {"grenade on two shields", Source::Grenade, false, false, false, 2, 50, 1, false, false},
      {"grenade on the last shield", Source::Grenade, false, false, false, 1, 50, 0, false, true},
      {"missile on two shields", Source::Missile, false, false, false, 2, 50, 1, false, true},
      {"bullet unshielded", Source::Bullet, false, false, false, 0, 40, 0, false, true},
      {"grenade unshielded", Source::Grenade, false, false, false, 0, 40, 0, false, true},
      {"missile unshielded", Source::Missile, false, false, false, 0, 0, 0, false, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    LevelMgr::g_isLiveChance = true;
    startRun();
    engine::Clock::instance().advance(2000);
    car().car_Bumper->setVisible(r.bumper);
    hero->mvGoldSuperEffect->setVisible(r.aura);
    Assets::inGame->effect_Booster3 =
        std::make_shared<engine::MovieClip>(Assets::getAtlasEffectSpark()->getTextures("연기1-"), 30.f);
    Assets::inGame->effect_Booster3->setVisible(r.superBooster);
    CarMgr::g_protectCnt = r.shields;
    if (r.source == Source::Missile) {
      hero->onMissileBlastHit(500);
    } else {
      raise(r.source == Source::Bullet ? Kind::Bullet : Kind::Grenade);
      frame();
    }
    EXPECT_EQ(hero->getHP(), r.hp);
    EXPECT_EQ(CarMgr::g_protectCnt, r.shieldsAfter);
    EXPECT_EQ(car().car_Bumper->visible(), r.bumperAfter);
    EXPECT_EQ(broken(), r.brokenAfter);
    Assets::inGame->effect_Booster3.reset();
  }
}

TEST_F(CarHitTest, AGrenadeHitWithTheCounterSkillGivesAGrenade) {
  LevelMgr::g_counterGranadeAttackState = 1;
  LevelMgr::setGranadeCnt(2);
  raise(Kind::Grenade);
  frame();
  EXPECT_EQ(hero->getHP(), 40);
  EXPECT_EQ(LevelMgr::g_GranadeCnt, 3);
}

// First HP 0 of a run with the tutorial cleared: the run freezes for the continue offer, the car lives.
TEST_F(CarHitTest, TheFirstHpZeroOfARunFreezesItForTheContinueOffer) {
  hero->setDamage(60);
  EXPECT_EQ(hero->getHP(), 0);
  EXPECT_TRUE(Assets::getPauseState());
  EXPECT_TRUE(LevelMgr::g_isLiveChance);
  EXPECT_FALSE(LevelMgr::g_isDie);
  Assets::setPauseState(false);
}

TEST_F(CarHitTest, HpZeroInTheTunnelLookTriggersNothing) {
  hero->onTurnelIn(true);
  hero->setHP(0);
  EXPECT_FALSE(Assets::getPauseState());
  EXPECT_FALSE(LevelMgr::g_isLiveChance);
  EXPECT_FALSE(LevelMgr::g_isDie);
}

// The die scene slows the road from 30 frames a second to 0, one step each frame more than 100 ms
// after the last; the first death since start-up asks for the white fade 0.5 s after the road stops,
// every later death at once.
TEST_F(CarHitTest, DeathAsksForTheWhiteFadeAfterTheDieSceneOnlyTheFirstTime) {
  struct Row {
    const char* name;
    bool passedBefore;
  } rows[] = {{"first death", false}, {"later death", true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    startRun();
    LevelMgr::g_isLiveChance = true;  // the offer of this run is used
    LevelMgr::m_turnelWhiteOverlap = false;
    LevelMgr::g_isEnergyZero = false;
    LevelMgr::g_gameoverScenePassState = r.passedBefore;
    const int32_t death = now();
    hero->setDamage(50);
    ASSERT_TRUE(LevelMgr::g_isDie);
    EXPECT_EQ(hero->getDestroyLevel(), 2);
    EXPECT_TRUE(LevelMgr::g_gameoverScenePassState);
    EXPECT_EQ(LevelMgr::m_turnelWhiteOverlap, r.passedBefore);
    EXPECT_EQ(LevelMgr::g_groundfps, 30);
    // The freeze of the death lifts 0.4 s later.
    EXPECT_TRUE(Assets::getPauseState());
    ASSERT_GE(framesUntil([] { return LevelMgr::g_isEnergyZero; }), 0);
    EXPECT_FALSE(Assets::getPauseState());
    const int32_t roadStopped = now();
    // 30 steps, each on the 7th frame (more than 100 ms) after the last.
    EXPECT_NEAR(roadStopped - death, 30 * 7 * kFrameMs, 2 * kFrameMs);
    EXPECT_EQ(LevelMgr::g_groundfps, 0);
    if (!r.passedBefore) {
      EXPECT_FALSE(LevelMgr::m_turnelWhiteOverlap);
      ASSERT_GE(framesUntil([] { return LevelMgr::m_turnelWhiteOverlap; }), 0);
      EXPECT_NEAR(now() - roadStopped, 500, kFrameMs + 1);
    }
    frames(120);
    Assets::setPauseState(false);
  }
}

}  // namespace fw
