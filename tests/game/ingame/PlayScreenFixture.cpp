/*
 * Takes a started game to a built play screen and on to a live run, stepping until each reports
 * ready, and afterwards puts back the global sound, pause and tunnel state.
 */
#include "PlayScreenFixture.h"

#include "engine/display/Stage.h"
#include "screens/InGame/RunHarness.h"

namespace fwtest {

void PlayScreenTest::TearDown() {
  fw::Assets::mute = false;
  fw::Assets::setPauseState(false);
  fw::Assets::soundCH.reset();
  fw::Assets::soundCH1.reset();
  fw::Assets::soundCH2.reset();
  fw::Assets::soundCH3.reset();
  fw::Assets::soundCH4.reset();
  fw::Assets::sound_turnelEngine.reset();
  fw::Assets::inGameTouchState = false;
  fw::LevelMgr::m_turnelIn = false;
  fw::LevelMgr::m_turnelInAllBlack = false;
  fw::LevelMgr::g_isBigTire = false;
  fw::LevelMgr::g_stageGroundType = 0;
  // The base teardown comes last, after the sound channels are released.
  StartupTest::TearDown();
}

fw::InGame& PlayScreenTest::built(const std::string& locale) {
  start("2026-03-02T10:00", locale);
  EXPECT_TRUE(stepUntil([] { return fw::Assets::inGame && fw::Assets::inGame->_loadingComplate; }, 900));
  return *fw::Assets::inGame;
}

fw::InGame& PlayScreenTest::running(const std::string& locale) {
  fw::InGame& screen = built(locale);
  EXPECT_TRUE(fw::RunHarness::startRun(0));
  // A started run is not yet playable: the pause must end and the hero must finish loading, within
  // 120 steps.
  EXPECT_TRUE(stepUntil([&] { return !screen.getPause() && screen.getHero()->_textloadComplete; }, 120));
  return screen;
}

void PlayScreenTest::finger(engine::TouchPhase phase, float x, float y, int id) {
  app_->stage().touch(id, phase, x, y);
}

}  // namespace fwtest
