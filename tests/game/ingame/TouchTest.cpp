// Touch steering: vertical swipe steps, the steering step by road kind, finger takeover, and the skid
// table with its sound.
#include <gtest/gtest.h>

#include <vector>

#include "PlayScreenFixture.h"
#include "engine/sound/SoundChannel.h"

namespace fwtest {
namespace {

using engine::TouchPhase;
using fw::Assets;
using fw::LevelMgr;

// One touch event of a scripted gesture: its phase and the position where it happens.
struct Step {
  TouchPhase phase;
  float x, y;
};

// Each gesture is played in full through finger() before any flag is read, so a row describes only
// the state after its last touch. touchUpEnd and touchDownEnd hold a delivered swipe, while
// touchDown holds one still waiting for a lift.
TEST_F(PlayScreenTest, SwipeStepsAreJudgedPerMoveStepAndDeliveredAtTheLift) {
  struct Row {
    const char* name;
    std::vector<Step> gesture;
    bool upEnd, downEnd, downPending;
  };
  const TouchPhase D = TouchPhase::Began, M = TouchPhase::Moved, U = TouchPhase::Ended;
  // The step limit lies between 13 and 14 pixels and applies to each move alone: the slow drag
  // covers 30 pixels in total, but its steps of 10 never reach it. The last row repeats the row
  // before it and adds a second touch, whose 5 pixels are sideways, so its lift delivers the
  // waiting down swipe and the earlier touchUpEnd is gone.
  const Row rows[] = {
      {"up step of 14", {{D, 160, 300}, {M, 160, 286}, {U, 160, 286}}, true, false, false},
      {"13 pixels is no step", {{D, 160, 300}, {M, 160, 287}, {U, 160, 287}}, false, false, false},
      {"down step of 14", {{D, 160, 300}, {M, 160, 314}, {U, 160, 314}}, false, true, false},
      {"a slow drag of many small steps is no swipe",
       {{D, 160, 300}, {M, 160, 290}, {M, 160, 280}, {M, 160, 270}, {U, 160, 270}},
       false,
       false,
       false},
      {"down, then up as the last step: the up swipe wins and the down waits",
       {{D, 160, 300}, {M, 160, 314}, {M, 160, 300}, {U, 160, 300}},
       true,
       false,
       true},
      {"the waiting down swipe comes at the next lift without an up step",
       {{D, 160, 300}, {M, 160, 314}, {M, 160, 300}, {U, 160, 300}, {D, 160, 300}, {M, 165, 300}, {U, 165, 300}},
       false,
       true,
       false},
  };
  fw::InGame& screen = running();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The rows share one screen. Without this reset the down swipe left waiting by one row would
    // leak into the next.
    screen.touchUp = screen.touchDown = screen.touchUpEnd = screen.touchDownEnd = false;
    for (const Step& s : r.gesture) finger(s.phase, s.x, s.y);
    EXPECT_EQ(screen.touchUpEnd, r.upEnd);
    EXPECT_EQ(screen.touchDownEnd, r.downEnd);
    EXPECT_EQ(screen.touchDown, r.downPending);
    EXPECT_FALSE(screen.touchUp);
    EXPECT_FALSE(screen.touchState);
  }
}

TEST_F(PlayScreenTest, SteeringStepMovesTheCarOnAsphaltAndStoneAndSeedsTheGlideOnIce) {
  struct Row {
    const char* name;
    int ground;
    bool bigTire;
    double glide;
    bool carMoves;
  };
  // The first step is 200 to 180, or -20. The glide seed is twice that, -40, on every ground here,
  // and one and a half times, -30, with big tyres.
  const Row rows[] = {
      {"asphalt", 0, false, -40, true},
      {"stone", 1, false, -40, true},
      {"ice: no move under the finger", 2, false, -40, false},
      {"big tyres seed a smaller glide", 0, true, -30, true},
  };
  fw::InGame& screen = running();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LevelMgr::g_stageGroundType = r.ground;
    LevelMgr::g_isBigTire = r.bigTire;
    // Earlier rows move the car, so each starts again from 160 for the comparison below to show
    // this row's movement alone.
    hero().setX(160);
    finger(TouchPhase::Began, 200, 300);
    finger(TouchPhase::Moved, 180, 300);
    EXPECT_TRUE(screen.touchState);
    EXPECT_EQ(screen.touchX_moveDistance, -20);
    EXPECT_EQ(Assets::touchMoveDist, r.glide);
    EXPECT_EQ(Assets::touchMoveDist_C4Bomb, -20);
    EXPECT_EQ(hero().x() < 160, r.carMoves);
    // The next step replaces the glide seed instead of adding to it.
    finger(TouchPhase::Moved, 175, 300);
    // 180 to 175 is a step of -5, a quarter of the first, so the seed becomes -10, or -7.5 with
    // big tyres. Adding would give -50 or -37.5.
    EXPECT_EQ(Assets::touchMoveDist, r.glide / 4);
    finger(TouchPhase::Ended, 175, 300);
    // The distance of the last step stays for the car's next updates.
    EXPECT_EQ(screen.touchX_moveDistance, -5);
  }
}

