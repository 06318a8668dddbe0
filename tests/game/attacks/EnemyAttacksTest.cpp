// The enemy side of the attacks: grenade landings and their 50 px reach, throw intervals (and the
// cars that never throw), middle-boss projectiles by level, boss volleys, bullet bursts onto ground
// flames and their hit test, the minion cycle, and a chain explosion that outlives its pool.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "game/enemies/EnemyFixture.h"
#include "objects/EnemyC4Bomb.h"
#include "objects/EnemyGranade.h"
#include "objects/Monster/bossAI.h"

namespace fw {

namespace {

// Fixture for the attack cases: it hooks the car into the running game and pins stage index 0 at
// level 0. Level, car position and hit flags are static and outlive a test, so a case that changes
// the stage index, the boss flag or the car's x puts it back at its end.
class AttackTest : public EnemyTest {
 protected:
  void SetUp() override {
    EnemyTest::SetUp();
    Assets::inGame->hero = hero;
    stage->addChild(Assets::layerFrontGround);
    LevelMgr::g_stageLapTime = 600000;
    StageMgr::g_CurStageIdx = 0;
    StageMgr::g_arrStageLevel[0] = 0;
    engine::Clock::instance().advance(20000);
  }
  // A frame with the enemy-grenade clock and the per-frame handlers.
  void tick() {
    // Enemy grenades fly on the manager's own clock, fed in seconds. Cases that need only the
    // flight call this step alone and leave the cars' handlers idle.
    mgr->juggerUpdate(kFrameMs / 1000);
    stage->advanceTime(kFrameMs / 1000);
    frame();
  }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) tick();
  }
  // Waits for the throw pose of `mon` to play through.
  void releasePose(const std::shared_ptr<Monster>& mon) {
    // Emotion 7 is the throw pose. Only the clock and the default juggler move here, so a
    // projectile released at the end of the pose has not flown yet and still holds its slot when
    // the caller counts it.
    for (int i = 0; i < 200 && mon->getEmotion() == 7; ++i) {
      engine::Clock::instance().advance(kFrameMs);
      engine::Juggler::defaultJuggler()->advanceTime(kFrameMs / 1000);
    }
  }
};

// Counts the shown bombs in slots from..to, both ends included. Each kind owns four slots: 0-3
// slow, 4-7 red, 8-11 gold-still.
int visibleIn(const EnemyC4Bomb& set, int from, int to) {
  int n = 0;
  for (int j = from; j <= to; ++j) n += set.getGranadeLayer(j)->visible() ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(AttackTest, AGrenadeHurtsTheCarOnlyWhenItLandsStrictlyWithin50Px) {
  buildPool({1});
  struct Row {
    double dx;
    bool hit;
  } rows[] = {{49, true}, {50, false}, {-49.5, true}, {-50, false}, {0, true}};
  const auto& set = mgr->getGranadeBombMv(0);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.dx);
    // The hit flag and power are static; without this reset the hit at 49 px would still show in
    // the 50 px row.
    LevelMgr::m_GranadeCollState = false;
    LevelMgr::m_MonGranadePower = 0;
    set->setGranadePower(77);
    set->onGranadeFire(100, 200, 1);
    const auto& clip = set->getGranadeLayer(0);
    ASSERT_TRUE(clip->visible());
    for (int i = 0; i < 200 && clip->visible(); ++i) {
      // The x is overwritten before every step, so the bomb's own path has no say in where it
      // lands: each row comes down exactly dx from the car.
      clip->setX(static_cast<float>(Assets::HeroX + r.dx));
      mgr->juggerUpdate(kFrameMs / 1000);
    }
    // This flag reports the landing itself and is raised for a near and a far one alike; only the
    // next two values depend on the distance.
    EXPECT_TRUE(LevelMgr::m_EnemyGranadeBomb);
    EXPECT_EQ(LevelMgr::m_GranadeCollState, r.hit);
    EXPECT_EQ(LevelMgr::m_MonGranadePower, r.hit ? 77 : 0);
    for (int i = 0; i < 60; ++i) mgr->juggerUpdate(kFrameMs / 1000);
    EXPECT_EQ(set->m_CurGranadeCnt, 0) << "the blast frees its slot when it has played";
  }
}

