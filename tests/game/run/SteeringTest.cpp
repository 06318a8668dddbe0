// Steering: how far a finger moves the car on each road, the road's bounds, the ice glide's decay
// and the stone road's shake, and the gates that hold a dead or auto-driven car.
#include <cmath>
#include <numbers>

#include "RunFixture.h"
#include "engine/display/Image.h"
#include "engine/sound/SoundSystem.h"

namespace fw {
namespace {

// Display rotations are in radians while the expected angles are written in degrees.
constexpr double kDeg = std::numbers::pi / 180.0;

// One finger movement with the conditions that scale, limit or block it. In the blocked rows
// expectStep is -99, the marker the test writes beforehand, meaning the value was left untouched.
struct SteerCase {
  const char* name;
  double startX;
  double finger;
  int32_t petSpeed;
  int32_t slowBomb;
  bool autoDrive;
  bool fingerDown;
  bool dead;
  double expectX;
  double expectStep;  // touchMoveDistGlobal afterwards
};

class Steering : public RunTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, FingerTravelMovesTheCarWithinTheRoad) {
  const SteerCase& k = GetParam();
  startRun();
  // The headlight layer is 124 wide: the car's centre stays within [62, 258].
  ASSERT_FLOAT_EQ(car().car_light_bright->width(), 124);
  // Comes after startRun, which puts the car back on the road's centre.
  hero->setX(static_cast<float>(k.startX));
  PatStatMgr::g_carSpeed = k.petSpeed;
  LevelMgr::g_slowMoveHero = k.slowBomb;
  LevelMgr::g_isAutoPlay = k.autoDrive;
  Assets::inGame->touchState = k.fingerDown;
  LevelMgr::g_isDie = k.dead;
  // Impossible values, so a step or position that was never written can be told from one written
  // as 0.
  Assets::touchMoveDistGlobal = -99;
  Assets::HeroX = -99;
  hero->updateMoveArea(k.finger);
  EXPECT_NEAR(hero->x(), k.expectX, 1e-4);
  EXPECT_NEAR(Assets::touchMoveDistGlobal, k.expectStep, 1e-4);
  // The position is published unless the car is dead.
  EXPECT_DOUBLE_EQ(Assets::HeroX, k.dead ? -99 : hero->x());
}

// The bounds come from half the headlight width: 320 - 62 = 258. From 250 a finger travel of 20
// would reach 270, so the car stops at 258 and the recorded step is the 8 px really moved, not the
// 20 asked for.
INSTANTIATE_TEST_SUITE_P(Cases, Steering,
                         ::testing::Values(SteerCase{"plain", 160, 10, 0, 0, false, false, false, 170, 10},
                                           SteerCase{"petSkill5", 160, 10, 5, 0, false, false, false, 165, 5},
                                           SteerCase{"greenBomb", 160, 10, 0, 1, false, false, false, 160 + 10.0 / 3,
                                                     10.0 / 3},
                                           SteerCase{"greenBombAndSkill5", 160, 8, 5, 1, false, false, false, 162, 2},
                                           SteerCase{"rightBound", 250, 20, 0, 0, false, false, false, 258, 8},
                                           SteerCase{"leftBound", 70, -20, 0, 0, false, false, false, 62, -8},
                                           SteerCase{"autoDriveNoFinger", 160, 10, 0, 0, true, false, false, 160, -99},
                                           SteerCase{"autoDriveFingerDown", 160, 10, 0, 0, true, true, false, 170, 10},
                                           SteerCase{"dead", 160, 10, 0, 0, false, false, true, 160, -99}),
                         [](const auto& info) { return std::string(info.param.name); });

// One frame on ice: the glide left over, the current swipe and the road's width setting, which
// scales the decay.
struct IceCase {
  const char* name;
  double glide;
  double curve;
  int32_t rightMax;
  double expectGlide;  // after one frame; the car moves by it
};

class IceGlide : public RunTest, public ::testing::WithParamInterface<IceCase> {};

TEST_P(IceGlide, GlideDecaysOneStepAFrameAndIsCutWhenItOpposesTheSwipe) {
  const IceCase& k = GetParam();
  startRun();
  // Ground 2 is the ice road. It is set after the start, with the car centred, so even a glide of
  // 20 stays well inside the bounds and no clamping blurs the result.
  LevelMgr::g_stageGroundType = 2;
  Assets::stageRightMax = k.rightMax;
  Assets::touchMoveDist = k.glide;
  const double before = hero->x();
  hero->move(k.curve);
  EXPECT_NEAR(Assets::touchMoveDist, k.expectGlide, 1e-9);
  EXPECT_NEAR(hero->x() - before, k.expectGlide, 1e-4);
}

// The decay is 0.025 a frame at a right maximum of 50 and 0.05 at 100. A glide of 0.01 is smaller
// than one step and ends at 0 without changing sign. A swipe of 0 is already enough to cut a glide
// to the right.
INSTANTIATE_TEST_SUITE_P(Cases, IceGlide,
                         ::testing::Values(IceCase{"withTheSwipe", 20, 10, 50, 19.975},
                                           IceCase{"withTheSwipeWideRoad", 20, 10, 100, 19.95},
                                           IceCase{"lastStepStopsAtZero", 0.01, 10, 50, 0},
                                           IceCase{"againstTheSwipeIsCut", 20, 0, 50, 0},
                                           IceCase{"leftGlideWithLeftSwipe", -20, -10, 50, -19.975}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, IceGlideAndStoneJitterDoNotMoveAnAutoDrivenCarWithoutAFinger) {
  startRun();
  LevelMgr::g_isAutoPlay = true;
  for (const int32_t ground : {1, 2}) {
    LevelMgr::g_stageGroundType = ground;
    Assets::touchMoveDist = 20;
    // Cleared so that reading 160 afterwards proves the position is still published although the
    // car is held.
    Assets::HeroX = 0;
    frames(12, 10);
    EXPECT_FLOAT_EQ(hero->x(), 160) << "ground " << ground;
    EXPECT_DOUBLE_EQ(Assets::HeroX, 160) << "ground " << ground;
  }
}

TEST_F(RunTest, StoneRoadJittersWithinItsStepAndLeavesItsShakeTiltBehind) {
  startRun();
  LevelMgr::g_stageGroundType = 1;
  // 11 / (50 / 10) = 2.2: each jitter is within +-1.1 px.
  double last = hero->x();
  bool moved = false;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    EXPECT_LE(std::abs(hero->x() - last), 1.1 + 1e-4);
    // A single jitter may be too small to see, so movement is collected over all sixty frames.
    moved = moved || hero->x() != last;
    last = hero->x();
  }
  EXPECT_TRUE(moved);
  // Back on a normal road the car keeps the shake's last angle (2 degrees) on top of the resting
  // coin-kick angle of a fresh car (1 degree).
  LevelMgr::g_stageGroundType = 0;
  frames(10);
  // The bonnet leans 0.06 degrees for each pixel the car is off centre. The jitter leaves the car
  // at an unpredictable x, so the lean is worked out from where it stopped. The front tyre below
  // gets neither lean nor shake, only the 1 degree of the coin kick.
  const double base = (hero->x() - 160) * 0.06;
  EXPECT_NEAR(car().car_bonnet_bright->rotation(), (base + 2 + 1) * kDeg, 1e-5);
  EXPECT_NEAR(car().mv_car_tire_bright->rotation(), 1 * kDeg, 1e-5);
}

TEST_F(RunTest, CollisionShakeRunsThirtyFramesAndRestsOnItsLastAngle) {
  startRun();
  hero->onEffectCarShake();
  frames(1);
  // The car is centred and has no lean, so the angle is the shake's first step of -5 plus the
  // resting kick of 1.
  EXPECT_NEAR(car().car_in_bright->rotation(), (-5 + 1) * kDeg, 1e-5);
  frames(29);
  EXPECT_NEAR(car().car_in_bright->rotation(), (-1 + 1) * kDeg, 1e-5);
  // Five frames past the end change nothing: the last angle stays until initCarShake clears it,
  // leaving the kick alone.
  frames(5);
  EXPECT_NEAR(car().car_in_bright->rotation(), (-1 + 1) * kDeg, 1e-5);
  hero->initCarShake();
  frames(1);
  EXPECT_NEAR(car().car_in_bright->rotation(), 1 * kDeg, 1e-5);
}

TEST_F(RunTest, CoinKickRestsTwoDegreesTowardTheTyreThatTookTheCoin) {
  for (const bool left : {true, false}) {
    // A fresh run for each side, so the first kick's resting angle does not carry over into the
    // second.
    startRun();
    hero->onEffectSpark(left, true, false);
    frames(20);
    EXPECT_NEAR(car().mv_car_tire_bright->rotation(), (left ? 2 : -2) * kDeg, 1e-5) << left;
  }
}

TEST_F(RunTest, LeanEndsAtOnceWhenTheSkidIsOnTheOtherSide) {
  startRun();
  // Puts the skid on the right first, because the lean is checked against the side the skid is on.
  hero->onCurveEffect(3, true);
  hero->onMoveCurve(true);
  frames(1);
  // The lean starts at 12 and loses a degree a frame: 11 after the first, 0 after the twelfth,
  // each on top of the resting 1.
  EXPECT_NEAR(car().mv_car_tire_bright->rotation(), (1 + 11) * kDeg, 1e-5);
  frames(11);
  EXPECT_NEAR(car().mv_car_tire_bright->rotation(), 1 * kDeg, 1e-5);
  hero->onMoveCurve(false);  // -12 while the skid is on the right: over in one frame
  frames(1);
  EXPECT_NEAR(car().mv_car_tire_bright->rotation(), 1 * kDeg, 1e-5);
}

// The expected sideways shift of each layer group. The bumper is held to the headlight's value,
// and the taxi sign and wide tyres to the driver's.
struct ParallaxCase {
  const char* name;
  float x;
  bool booster;
  double curve;
  float light, bonnet, frontTyre, driver;
};

class Parallax : public RunTest, public ::testing::WithParamInterface<ParallaxCase> {};

TEST_P(Parallax, EachLayerShiftsByItsShareOfTheCarsOffset) {
  const ParallaxCase& k = GetParam();
  startRun();
  // Position and booster come before move, which is where the shifts are worked out.
  hero->setX(k.x);
  hero->onBooster(k.booster);
  hero->move(k.curve);
  EXPECT_NEAR(car().car_light_bright->x(), k.light, 1e-4);
  EXPECT_NEAR(car().car_Bumper->x(), k.light, 1e-4);
  EXPECT_NEAR(car().car_bonnet_bright->x(), k.bonnet, 1e-4);
  EXPECT_NEAR(car().mv_car_tire_bright->x(), k.frontTyre, 1e-4);
  EXPECT_NEAR(car().car_char_bright->x(), k.driver, 1e-4);
  EXPECT_NEAR(car().car_taxi_bright->x(), k.driver, 1e-4);
  EXPECT_NEAR(car().mv_car_tire_Big->x(), k.driver, 1e-4);
}

// At 100 px right of centre the shares are 0.18 for the headlight, 0.15 for bonnet and front tyre
// and 0.06 for the driver. The booster reverses their sign. A swipe of 10 on a centred car shifts
// only headlight and bonnet, against the swipe.
INSTANTIATE_TEST_SUITE_P(Cases, Parallax,
                         ::testing::Values(ParallaxCase{"centre", 160, false, 0, 0, 0, 0, 0},
                                           ParallaxCase{"right", 260, false, 0, 18, 15, 15, 6},
                                           ParallaxCase{"rightBooster", 260, true, 0, -18, -15, -15, -6},
                                           ParallaxCase{"swipe", 160, false, 10, -1.8f, -1.5f, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunTest, SkidMarksStartOnlyWhenStrongerOrOnTheOtherSide) {
  startRun();
  EXPECT_FALSE(hero->onCurveEffect(0, false));  // nothing showing, power 0 on the last side
  EXPECT_TRUE(hero->onCurveEffect(3, true));
  EXPECT_FALSE(hero->onCurveEffect(2, true));
  // The refused weaker call must leave the running marks at power 3.
  EXPECT_EQ(hero->getCurveFrame(), 3);
  EXPECT_TRUE(hero->onCurveEffect(2, false));
  EXPECT_EQ(hero->getCurveFrame(), 2);
  EXPECT_FALSE(hero->getCurveSide());
  EXPECT_TRUE(hero->onCurveEffect(10, false));  // clamped to 4
  EXPECT_EQ(hero->getCurveFrame(), 4);
  // About 100 ms a power step: gone within half a second.
  frames(40);
  // Forty frames are about 667 ms, enough for a full power of 4 to run out.
  EXPECT_FALSE(hero->getStartCurveState());
  for (const auto& img : hero->vec_Curve_Effect) EXPECT_FALSE(img->visible());
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// A steady drift for a number of frames, and how many times the steering sound must start.
struct HandleCase {
  const char* name;
  double drift;  // px a frame, from the road's centre
  int frames;
  size_t plays;
};

class HandleSound : public RunTest, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(HandleSound, SteadySteeringSoundsOncePerThirtySixWholePixels) {
  const HandleCase& k = GetParam();
  // Sound is switched on and loaded before the run, since a play is detected by a new active
  // channel.
  Assets::mute = false;
  Assets::prepareInGameSounds();
  ASSERT_NE(Assets::getSound("Handle"), nullptr);
  startRun();
  frames(1);
  // Counted after one frame of the run, so channels already playing are left out of the result.
  const size_t before = engine::SoundSystem::instance().activeChannels();
  for (int i = 0; i < k.frames; ++i) {
    // Steering comes before the frame, so each frame sees one step of drift.
    hero->updateMoveArea(k.drift);
    frames(1);
  }
  EXPECT_EQ(engine::SoundSystem::instance().activeChannels() - before, k.plays);
  Assets::releaseInGameSounds2();
}

// A step of 1.5 counts as 1 whole pixel, so 35 frames stay silent, the 36th sounds, and 64 are
// still short of a second 36. Those 64 frames carry the car 96 px, to 256, just inside the bound
// of 258 that would stop the drift. A step of exactly 1 never sounds, and leftward steps count
// like rightward ones.
INSTANTIATE_TEST_SUITE_P(Cases, HandleSound,
                         ::testing::Values(HandleCase{"oneAndAHalf35", 1.5, 35, 0},
                                           HandleCase{"oneAndAHalf36", 1.5, 36, 1},
                                           HandleCase{"oneAndAHalf64", 1.5, 64, 1},
                                           HandleCase{"onePixelNever", 1, 90, 0}, HandleCase{"leftwards", -1.5, 36, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fw
