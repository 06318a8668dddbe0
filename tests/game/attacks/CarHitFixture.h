// The player's car in a run with everything that hits it: the car set up on the road's centre as the
// play screen's car, the enemy-grenade clock, the road's front layer on the stage, and frames that
// run the car's step, the per-frame handlers, the clocks and the delayed calls in the game's order.
#pragma once

#include <memory>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "engine/anim/Juggler.h"
#include "game/run/RunFixture.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {

class CarHitTest : public RunTest {
 protected:
  static constexpr double kFrameMs = 1000.0 / 60.0;

  void SetUp() override {
    RunTest::SetUp();
    engine::Juggler::defaultJuggler()->purge();
    Assets::enenmyGranadeJuggler = std::make_shared<engine::Juggler>();
    Assets::inGame->hero = hero;
    Assets::HeroX = 160;
    stage->addChild(Assets::layerFrontGround);
    startRun();
    engine::Clock::instance().advance(5000);
  }
  void TearDown() override {
    Assets::enenmyGranadeJuggler.reset();
    engine::Juggler::defaultJuggler()->purge();
    RunTest::TearDown();
  }

  // One frame: the car's step (the tick), the per-frame handlers, then the clocks.
  void frame() {
    hero->move(0);
    stage->advanceTime(kFrameMs / 1000);
    engine::Clock::instance().advance(kFrameMs);
    engine::Juggler::defaultJuggler()->advanceTime(kFrameMs / 1000);
    if (Assets::enenmyGranadeJuggler) Assets::enenmyGranadeJuggler->advanceTime(kFrameMs / 1000);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Frames until `done` holds (at most `limit`); the number run, or -1.
  template <class F>
  int framesUntil(F done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      frame();
    }
    return -1;
  }
  static int32_t now() { return engine::Clock::instance().nowMsInt(); }

  int stuck(const std::array<std::shared_ptr<engine::MovieClip>, Hero::C4_SLOTS>& clips) const {
    int n = 0;
    for (const auto& c : clips) n += c && c->visible() ? 1 : 0;
    return n;
  }
  // A finger swipe of dx px as the play screen hands it to the sticky bombs.
  void swipe(double dx) {
    Assets::touchMoveDist_C4Bomb = dx;
    frame();
  }
  bool broken() { return hero->getDestroyLevel() >= 1; }
};

}  // namespace fw