TEST_F(AttackTest, BelowStageLevel10AGuideMarksWhereTheGrenadeComesDown) {
  buildPool({1});
  // Levels 9 and 10 are the two sides of the limit.
  for (const int32_t level : {9, 10}) {
    SCOPED_TRACE(level);
    StageMgr::g_arrStageLevel[0] = level;
    const auto& set = mgr->getGranadeBombMv(1);
    set->onGranadeFire(100, 200, 1);
    EXPECT_EQ(set->m_GranadeGuideInfo[0]->visible(), level < 10);
    const float alpha = set->m_GranadeGuideInfo[0]->alpha();
    // The guide starts faint and grows more opaque as the bomb comes down, so ten flight steps are
    // enough to see its alpha rise.
    for (int i = 0; i < 10; ++i) set->updateFlight(0);
    if (level < 10) {
      EXPECT_GT(set->m_GranadeGuideInfo[0]->alpha(), alpha);
    }
    // The bomb has to land before the next level launches, because both rounds read slot 0.
    for (int i = 0; i < 200 && set->getGranadeLayer(0)->visible(); ++i) mgr->juggerUpdate(kFrameMs / 1000);
  }
}

TEST_F(AttackTest, AColourBossesGrenadesHeadForTheirOwnRandomPoints) {
  buildPool({1});
  const auto& set = mgr->getGranadeBombMv(0);
  Assets::HeroX = 300;  // the car far right
  set->onGranadeFire(160, 200, 1005);
  // The random draw fixes the landing point: a draw of 0.5 gives 560 - 400 = 160, a draw of 0
  // gives 560. The car's x plays no part in it.
  const double target = 560 - 800 * set->m_randomPosX[0];
  for (int i = 0; i < 34; ++i) set->updateFlight(0);
  const double x = set->getGranadeLayer(0)->x();
  // After 34 steps less than 70 % of the way may be left. From 160 towards 560 that is under 280
  // px, so the bomb must be past x = 280.
  EXPECT_LT(std::abs(target - x), std::abs(target - set->m_startBombX[0]) * 0.7);
  Assets::HeroX = 160;
}

// T = table interval + 3 s per earlier car of the row - 0.3 s per stage level.
TEST_F(AttackTest, TheThrowIntervalShrinksWithTheLevelAndGrowsAlongTheRow) {
  buildPool({1});
  // The rows imply a table interval of 6 s for type 1: 6 - 5 * 0.3 = 4.5 at the head of the row, 6
  // + 3 - 1.5 = 7.5 behind one car, and 6 - 20 * 0.3 = 0 at level 20.
  struct Row {
    int32_t level, row;
    double T;
  } rows[] = {{5, 0, 4.5}, {5, 1, 7.5}, {20, 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level * 10 + r.row);
    StageMgr::g_arrStageLevel[0] = r.level;
    auto mon = mgr->createMonster(1, r.row);
    ASSERT_TRUE(mon);
    EXPECT_NEAR(mon->getGranadeShotSpeedSum(), r.T, 1e-9);
    mgr->delAllMonster();
  }
}

// Pinned: an interval at or below the throw pose's length restarts the pose before it has played,
// so the car never releases a grenade.
TEST_F(AttackTest, ACarWhoseIntervalIsNotLongerThanItsThrowPoseNeverThrows) {
  buildPool({1});
  // By the interval rule a leading type-1 car waits 4.5 s at level 5, which leaves time for the
  // pose, and 0 s at level 20.
  struct Row {
    int32_t level;
    bool throws;
  } rows[] = {{5, true}, {20, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level);
    StageMgr::g_arrStageLevel[0] = r.level;
    auto mon = spawnInAim(1);
    ASSERT_TRUE(mon);
    place(mon, 60);
    mgr->setMonsterLayer();
    int thrown = 0;
    // 480 frames are about 8 s, long enough for the 4.5 s interval to run out at least once.
    for (int i = 0; i < 60 * 8; ++i) {
      const int before = mon->m_enemyGranade->m_CurGranadeCnt;
      tick();
      // Throws are counted as rises of the slot count from one frame to the next, since a landed
      // grenade lowers it again and a single look at the end could miss it.
      thrown += mon->m_enemyGranade->m_CurGranadeCnt > before ? 1 : 0;
    }
    EXPECT_EQ(thrown > 0, r.throws) << thrown;
    mgr->delAllMonster();
    // Grenades still in the air land here, so the next row does not start with slots taken.
    ticks(120);
  }
}