TEST_F(PlayScreenTest, ASecondFingerTakesTheGestureOverAndPausedTouchesAreLost) {
  fw::InGame& screen = running();
  finger(TouchPhase::Began, 160, 300, 0);
  finger(TouchPhase::Began, 200, 300, 1);
  finger(TouchPhase::Moved, 100, 300, 0);
  // A touch that has only begun leaves touchState false, and the first finger's move no longer
  // counts once the second is down.
  EXPECT_FALSE(screen.touchState);
  finger(TouchPhase::Moved, 210, 300, 1);
  EXPECT_TRUE(screen.touchState);
  // Measured from the second finger's own start, 210 - 200, not from where the first finger
  // stands.
  EXPECT_EQ(screen.touchX_moveDistance, 10);
  finger(TouchPhase::Ended, 100, 300, 0);
  EXPECT_TRUE(screen.touchState);
  finger(TouchPhase::Ended, 210, 300, 1);
  EXPECT_FALSE(screen.touchState);

  // A finger lifted during the pause leaves the gesture running until the next one ends.
  finger(TouchPhase::Began, 160, 300);
  // The move is needed to set touchState; only then does its staying true show that the paused
  // lift was lost.
  finger(TouchPhase::Moved, 170, 300);
  Assets::setPauseState(true);
  finger(TouchPhase::Ended, 170, 300);
  EXPECT_TRUE(screen.touchState);
  Assets::setPauseState(false);
}

TEST(SkidTable, PowerSideVolumeAndLeanFollowTheCarsMovement) {
  struct Row {
    double d;
    int power;
    bool right;
    double volume;
    bool lean;
    bool still;
  };
  // The rows sit on both sides of each limit. Power rises strictly above 10, 12, 15 and 30, so 15
  // still gives 2 and 15.5 gives 3. Lean starts above 15, still covers -1 to 1, and negative
  // values mirror the positive ones.
  const Row rows[] = {
      {31, 4, true, 1, true, false},       {30, 3, true, 0.8, true, false},      {15.5, 3, true, 0.8, true, false},
      {15, 2, true, 0.7, false, false},    {12.5, 2, true, 0.7, false, false},   {12, 1, true, 0.6, false, false},
      {10.5, 1, true, 0.6, false, false},  {10, 0, true, 0, false, false},       {1.5, 0, true, 0, false, false},
      {1, 0, true, 0, false, true},        {0, 0, false, 0, false, true},        {-1, 0, false, 0, false, true},
      {-1.5, 0, false, 0, false, false},   {-10, 0, false, 0, false, false},     {-10.5, 1, false, 0.6, false, false},
      {-12, 1, false, 0.6, false, false},  {-12.5, 2, false, 0.7, false, false}, {-15, 2, false, 0.7, false, false},
      {-15.5, 3, false, 0.8, true, false}, {-30, 3, false, 0.8, true, false},    {-30.5, 4, false, 1, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.d);
    const auto s = fw::InGame::curveStepFor(r.d);
    EXPECT_EQ(s.power, r.power);
    // Without a skid, side and volume are not compared, so those columns carry no expectation in
    // the power 0 rows.
    if (r.power > 0) {
      EXPECT_EQ(s.side, r.right);
      EXPECT_DOUBLE_EQ(s.volume, r.volume);
    }
    EXPECT_EQ(s.lean, r.lean);
    EXPECT_EQ(s.still, r.still);
  }
}

TEST_F(PlayScreenTest, SkidSoundRestartsOnlyForAStrongerSkidOrTheOtherSide) {
  fw::InGame& screen = running();
  ASSERT_TRUE(Assets::soundCH && screen.soundCurve);
  screen.updateCurveEff(0.5);
  EXPECT_EQ(Assets::soundCH->soundTransform().volume, 0.5);

  screen.updateCurveEff(11);
  // Keeps hold of the current channel, so it can still be examined after the screen has replaced
  // it.
  const auto first = screen.soundCurve;
  EXPECT_TRUE(first->playing());
  EXPECT_DOUBLE_EQ(first->soundTransform().volume, 0.6);
  EXPECT_EQ(first->startMs(), 300);
  // 11 and 11.5 both give power 1 on the same side, so the running sound is kept.
  screen.updateCurveEff(11.5);
  EXPECT_EQ(screen.soundCurve, first);
  // 20 gives power 3, stronger than 1: the old channel stops and a new one starts at volume 0.8.
  screen.updateCurveEff(20);
  EXPECT_NE(screen.soundCurve, first);
  EXPECT_FALSE(first->playing());
  EXPECT_DOUBLE_EQ(screen.soundCurve->soundTransform().volume, 0.8);
  const auto second = screen.soundCurve;
  // -11 is only power 1, weaker than the current 3, so the change of side alone causes this
  // restart.
  screen.updateCurveEff(-11);
  EXPECT_NE(screen.soundCurve, second);
  EXPECT_DOUBLE_EQ(screen.soundCurve->soundTransform().volume, 0.6);
}

}  // namespace
}  // namespace fwtest
