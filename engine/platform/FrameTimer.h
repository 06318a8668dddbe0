// The game steps 60 times a second whatever the display's refresh rate: real time, read from the
// monotonic clock, fills an accumulator that each step empties by one sixtieth of a second. On a
// 60 Hz display that is one step per vsync, on 120 or 144 Hz a step on every second or so frame,
// and after a stall (a dragged window, a suspended machine) a few steps to catch up, never more.
#pragma once

namespace engine {

class FrameTimer {
 public:
  static constexpr double kStepMs = 1000.0 / 60.0;
  // Steps run at most in one go; time owed beyond them is dropped.
  static constexpr int kMaxCatchUp = 4;

  // The steps due at monotonic time nowMs. The first call starts the clock and runs one step.
  int due(double nowMs);
  // Milliseconds until the next step is due (0 when one already is).
  double untilNext() const;

 private:
  double last_ = -1;
  double owed_ = 0;
};

}  // namespace engine