TEST_F(AttackTest, AMiddleBossThrowsGrenadesRedSlowOrMixedBombsByLevel) {
  buildPool({7});
  struct Row {
    int32_t level;
    int grenades, slow, red, gold;
  } rows[] = {{5, 1, 0, 0, 0}, {9, 0, 0, 1, 0}, {12, 0, 1, 0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level);
    StageMgr::g_arrStageLevel[0] = r.level;
    auto mon = spawnInAim(7);
    ASSERT_TRUE(mon);
    mgr->setMonsterLayer();
    // Setting the pose directly skips the throw interval, so the level alone decides what is
    // released.
    mon->setCharEmotion(7);
    releasePose(mon);
    EXPECT_EQ(mon->getEmotion(), 8);
    EXPECT_EQ(mon->m_enemyGranade->m_CurGranadeCnt, r.grenades);
    EXPECT_EQ(visibleIn(*mon->m_enemyC4Bomb, 0, 3), r.slow);
    EXPECT_EQ(visibleIn(*mon->m_enemyC4Bomb, 4, 7), r.red);
    EXPECT_EQ(visibleIn(*mon->m_enemyC4Bomb, 8, 11), r.gold);
    mgr->delAllMonster();
    ticks(200);
  }
  // From level 14: about 40 % gold-still, 42 % slow, 18 % red.
  StageMgr::g_arrStageLevel[0] = 14;
  auto mon = spawnInAim(7);
  mgr->setMonsterLayer();
  std::map<int, int> kinds;
  const int n = 400;
  for (int i = 0; i < n; ++i) {
    auto& set = *mon->m_enemyC4Bomb;
    mon->setCharEmotion(7);
    releasePose(mon);
    for (int32_t j = 0; j < EnemyC4Bomb::MAX_GRANADE_CNT; ++j)
      if (set.getGranadeLayer(j)->visible()) {
        // Integer division turns the slot into its kind: slots 0-3 give 0 (slow), 4-7 give 1
        // (red), 8-11 give 2 (gold-still). Slot 6, for example, counts as red.
        kinds[j / 4] += 1;
        set.getGranadeLayer(j)->setVisible(false);
        set.getGranadeLayer(j)->removeEventListeners();
      }
    // No flight runs in this loop, so nothing lands to free a slot. Hiding the clip, dropping its
    // listeners and zeroing the count by hand gives each of the 400 throws an empty set; otherwise
    // bombs would spill into other kinds' slots and spoil the shares.
    set.m_CurGranadeCnt = 0;
  }
  // With 400 throws a share of 0.40 has a standard deviation of about 0.025, so the 0.07 margin is
  // nearly three of them: between 132 and 188 gold-still bombs pass.
  EXPECT_NEAR(kinds[2] / double(n), 0.40, 0.07);
  EXPECT_NEAR(kinds[0] / double(n), 0.42, 0.07);
  EXPECT_NEAR(kinds[1] / double(n), 0.18, 0.06);
}

TEST_F(AttackTest, ABossVolleyGrowsAndQuickensWithTheLevel) {
  struct Row {
    int32_t level, size, gap;
  } rows[] = {{0, 3, 1000}, {5, 3, 900}, {6, 4, 880}, {12, 5, 760}, {16, 6, 680}, {30, 6, 400}, {40, 7, 300}};
  // The gaps follow 1000 ms less 20 ms per level, as in 1000 - 12 * 20 = 760, but level 40 stays
  // at 300 where the line would give 200.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level);
    EXPECT_EQ(bossAI::volleySize(r.level), r.size);
    EXPECT_EQ(bossAI::volleyGap(r.level), r.gap);
  }
}

