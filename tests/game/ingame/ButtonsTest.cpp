// The run's two buttons: auto mode with its ring and hint, and the grenade button with its count.
#include <gtest/gtest.h>

#include "PlayScreenFixture.h"
#include "objects/DriverStat/DriverStatMgr.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::InGameProbe;
using fw::LevelMgr;

// The starting state is read, not assumed, and two presses must lead back to it. The ring is
// compared after each press because it is separate state that has to follow the flag.
TEST_F(PlayScreenTest, AutoModeToggleFlipsAutoPlayAndItsRing) {
  fw::InGame& screen = running();
  const bool before = LevelMgr::g_isAutoPlay;
  InGameProbe::autoButton(screen);
  EXPECT_NE(LevelMgr::g_isAutoPlay, before);
  EXPECT_EQ(screen.img_autoModeRing->visible(), LevelMgr::g_isAutoPlay);
  InGameProbe::autoButton(screen);
  EXPECT_EQ(LevelMgr::g_isAutoPlay, before);
  EXPECT_EQ(screen.img_autoModeRing->visible(), before);
}

TEST_F(PlayScreenTest, RunStartShowsTheAutoButtonOnlyWhenOwnedAndTheHintInTheFirstTwoAutoRuns) {
  fw::InGame& screen = running();
  fw::DriverStatMgr::g_haveAutoDrive = 0;
  // Hidden by hand first, so the check after init() shows that a run start leaves it hidden when
  // auto drive is not owned.
  screen.bt_autoMode->setVisible(false);
  LevelMgr::g_isAutoPlay = true;
  screen.init();
  EXPECT_FALSE(screen.bt_autoMode->visible());
  EXPECT_TRUE(screen.m_autoPlayHelpInfo->visible());
  // 425 steps outlast the hint, which then goes by itself.
  steps(7 * 60 + 5);
  EXPECT_FALSE(screen.m_autoPlayHelpInfo->visible());

  fw::DriverStatMgr::g_haveAutoDrive = 1;
  // Each init() is one more run start on the same screen. The first auto run was the one above,
  // this run is not counted, the next is the second and still shows the hint, and the third does
  // not.
  LevelMgr::g_isAutoPlay = false;
  screen.init();  // an auto-play-off run counts for nothing
  EXPECT_TRUE(screen.bt_autoMode->visible());
  EXPECT_FALSE(screen.img_autoModeRing->visible());
  EXPECT_FALSE(screen.m_autoPlayHelpInfo->visible());
  LevelMgr::g_isAutoPlay = true;
  screen.init();
  EXPECT_TRUE(screen.img_autoModeRing->visible());
  EXPECT_TRUE(screen.m_autoPlayHelpInfo->visible());
  screen.init();
  EXPECT_FALSE(screen.m_autoPlayHelpInfo->visible());
  fw::DriverStatMgr::g_haveAutoDrive = 0;
}

// Each refused row differs from the first in one condition, so every condition is shown to block
// the throw alone.
TEST_F(PlayScreenTest, GrenadeButtonQueuesAThrowOnlyWithGrenadesOnTheRoadAndUnpaused) {
  struct Row {
    const char* name;
    int grenades;
    bool tunnel, paused, goldBomb;
    bool waits;
  };
  const Row rows[] = {
      {"grenades on the road", 3, false, false, false, true},
      {"no grenade", 0, false, false, false, false},
      {"in the tunnel", 3, true, false, false, false},
      {"during the pause menu", 3, false, true, false, false},
      {"under a gold sticky bomb", 3, false, false, true, false},
  };
  fw::InGame& screen = running();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Without this, the throw queued by the first row would still be waiting and the refused rows
    // would read true.
    LevelMgr::g_GranadeCnt = 0;
    steps(1);  // a throw still waiting from the row before gives up
    ASSERT_FALSE(InGameProbe::throwWaiting(screen));
    LevelMgr::g_GranadeCnt = r.grenades;
    LevelMgr::m_turnelIn = r.tunnel;
    Assets::setPauseState(r.paused);
    LevelMgr::g_C4GoldStill = r.goldBomb ? 1 : 0;
    InGameProbe::granadeButton(screen);
    EXPECT_EQ(InGameProbe::throwWaiting(screen), r.waits);
  }
  // These are globals that outlive the loop, and the last row leaves the gold bomb set.
  LevelMgr::m_turnelIn = false;
  Assets::setPauseState(false);
  LevelMgr::g_C4GoldStill = 0;
}

TEST_F(PlayScreenTest, WaitingThrowGoesWhenTheGrenadesRunOutAndTheCountShowsOnTheButton) {
  fw::InGame& screen = running();
  LevelMgr::setGranadeCnt(2);
  EXPECT_EQ(screen.text_GranadeCnt->text(), "2");
  screen.onGranadeFire();
  EXPECT_TRUE(InGameProbe::throwWaiting(screen));
  // The text changes at once, but the waiting throw checks the count in its frame handler, so a
  // step has to pass before it is gone.
  LevelMgr::setGranadeCnt(0);
  EXPECT_EQ(screen.text_GranadeCnt->text(), "0");
  steps(1);
  EXPECT_FALSE(InGameProbe::throwWaiting(screen));
}

}  // namespace
}  // namespace fwtest
