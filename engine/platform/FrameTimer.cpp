#include "engine/platform/FrameTimer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A step may start this early. Vsync wake-ups on a 60 Hz display come a millisecond or so either
// side of 16.7 ms; without the slack an early one would run no step and the next one two. What a
// step took early the next one owes, so 60 a second holds on average.
constexpr double kSlackMs = 2.0;
}  // namespace

int FrameTimer::due(double nowMs) {
  if (last_ < 0) {
    last_ = nowMs;
    return 1;
  }
  const double passed = std::max(0.0, nowMs - last_);
  last_ = nowMs;
  owed_ += passed;
  int n = static_cast<int>(std::floor((owed_ + kSlackMs) / kStepMs));
  owed_ -= n * kStepMs;
  if (n > kMaxCatchUp) {
    n = kMaxCatchUp;
    owed_ = 0;
  }
  return n;
}

double FrameTimer::untilNext() const { return std::max(0.0, kStepMs - owed_); }

}  // namespace engine
