// The play screen's grenades: a press throws once the car's release frame comes, the grenade flies
// from the car and lands; a slot released again while its grenade still flies is restarted from the
// car and counted as landed, so the in-flight count never sticks and throws keep working.
#include <gtest/gtest.h>

#include "PlayScreenFixture.h"
#include "engine/display/MovieClip.h"
#include "engine/util/Clock.h"

namespace fwtest {
namespace {

using fw::InGameProbe;
using fw::LevelMgr;

// What the car's release does: the slot of the in-flight count, then one more in flight.
void release() {
  LevelMgr::g_GranadeFireState[static_cast<size_t>(LevelMgr::g_GranadeCurCnt)] = true;
  LevelMgr::g_GranadeCurCnt = std::min(LevelMgr::g_GranadeCurCnt + 1, LevelMgr::g_GranadeMaxCnt);
}

TEST_F(PlayScreenTest, APressThrowsOneGrenadeThatFliesFromTheCarAndLands) {
  fw::InGame& screen = running();
  LevelMgr::setGranadeCnt(3);
  screen.onGranadeFire();
  ASSERT_TRUE(stepUntil([&] { return screen.granade[0]->visible(); }, 60)) << "launched after the release";
  EXPECT_EQ(LevelMgr::g_GranadeCnt, 2);
  EXPECT_EQ(LevelMgr::g_GranadeCurCnt, 1);
  EXPECT_FALSE(InGameProbe::throwWaiting(screen));
  EXPECT_TRUE(hero().mvGoldSuperEffect->visible()) << "the aura of the throw";
  ASSERT_TRUE(stepUntil([&] { return !screen.granade[0]->visible(); }, 300));
  EXPECT_EQ(LevelMgr::g_GranadeCurCnt, 0);
  EXPECT_TRUE(screen.granadeBomb[0]->visible()) << "the blast where it landed";
}

TEST_F(PlayScreenTest, FiveGrenadesRestartedInFlightLeaveGrenadesWorking) {
  fw::InGame& screen = running();
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    release();  // slot 0
    steps(10);
    release();  // slot 1
    steps(1);
    ASSERT_TRUE(screen.granade[0]->visible() && screen.granade[1]->visible());
    ASSERT_TRUE(stepUntil([&] { return !screen.granade[0]->visible(); }, 300));
    ASSERT_EQ(LevelMgr::g_GranadeCurCnt, 1);
    ASSERT_TRUE(screen.granade[1]->visible()) << "slot 1 still flies";
    release();  // the in-flight count points at slot 1 again
    steps(1);
    EXPECT_EQ(LevelMgr::g_GranadeCurCnt, 1) << "the grenade it replaced counts as landed";
    ASSERT_TRUE(stepUntil([&] { return !screen.granade[1]->visible(); }, 300));
    EXPECT_EQ(LevelMgr::g_GranadeCurCnt, 0);
  }
  // Grenades still work: a press throws, once out of the tunnel that the empty wave's end led into.
  ASSERT_TRUE(stepUntil([&] { return !LevelMgr::m_turnelIn; }, 3000));
  LevelMgr::setGranadeCnt(2);
  screen.onGranadeFire();
  EXPECT_TRUE(stepUntil([&] { return screen.granade[0]->visible(); }, 60));
  EXPECT_EQ(LevelMgr::g_GranadeCnt, 1);
}

TEST_F(PlayScreenTest, ThrowsAreMoreThan400MsApartAndTheSpecialWaits4000MsAfterItsLastStart) {
  fw::InGame& screen = running();
  LevelMgr::setGranadeCnt(3);
  screen.onGranadeFire();
  ASSERT_TRUE(stepUntil([&] { return hero().getGranadeFireState(); }, 30));
  const int32_t first = hero().m_GranadeDelayTime;
  ASSERT_TRUE(stepUntil([&] { return !hero().getGranadeFireState(); }, 60));
  screen.onGranadeFire();
  ASSERT_TRUE(stepUntil([&] { return hero().getGranadeFireState(); }, 60));
  EXPECT_GT(hero().m_GranadeDelayTime - first, 400);

  // A missile load soon after the last start of the special waits for its 4000 ms.
  const int32_t now = engine::Clock::instance().nowMsInt();
  hero().m_MissileDelayTime = now - 1000;
  LevelMgr::g_MissileCnt = 4;
  screen.onMissileFire();
  EXPECT_TRUE(InGameProbe::missileWaiting(screen));
  ASSERT_TRUE(stepUntil([&] { return hero().m_MissileFireState; }, 400));
  EXPECT_GT(hero().m_MissileDelayTime - (now - 1000), 4000);
  // An empty load ends the request and the special's face.
  LevelMgr::g_MissileCnt = 0;
  steps(1);
  EXPECT_FALSE(InGameProbe::missileWaiting(screen));
  EXPECT_FALSE(hero().m_MissileFireState);
}

}  // namespace
}  // namespace fwtest
