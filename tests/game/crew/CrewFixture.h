// A run's car on a stage (RunTest) with whole frames: the car's step, the enter-frame handlers of
// the car and its clips, the clips' clock, then the game clock.
#pragma once

#include "engine/anim/Juggler.h"
#include "game/run/RunFixture.h"

namespace fw {

class CrewTest : public RunTest {
 protected:
  static constexpr double kFrameMs = 1000.0 / 60.0;

  void SetUp() override {
    engine::Juggler::defaultJuggler()->purge();
    RunTest::SetUp();
  }
  void TearDown() override {
    engine::Juggler::defaultJuggler()->purge();
    RunTest::TearDown();
  }

  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      hero->move(0);
      stage->advanceTime(kFrameMs / 1000);
      engine::Juggler::defaultJuggler()->advanceTime(kFrameMs / 1000);
      engine::Clock::instance().advance(kFrameMs);
    }
  }
  // Frames until the condition holds; the count, or -1 after `most`.
  int ticksUntil(const std::function<bool()>& done, int most = 600) {
    for (int i = 0; i < most; ++i) {
      if (done()) return i;
      tick();
    }
    return done() ? most : -1;
  }
};

}  // namespace fw