TEST_F(AttackTest, ABossOnAnEvenStageThrowsItsVolleyThenRestsUntilTheNextAttack) {
  buildPool({102});
  // Level 12 means a volley of five with a 760 ms gap, the numbers checked at the end.
  StageMgr::g_arrStageLevel[0] = 12;
  StageMgr::isBossStage = true;
  auto boss = spawnInAim(102);
  ASSERT_TRUE(boss);
  place(boss, 60);
  boss->monsterSpawnTime = engine::Clock::instance().nowMsInt();  // no minions in this case
  mgr->setMonsterLayer();
  boss->_BossAI->onAttackAction();
  int32_t thrown = 0, lastThrow = 0, minGap = 1 << 30;
  for (int i = 0; i < 60 * 6 && boss->_BossAI->getActionState(); ++i) {
    const int before = boss->getEmotion();
    tick();
    // A throw is the frame on which the pose begins; the frames that merely hold it are not
    // counted again.
    if (boss->getEmotion() == 7 && before != 7) {
      const int32_t t = engine::Clock::instance().nowMsInt();
      // The first throw has no predecessor, so gaps are measured from the second on.
      if (thrown > 0) minGap = std::min(minGap, t - lastThrow);
      lastThrow = t;
      ++thrown;
    }
  }
  EXPECT_FALSE(boss->_BossAI->getActionState());
  EXPECT_EQ(thrown, 5);
  EXPECT_GT(minGap, 760);
  StageMgr::isBossStage = false;
}

// The announced burst: a 1000 ms warning, then one flame per bullet (at most five burning at once),
// and the boss's action ends when the bullets are spent.
TEST_F(AttackTest, AnAnnouncedBurstLightsAFlamePerBulletAfterItsWarning) {
  buildPool({102});
  StageMgr::g_CurStageIdx = 7;
  auto boss = spawnInAim(102);
  ASSERT_TRUE(boss);
  mgr->setMonsterLayer();
  // The store is capped: asking for 60 bullets leaves 50.
  boss->addBullet(60);
  EXPECT_EQ(boss->m_BulletCnt, 50);
  boss->m_BulletCnt = 0;
  // addBullet adds to what is there, hence the zeroing before it. 7 / 5 is integer division and
  // gives 1, so the burst has 10 + 2 = 12 bullets.
  boss->addBullet(10 + 2 * (7 / 5));
  // The burst is started by hand, so the action must be marked as running for its end to be seen.
  boss->_BossAI->setActionState(true);
  boss->onBulletFire();
  EXPECT_TRUE(boss->img_BulletWarning->visible());
  const int32_t start = engine::Clock::instance().nowMsInt();
  for (int i = 0; i < 200 && boss->img_BulletWarning->visible(); ++i) tick();
  EXPECT_GT(engine::Clock::instance().nowMsInt() - start, 1000);
  // The warning itself spends no bullet; all 12 are still there when it disappears.
  EXPECT_EQ(boss->m_BulletCnt, 12);
  int maxBurning = 0;
  for (int i = 0; i < 600 && boss->_BossAI->getActionState(); ++i) {
    tick();
    int burning = 0;
    for (const auto& f : boss->m_BulletExplosion) burning += f->visible() ? 1 : 0;
    maxBurning = std::max(maxBurning, burning);
  }
  EXPECT_EQ(boss->m_BulletCnt, 0);
  EXPECT_FALSE(boss->_BossAI->getActionState());
  EXPECT_LE(maxBurning, 5);
  // Without this lower bound a burst that lit no flame at all would pass the limit of five.
  EXPECT_GT(maxBurning, 0);
  StageMgr::g_CurStageIdx = 0;
}

