// The player car's fire loop: the ready animation before the loop, the stop request that outlives a
// loop (so the first loop of an engagement stops at once), the gun's interval and the stop tests.
#include "EnemyFixture.h"
#include "engine/display/MovieClip.h"
#include "objects/GunMgr.h"

namespace fw {
namespace {

class FireLoop : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    Assets::inGameTouchState = true;
    LevelMgr::g_BulletCnt = 10;
    LevelMgr::setGun(GunMgr::E_GUN_NORMAL);
    engine::Clock::instance().advance(10000);
  }
  // One frame of the car: its per-frame handlers, then the clips.
  void carFrame() {
    LevelMgr::g_BulletFireState = false;  // the enemy side takes or drops each shot
    stage->advanceTime(kFrameMs / 1000);
    engine::Clock::instance().advance(kFrameMs);
    engine::Juggler::defaultJuggler()->advanceTime(kFrameMs / 1000);
  }
  // Frames until the ready clip has played once and the loop is attached.
  int raiseGun() {
    hero->onAnimateCharAtFireBullet();
    hero->setBulletFireState(true);
    int n = 0;
    while (hero->car_char_gunFireReady->hasEventListener(engine::Event::COMPLETE) && n < 600) {
      carFrame();
      ++n;
    }
    return n;
  }
  bool shotThisFrame() {
    LevelMgr::g_BulletFireState = false;
    stage->advanceTime(kFrameMs / 1000);
    const bool shot = LevelMgr::g_BulletFireState;
    engine::Clock::instance().advance(kFrameMs);
    engine::Juggler::defaultJuggler()->advanceTime(kFrameMs / 1000);
    return shot;
  }
};

TEST_F(FireLoop, TheFirstLoopOfAnEngagementStopsAtOnceAndTheSecondFires) {
  hero->onStopCharAtFireBullet();  // the enemy side found no target on the frames before
  ASSERT_GT(raiseGun(), 0) << "the ready clip plays before the loop";
  EXPECT_FALSE(shotThisFrame()) << "the stale stop request ends the first loop";
  EXPECT_FALSE(hero->getBulletFireState());
  EXPECT_FALSE(hero->m_BulletFireStop) << "that stop clears the request";

  raiseGun();
  EXPECT_TRUE(shotThisFrame());
  EXPECT_TRUE(hero->getBulletFireState());
}

TEST_F(FireLoop, ShotsComeStrictlyAfterTheGunsInterval) {
  raiseGun();
  ASSERT_TRUE(shotThisFrame());
  const int32_t interval = LevelMgr::g_curGunBulletSpeed;
  ASSERT_GT(interval, 0);
  int frames = 1;
  while (!shotThisFrame() && frames < 600) ++frames;
  // The next shot falls on the first frame more than the interval after the last.
  EXPECT_EQ(frames, static_cast<int>(interval / kFrameMs) + 1);
}

TEST_F(FireLoop, StopTestsEndTheLoopAndKeepOrClearTheRequest) {
  struct Stop {
    const char* name;
    std::function<void()> cause;
    bool keepsRequest;
    bool lastShot;
  };
  const std::vector<Stop> stops = {
      {"gold sticky bomb", [] { LevelMgr::g_C4GoldStill = 1; }, false, false},
      {"run off screen", [] { Assets::inGameTouchState = false; }, true, false},
      {"tunnel", [] { LevelMgr::m_turnelIn = true; }, false, false},
      {"dead", [] { LevelMgr::g_isDie = true; }, false, false},
      {"no bullets", [] { LevelMgr::g_BulletCnt = 0; }, false, true},
  };
  for (const Stop& k : stops) {
    SCOPED_TRACE(k.name);
    raiseGun();
    engine::Clock::instance().advance(5000);  // the interval has passed
    k.cause();
    // A raised request shows it is left alone (a raised one would itself stop the loop before the
    // bullet count is looked at).
    hero->m_BulletFireStop = k.keepsRequest;
    EXPECT_EQ(shotThisFrame(), k.lastShot);
    EXPECT_FALSE(hero->getBulletFireState());
    EXPECT_EQ(hero->m_BulletFireStop, k.keepsRequest);
    EXPECT_FALSE(shotThisFrame()) << "the loop is gone";
    LevelMgr::g_C4GoldStill = 0;
    Assets::inGameTouchState = true;
    LevelMgr::m_turnelIn = LevelMgr::g_isDie = false;
    LevelMgr::g_BulletCnt = 10;
    hero->m_BulletFireStop = false;
  }
  EXPECT_TRUE(LevelMgr::g_BulletFireOneTickState) << "the last shot on an empty count";
}

}  // namespace
}  // namespace fw
