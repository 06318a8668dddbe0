// A started game whose play screen has built its scene, and a bank run of stage 0 started on it through
// the run harness, with the finger steering (auto-play off).
#pragma once

#include "Assets.h"
#include "LevelMgr.h"
#include "game/startup/StartupFixture.h"
#include "objects/Hero.h"
#include "screens/InGame/InGame.h"

namespace fw {

// Reaches the play screen's private handlers.
struct InGameProbe {
  static void autoButton(InGame& g) { g.autoButtonTrigger(); }
  static void granadeButton(InGame& g) { g.granadeFireTrigger(); }
  static bool throwWaiting(const InGame& g) {
    return g.hasEventListener(engine::Event::ENTER_FRAME, engine::ListenerKey::method(&g, &InGame::frameShootGranade));
  }
  static bool missileWaiting(const InGame& g) {
    return g.hasEventListener(engine::Event::ENTER_FRAME, engine::ListenerKey::method(&g, &InGame::frameShootMissile));
  }
};

}  // namespace fw

namespace fwtest {

class PlayScreenTest : public StartupTest {
 protected:
  void TearDown() override;
  // Starts the game (with the device locale `locale`) until the in-game pack has loaded and the play
  // screen has built its scene.
  fw::InGame& built(const std::string& locale = "en-US");
  // built(), then a live run of stage 0 with its car ready.
  fw::InGame& running(const std::string& locale = "en-US");
  // One finger event on the stage.
  void finger(engine::TouchPhase phase, float x, float y, int id = 0);
  fw::Hero& hero() { return *fw::Assets::inGame->getHero(); }
};

}  // namespace fwtest
