// Jumps and mini jumps: how long each runs, how deep each layer goes and that they end where they began.
#include <vector>

#include "RunFixture.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"

namespace fw {
namespace {

struct LayerYs {
  float light, frontTyre, bonnet, driver, backTyre, interior, taxi, bumper, flash;
};

LayerYs ys(const Car1& c) {
  return {c.car_light_bright->y(),         c.mv_car_tire_bright->y(), c.car_bonnet_bright->y(), c.car_char_bright->y(),
          c.mv_car_tire_bright_back->y(),  c.car_in_bright->y(),      c.car_taxi_bright->y(),   c.car_Bumper->y(),
          c.mv_car_bonnet_flash_light->y()};
}

struct JumpCase {
  const char* name;
  bool mini;
  int frames;      // frames after the start
  bool running;    // still running then
  LayerYs offset;  // each layer's offset from the same frames without a jump
};

class Jumps : public RunTest, public ::testing::WithParamInterface<JumpCase> {
 protected:
  // The same number of frames of a fresh car with and without the jump, so the idle bounce cancels.
  LayerYs offsetAfter(bool mini, int n, bool& running) {
    startRun();
    frames(n);
    const LayerYs still = ys(car());
    startRun();
    if (mini)
      hero->onMiniJump();
    else
      hero->onJump(false);
    frames(n);
    running = mini ? hero->getMiniJumpState() : hero->getJumpState();
    const LayerYs now = ys(car());
    return {now.light - still.light,   now.frontTyre - still.frontTyre, now.bonnet - still.bonnet,
            now.driver - still.driver, now.backTyre - still.backTyre,   now.interior - still.interior,
            now.taxi - still.taxi,     now.bumper - still.bumper,       now.flash - still.flash};
  }
};

TEST_P(Jumps, LayersFollowTheirTablesAndComeBackWhenTheJumpEnds) {
  const JumpCase& k = GetParam();
  bool running = false;
  const LayerYs d = offsetAfter(k.mini, k.frames, running);
  EXPECT_EQ(running, k.running);
  EXPECT_FLOAT_EQ(d.light, k.offset.light);
  EXPECT_FLOAT_EQ(d.frontTyre, k.offset.frontTyre);
  EXPECT_FLOAT_EQ(d.bonnet, k.offset.bonnet);
  EXPECT_FLOAT_EQ(d.driver, k.offset.driver);
  EXPECT_FLOAT_EQ(d.backTyre, k.offset.backTyre);
  EXPECT_FLOAT_EQ(d.interior, k.offset.interior);
  EXPECT_FLOAT_EQ(d.taxi, k.offset.taxi);
  // The bumper rides the interior, the flash light the headlight.
  EXPECT_FLOAT_EQ(car().car_Bumper->y(), car().car_in_bright->y());
  EXPECT_FLOAT_EQ(car().mv_car_bonnet_flash_light->y(), car().car_light_bright->y());
}

INSTANTIATE_TEST_SUITE_P(Cases, Jumps,
                         ::testing::Values(
                             // The headlight is deepest (15 px up) after five frames; each layer follows its own delay.
                             JumpCase{"jumpDeepest", false, 5, true, {-15, -14, -14, -12, -9, -9, -5, 0, 0}},
                             JumpCase{"jumpLastStep", false, 30, true, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
                             JumpCase{"jumpOver", false, 31, false, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
                             JumpCase{"miniDeepestBackTyre", true, 5, true, {0, -2, -2, -4, -10, -9, -10, 0, 0}},
                             JumpCase{"miniLastStep", true, 24, true, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
                             JumpCase{"miniOver", true, 25, false, {0, 0, 0, 0, 0, 0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, AJumpDuringAJumpKeepsItsFrame) {
  startRun();
  hero->onJump(false);
  frames(20);
  hero->onJump();
  hero->onMiniJump();
  hero->onMiniJump();
  frames(10);
  EXPECT_TRUE(hero->getJumpState());
  frames(1);
  EXPECT_FALSE(hero->getJumpState());
  EXPECT_TRUE(hero->getMiniJumpState());
}

TEST_F(RunTest, BoosterFlipsTheParallaxAndShowsTheFlame) {
  startRun();
  hero->onBooster(true);
  EXPECT_TRUE(hero->getBoosterState());
  EXPECT_EQ(hero->getMoveDir(), -1);
  EXPECT_TRUE(hero->m_mvBoosterFireEffect->visible());
  // The super booster's end puts the body back but leaves the direction to onBooster(false).
  hero->initCarShake();
  EXPECT_FALSE(hero->getBoosterState());
  EXPECT_EQ(hero->getMoveDir(), -1);
  hero->onBooster(false);
  EXPECT_EQ(hero->getMoveDir(), 1);
  EXPECT_FALSE(hero->m_mvBoosterFireEffect->visible());
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

struct BounceCase {
  const char* name;
  bool superBooster;
  bool dead;
  int32_t roadFps;
  std::vector<float> light;   // headlight y after each frame
  std::vector<float> bonnet;  // bonnet y after each frame
};

class Bounce : public RunTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(Bounce, TheBodyBouncesInItsCycleAndTheRidersFollowTheHeadlight) {
  const BounceCase& k = GetParam();
  startRun();
  if (k.superBooster) {
    Assets::inGame->effect_Booster3 =
        std::make_shared<engine::MovieClip>(std::vector{engine::Texture::fromPixels(1, 1, {})}, 30.f);
  }
  LevelMgr::g_isDie = k.dead;
  LevelMgr::g_groundfps = k.roadFps;
  const float light0 = car().car_light_bright->y(), bonnet0 = car().car_bonnet_bright->y();
  const float gauge0 = hero->hpGuage[0]->y();
  for (size_t i = 0; i < k.light.size(); ++i) {
    frames(1);
    EXPECT_FLOAT_EQ(car().car_light_bright->y() - light0, k.light[i]) << "frame " << i + 1;
    EXPECT_FLOAT_EQ(car().car_bonnet_bright->y() - bonnet0, k.bonnet[i]) << "frame " << i + 1;
    EXPECT_FLOAT_EQ(hero->hpGuage[0]->y() - gauge0, k.light[i]) << "frame " << i + 1;
  }
  // Both boosters' streaks light the bonnet's flash light; the super booster also leaves skid marks.
  EXPECT_EQ(car().mv_car_bonnet_flash_light->visible(), k.superBooster);
  EXPECT_EQ(hero->getStartCurveState(), k.superBooster);
  LevelMgr::g_groundfps = 30;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Bounce,
    ::testing::Values(BounceCase{"alive", false, false, 30, {0, -2, -4, -2, 0, 0, 0, -2}, {0, -1, -3, -1, 0, 0, 0, -1}},
                      BounceCase{"superBooster", true, false, 30, {0, -3, -3, 0, 0, -3}, {0, -3, -3, 0, 0, -3}},
                      // A dead car starts each bounce only when its interval (10 ms at 30 road frames a
                      // second) has passed since the last start.
                      BounceCase{
                          "deadFastRoad", false, true, 30, {0, 0, -2, -4, -2, 0, 0, 0}, {0, 0, -1, -3, -1, 0, 0, 0}},
                      BounceCase{"deadStoppedRoad", false, true, 0, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw
