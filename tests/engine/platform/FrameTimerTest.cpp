// The window loop's fixed step: 60 steps a second on any display, one per vsync at 60 Hz even
// with jittery wake-ups, a bounded catch-up after a stall.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/platform/FrameTimer.h"

namespace engine {
namespace {

// Steps due on each of `ticks` loop turns `intervalMs` apart, each turn late by jitter[i % n].
std::vector<int> run(double intervalMs, int ticks, std::vector<double> jitter = {0}) {
  FrameTimer timer;
  std::vector<int> steps;
  timer.due(1000);  // the first turn starts the clock
  for (int i = 1; i <= ticks; ++i) steps.push_back(timer.due(1000 + i * intervalMs + jitter[i % jitter.size()]));
  return steps;
}

int total(const std::vector<int>& v) {
  int n = 0;
  for (int s : v) n += s;
  return n;
}

TEST(FrameTimer, SixtyStepsASecondAtAnyRefreshRate) {
  struct Case {
    const char* name;
    double hz;
    std::vector<double> jitter;
    int maxPerTurn;
  };
  const Case cases[] = {
      {"60 Hz", 60, {0}, 1},
      {"60 Hz, wake-ups a millisecond early or late", 60, {0, 1.2, -1.1, 0.4, -1.5, 1.5}, 1},
      {"59.94 Hz: a double step now and then keeps the game's time", 59.94, {0}, 2},
      {"120 Hz", 120, {0}, 1},
      {"144 Hz", 144, {0, 0.3, -0.3}, 1},
      {"75 Hz", 75, {0}, 1},
      {"30 Hz (a slow machine)", 30, {0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int ticks = static_cast<int>(c.hz * 10);  // ten seconds
    const std::vector<int> steps = run(1000.0 / c.hz, ticks, c.jitter);
    EXPECT_NEAR(total(steps), 600, 1);
    for (int s : steps) ASSERT_LE(s, c.maxPerTurn);
    if (c.hz == 60) {
      // One step on every vsync: no turn without a step, none with two.
      for (int s : steps) ASSERT_EQ(s, 1);
    }
  }
  // 120 Hz: a step on every second turn, never two turns in a row without one.
  const std::vector<int> at120 = run(1000.0 / 120, 240);
  for (size_t i = 1; i < at120.size(); ++i) ASSERT_EQ(at120[i - 1] + at120[i], 1) << "turn " << i;
}

TEST(FrameTimer, CatchUpAfterAStallIsCapped) {
  FrameTimer timer;
  EXPECT_EQ(timer.due(0), 1);
  EXPECT_EQ(timer.due(FrameTimer::kStepMs * 3), 3) << "a short hitch is made up";
  const double t = FrameTimer::kStepMs * 3 + 2000;  // two seconds away (a dragged window)
  EXPECT_EQ(timer.due(t), FrameTimer::kMaxCatchUp);
  EXPECT_EQ(timer.due(t + 1), 0) << "the rest of the stall is dropped, not run later";
  EXPECT_EQ(timer.due(t + FrameTimer::kStepMs), 1);
  EXPECT_EQ(timer.due(t + FrameTimer::kStepMs - 5), 0) << "a clock that goes back runs nothing";
  EXPECT_NEAR(timer.untilNext(), FrameTimer::kStepMs, 1e-6) << "a whole step to wait for";
}

}  // namespace
}  // namespace engine