// A flame hits when one of its edges lies strictly within 10 px of the car's x.
TEST_F(AttackTest, AFlameHitsOnlyWithAnEdgeStrictlyWithin10PxOfTheCar) {
  buildPool({102});
  StageMgr::g_CurStageIdx = 5;
  StageMgr::g_arrStageLevel[5] = 2;
  auto boss = spawnInAim(102);
  ASSERT_TRUE(boss);
  const auto& flame = boss->m_BulletExplosion[0];
  const double half = flame->width() / 2;
  struct Row {
    const char* name;
    double leftEdge;
    bool hit;
  } rows[] = {{"left edge at P - 10", 150, false},
              {"left edge at P - 9.5", 150.5, true},
              {"right edge at P + 9.5", 169.5 - 2 * half, true},
              {"right edge at P + 10", 170 - 2 * half, false},
              {"covering P with both edges far", 160 - half, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    LevelMgr::m_CollState = false;
    flame->setVisible(true);
    flame->setX(static_cast<float>(r.leftEdge + half));
    boss->update(0);
    EXPECT_EQ(LevelMgr::m_CollState, r.hit);
    if (r.hit) {
      // At stage index 5 and level 2 the flame adds 2 + 6 = 8 to the boss's base power.
      EXPECT_EQ(LevelMgr::m_BulletCollPower, boss->m_BulletPower + 2 * 1 + 3 * 2);
    }
  }
  flame->setVisible(false);
  LevelMgr::m_CollState = false;
  StageMgr::g_CurStageIdx = 0;
}

// The minion cycle asks for 1, 1, 1, 1, 1, 1, 6, 1; pinned: with no free type-6 car it stalls at
// step 6 and asks for type 6 again at every later call.
TEST_F(AttackTest, TheMinionCycleCallsAMiddleBossSeventhAndStallsWithoutOne) {
  struct Row {
    const char* name;
    std::vector<int32_t> list;
    std::vector<int32_t> expected;
  } rows[] = {{"with a type-6 car", {102, 1, 6}, {1, 1, 1, 1, 1, 1, 6, 1, 1}},
              {"without one", {102, 1}, {1, 1, 1, 1, 1, 1}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Assets::vecCreateMonType.clear();
    buildPool(r.list);
    auto boss = mgr->createMonster(102);
    ASSERT_TRUE(boss);
    std::vector<int32_t> got;
    for (int call = 0; call < 9; ++call) {
      const int before = mgr->getMonsterVecLen();
      boss->_BossAI->spawnMonster();
      if (mgr->getMonsterVecLen() > before) {
        got.push_back(mgr->getMonster(before)->getMonType());
        // Each called car is removed at once, so the type-1 car is free again for the next call
        // and only a missing type can stall the cycle.
        mgr->delMonster(before);
      }
    }
    EXPECT_EQ(got, r.expected);
    EXPECT_EQ(boss->_BossAI->createMonsterTypeCnt, r.expected.size() == 9 ? 1 : 6);
  }
}

TEST_F(AttackTest, ABossCallsAsManyMinionsAsTheStageAsksLessTheCarsInPlay) {
  struct Row {
    int others;
    int called;
  } rows[] = {{0, 3}, {5, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.others);
    Assets::vecCreateMonType.clear();
    buildPool({102, 1, 2});
    StageMgr::g_CurStageIdx = 4;
    StageMgr::isBossStage = true;
    auto boss = spawnInAim(102);
    ASSERT_TRUE(boss);
    for (int i = 0; i < r.others; ++i) ASSERT_TRUE(mgr->createMonster(2));
    const int before = mgr->getMonsterVecLen();
    // One update calls the whole group. The boss is already part of the count taken before it, so
    // the difference is minions only.
    boss->update(0);
    EXPECT_EQ(mgr->getMonsterVecLen() - before, r.called);
    mgr->delAllMonster();
    StageMgr::isBossStage = false;
    StageMgr::g_CurStageIdx = 0;
  }
}

// The chain explosion of a kill falls due 0.3 s later; when the pool has been rebuilt meanwhile (a
// new run) it hurts nobody.
TEST_F(AttackTest, AChainExplosionOfAnEarlierPoolHurtsNoCarOfTheNext) {
  struct Row {
    const char* name;
    bool rebuild;
  } rows[] = {{"same pool", false}, {"pool rebuilt", true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    Assets::vecCreateMonType.clear();
    buildPool({1, 2});
    auto victim = spawnInAim(1);
    ASSERT_TRUE(victim);
    mgr->setAllDamage(victim->x(), 1 << 20, 50);
    if (r.rebuild) mgr->createTextureMonster(0);
    // This car enters after the killing blow, so the delayed explosion is the only thing here that
    // can lower its HP.
    auto next = spawnInAim(2);
    ASSERT_TRUE(next);
    next->setHP(100000);
    // 500 ms carries the run past the 0.3 s delay in both rows, so an explosion that does nothing
    // has really fallen due.
    advanceMs(500);
    EXPECT_EQ(next->getHP() < 100000, !r.rebuild);
    mgr->delAllMonster();
  }
}

}  // namespace fw
