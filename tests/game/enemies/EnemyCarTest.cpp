// Enemy cars: HP by type and level, spawning and its refusals, the pool's slot layout, the entry from
// a side, the wander cycle, the clamp and the nearest car.
#include <cmath>

#include "EmbeddedTables.h"
#include "EnemyFixture.h"
#include "engine/anim/Juggler.h"
#include "engine/display/MovieClip.h"
#include "game/data/TableFixture.h"

namespace fw {
namespace {

// Follows enemy cars from the HP they get at spawn through entry, wandering and the clamp to the
// road until they return to the pool. A test usually builds the pool from a stage list, takes cars
// with createMonster and drives them by calling update directly or by running whole frames. Slots
// are reused, so a returned car can come back as the same object. Stage and tutorial state is
// global and is set before the step that depends on it. The monster table is checked twice, as the
// manager holds it and through a small swapped-in text.
struct HpCase {
  const char* name;
  int32_t type;
  int32_t level;
  bool tutorial;
  int32_t hp;
};

class EnemyHp : public EnemyTest, public ::testing::WithParamInterface<HpCase> {};

TEST_P(EnemyHp, EnergyPlusTheLevelTerms) {
  const HpCase& k = GetParam();
  // The level is looked up through the current stage index, so the index and that stage's entry
  // are set together, before the pool is built.
  StageMgr::g_CurStageIdx = 3;
  StageMgr::g_arrStageLevel[3] = k.level;
  LevelMgr::m_tutorialClearState = k.tutorial ? 0 : 1;
  buildPool({k.type});
  const auto mon = mgr->createMonster(k.type);
  ASSERT_TRUE(mon);
  EXPECT_EQ(mon->getHP(), k.hp);
  EXPECT_EQ(mon->_MAX_SUM_HP, k.hp);
}

// Cars and middle bosses get energy + 3 x level + 5 x level: type 3 at level 3 has 25 + 9 + 15 =
// 49. Bosses get 100 x level in place of the 3 x level: type 101 at level 1 has 0 + 100 + 5 = 105.
// In the tutorial type 102 has 160 instead of its 510 at level 2, while the lucky car stays at 30
// + 6 + 10 = 46.
INSTANTIATE_TEST_SUITE_P(Types, EnemyHp,
                         ::testing::Values(HpCase{"car_energy15_level5", 1, 5, false, 15 + 15 + 25},
                                           HpCase{"car_energy40_level0", 4, 0, false, 40},
                                           HpCase{"twoWheeler_level3", 3, 3, false, 25 + 9 + 15},
                                           HpCase{"middleBoss_level2", 9, 2, false, 45 + 6 + 10},
                                           HpCase{"boss_energy300_level2", 102, 2, false, 300 + 200 + 10},
                                           HpCase{"boss_energy0_level1", 101, 1, false, 105},
                                           HpCase{"colourBoss_level4", 1001, 4, false, 1500 + 400 + 20},
                                           HpCase{"luckyCar_keepsTheFormulaInTheTutorial", 9999, 2, true, 30 + 6 + 10},
                                           HpCase{"anyOtherCarInTheTutorial", 102, 2, true, 160}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTest, ACarInThePoolHoldsItsRunningArtStillAndRunsItAgainOnTheRoad) {
  buildPool({1});
  const auto mon = mgr->createMonster(1);
  ASSERT_TRUE(mon);
  const auto& art = mon->m_die_Explosion;
  ASSERT_TRUE(art && art->isPlaying()) << "the car's blast art runs on the road";
  mgr->delMonster(0);
  EXPECT_FALSE(art->isPlaying()) << "back in the pool";
  const int frame = art->currentFrame();
  engine::Juggler::defaultJuggler()->advanceTime(1.0);
  EXPECT_EQ(art->currentFrame(), frame) << "the clock passes over it";
  // Many slots of this pool hold type 1, so getting the same car back shows that the slot just
  // returned is the one handed out.
  ASSERT_EQ(mgr->createMonster(1), mon) << "the same slot again";
  EXPECT_TRUE(art->isPlaying());
}

TEST_F(EnemyTest, TheMonsterTableReadsQuotedNumbersAndKeepsFractions) {
  const auto& data = mgr->monsterData();
  ASSERT_TRUE(data.count("3"));
  EXPECT_EQ(data.at("3").energy, 25);
  EXPECT_EQ(data.at("3").moveFrequently, 5);
  EXPECT_EQ(data.at("3").moveSpeed, 4);
  EXPECT_DOUBLE_EQ(data.at("105").granadeShotSpeed, 5.5);
  for (int32_t t : {1, 6, 7, 9998, 9999, 10000}) EXPECT_TRUE(data.count(std::to_string(t))) << t;
}

TEST_F(EnemyTest, SpawnsAreRefusedAtTwelveLiveCarsForTypeMinusOneAndWithNoFreeSlot) {
  buildPool({1, 2, 3, 4, 5, 6, 7});
  EXPECT_FALSE(mgr->createMonster(-1));
  EXPECT_FALSE(mgr->createMonster(102)) << "no slot holds the type";
  // Entry 6 (type 7) has two slots; slots 57 and 58 hold type 1 once the tutorial is cleared.
  EXPECT_TRUE(mgr->createMonster(7));
  EXPECT_TRUE(mgr->createMonster(7));
  EXPECT_FALSE(mgr->createMonster(7)) << "both type-7 slots are taken";
  // Ten cars on top of the two of type 7 reach the limit of twelve. Type 2 and the arrest car
  // still have free slots, so the refusals that follow come from the count alone.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(mgr->createMonster(1)) << i;
  EXPECT_EQ(mgr->getMonsterVecLen(), 12);
  EXPECT_FALSE(mgr->createMonster(2)) << "the 13th car";
  EXPECT_FALSE(mgr->createMonster(Monster::_MONTYPE_GAMEOVER_JAILCAR)) << "no arrest car with 12 live";
  EXPECT_EQ(mgr->MonsterCnt(), 12);

  // Index 0 of the live list is the first type-7 car. Returning it frees a type-7 slot and brings
  // the count under twelve, and the spawn below needs both.
  mgr->delMonster(0);
  EXPECT_EQ(mgr->MonsterCnt(), 11);
  EXPECT_TRUE(mgr->createMonster(7)) << "the returned slot is free again";
}

TEST_F(EnemyTest, ThePoolIsLaidOutByTheStageListWithTypeOneForMissingEntries) {
  // Set before the build because slots 57 and 58 depend on it: they hold the middle bosses 6 and 7
  // in the tutorial and type 1 once it is cleared.
  LevelMgr::m_tutorialClearState = 0;
  buildPool({2, 4, 4});
  const auto* pool = mgr->pool();
  ASSERT_TRUE(pool);
  auto typeAt = [&](int32_t s) { return pool->at(s)->getMonType(); };
  EXPECT_EQ(typeAt(0), 9999);
  EXPECT_EQ(typeAt(59), 10000);
  for (int32_t s = 1; s <= 9; ++s) EXPECT_EQ(typeAt(s), 2) << s;
  for (int32_t s = 10; s <= 24; ++s) EXPECT_EQ(typeAt(s), 4) << s << ": equal entries pool together";
  for (int32_t s = 25; s <= 56; ++s) EXPECT_EQ(typeAt(s), 1) << s;
  EXPECT_EQ(typeAt(57), 6) << "the tutorial's middle boss";
  EXPECT_EQ(typeAt(58), 7);
  EXPECT_EQ(pool->at(59)->parent(), Assets::layerBackGround.get()) << "the arrest car waits on the back layer";
  int free = 0;
  // The flag reads the other way round from its name: false counts as a free slot, and in a fresh
  // pool all 60 are free.
  for (int32_t s = 0; s < 60; ++s) free += pool->at(s)->poolEmpty ? 0 : 1;
  EXPECT_EQ(free, 60);
}

TEST_F(EnemyTest, DeletingThePoolTwiceIsHarmlessAndTheNextBuildWorks) {
  buildPool({1});
  ASSERT_TRUE(mgr->createMonster(1));
  mgr->delAllMonster(true);
  mgr->delAllMonster(true);
  // Passing true destroys the pool as well as emptying the live list, so spawning is refused until
  // createTextureMonster builds it again. The call without an argument, used in the arrest car
  // test, leaves the pool usable.
  EXPECT_FALSE(mgr->createMonster(1));
  mgr->createTextureMonster(0);
  EXPECT_TRUE(mgr->createMonster(1));
}

TEST_F(EnemyTest, ACarEntersFromASideAndCrossesToTheFarSide) {
  buildPool({1});
  // The side and the target vary from spawn to spawn, so many rounds are run to meet both sides. A
  // car with _respawnLR -1 comes in from the left at -100 and heads for the right part of the
  // road; the other side mirrors this.
  for (int i = 0; i < 40; ++i) {
    const auto mon = mgr->createMonster(1);
    ASSERT_TRUE(mon);
    if (mon->_respawnLR == -1) {
      EXPECT_FLOAT_EQ(mon->x(), -100);
      EXPECT_GE(mon->_nMoveStartingX, 220);
      EXPECT_LT(mon->_nMoveStartingX, 320);
      EXPECT_DOUBLE_EQ(mon->getKickAngle(), 12);
    } else {
      EXPECT_FLOAT_EQ(mon->x(), 420);
      EXPECT_GE(mon->_nMoveStartingX, 50);
      EXPECT_LT(mon->_nMoveStartingX, 110);
      EXPECT_DOUBLE_EQ(mon->getKickAngle(), -12);
    }
    int n = 0;
    // The count ends the loop for a car that never arrives, so the test fails below instead of
    // hanging.
    while (mon->getSpwaningState() && n < 200) {
      mon->update(0);
      ++n;
    }
    EXPECT_FALSE(mon->getSpwaningState());
    EXPECT_NEAR(mon->x(), mon->_nMoveStartingX, 10.5) << "the entry ends at its target";
    EXPECT_DOUBLE_EQ(mon->getKickAngle(), 0) << "straightened near the target";
    mgr->delMonster(0);
  }
}

TEST_F(EnemyTest, TheArrestCarEntersAwayFromThePlayerAndTheLuckyCarLeavesAtTheFarEdge) {
  buildPool({1});
  struct Side {
    double heroX;
    int32_t lr;
  };
  // The switch lies just past the road's centre: with the player at 160 the car comes from the
  // right, at 161 from the left.
  for (const Side k : {Side{160, 1}, Side{161, -1}}) {
    Assets::HeroX = k.heroX;
    const auto jail = mgr->createMonster(Monster::_MONTYPE_GAMEOVER_JAILCAR, 1);
    ASSERT_TRUE(jail);
    EXPECT_EQ(jail->_respawnLR, k.lr) << k.heroX;
    // This pool has a single arrest car slot, number 59, so the car has to go back before the
    // second round can spawn one.
    mgr->delAllMonster();
  }
  Assets::HeroX = 160;
  for (int i = 0; i < 10; ++i) {
    const auto lucky = mgr->createMonster(Monster::_MONTYPE_LUCKY_CAR, 1);
    ASSERT_TRUE(lucky);
    EXPECT_DOUBLE_EQ(lucky->getKickAngle(), 1) << "the lucky car never gets the entry kick";
    int n = 0;
    while (lucky->getCreateState() && n < 400) {
      lucky->update(0);
      ++n;
    }
    EXPECT_FALSE(lucky->getCreateState());
    // The car leaves 40 px beyond the far edge, past 360 or below -40. The 2 px window also checks
    // that it stops on the first step over the line.
    if (lucky->_respawnLR == -1) {
      EXPECT_GT(lucky->x(), 360);
      EXPECT_LE(lucky->x(), 362);
    } else {
      EXPECT_LT(lucky->x(), -40);
      EXPECT_GE(lucky->x(), -42);
    }
    // Calling update only clears the car's create state; it takes a pass of the enemy side to
    // remove it from the live list.
    frame();
    EXPECT_EQ(mgr->getMonsterVecLen(), 0) << "the next pass returns it";
  }
}

TEST_F(EnemyTest, ACarWandersOneSecondAndPausesSixAndAHalf) {
  buildPool({1});
  engine::Clock::instance().advance(10000);  // a game some seconds old
  const auto mon = mgr->createMonster(1);
  ASSERT_TRUE(mon);
  while (mon->getSpwaningState()) mon->update(0);
  mon->update(0);
  EXPECT_TRUE(mon->moveMode) << "a fresh car starts a move on its first wander frame";
  // The time the move began is the zero point for every mark below, including those of the pause,
  // which are therefore written as 1000 plus the time paused.
  const int32_t start = mon->moveKeeptime;
  auto runTo = [&](int32_t ms) {
    while (engine::Clock::instance().nowMsInt() - start < ms) {
      engine::Clock::instance().advance(kFrameMs);
      mon->update(0);
    }
  };
  runTo(990);
  EXPECT_TRUE(mon->moveMode);
  runTo(1020);
  EXPECT_FALSE(mon->moveMode);
  EXPECT_EQ(mon->getMoveDir(), 0);
  const double stoppedAt = mon->getMovingX();
  // The helper steps in whole frames and can pass its mark by up to 16.7 ms. From 6480 that is at
  // most about 6497, still inside the pause of 6500 ms.
  runTo(1000 + 6480);
  EXPECT_FALSE(mon->moveMode);
  EXPECT_DOUBLE_EQ(mon->getMovingX(), stoppedAt) << "a pause holds the car";
  runTo(1000 + 6540);
  EXPECT_TRUE(mon->moveMode);
}

TEST_F(EnemyTest, ACarIsClampedToTheRoadAndTurnsBack) {
  buildPool({1});
  const auto mon = mgr->createMonster(1);
  ASSERT_TRUE(mon);
  while (mon->getSpwaningState()) mon->update(0);
  struct Clamp {
    double origin, scroll;
    float x;
    double dir;
  };
  // The limits shift against the scroll. With 20 the left one is 0 - 20 = -20, and with -20 the
  // right one is 320 + 20 = 340. A car stopped on the left gets direction 1, on the right -1.
  for (const Clamp k :
       {Clamp{-50, 0, 0, 1}, Clamp{400, 0, 320, -1}, Clamp{-50, 20, -20, 1}, Clamp{330, -20, 340, -1}}) {
    mon->_nMoveStartingX = k.origin;
    // With the wander offset cleared, the start position alone decides where the car stands before
    // the update.
    mon->_nMovingX = 0;
    mon->update(k.scroll);
    EXPECT_FLOAT_EQ(mon->x(), k.x) << k.origin << " " << k.scroll;
    EXPECT_EQ(mon->getMoveDir(), k.dir);
  }
}

TEST_F(EnemyTest, TheNearestCarIsTheSignedDistanceAndALaterCarWinsATie) {
  buildPool({1});
  EXPECT_EQ(mgr->getNearEnemy(100), 0) << "no live car";
  const auto a = mgr->createMonster(1);
  const auto b = mgr->createMonster(1);
  a->setX(130);
  b->setX(70);
  // The result is the given position minus the car's. Both cars are 30 px away, and the later one
  // at 70 wins: 100 - 70 = 30. After the swap the later car is at 130, which gives 100 - 130 =
  // -30.
  EXPECT_EQ(mgr->getNearEnemy(100), 30);
  a->setX(70);
  b->setX(130);
  EXPECT_EQ(mgr->getNearEnemy(100), -30);
  b->setX(99.5f);
  EXPECT_EQ(mgr->getNearEnemy(100), 0) << "cut toward zero";
}

TEST_F(EnemyTest, NothingMovesOrIsHitWhileTheTunnelIsDark) {
  buildPool({1});
  const auto mon = spawnInAim(1);
  ASSERT_TRUE(mon);
  const float x = mon->x();
  const int32_t hp = mon->getHP();
  LevelMgr::m_turnelInAllBlack = true;
  LevelMgr::g_BulletFireState = true;
  frames(5);
  EXPECT_FLOAT_EQ(mon->x(), x);
  EXPECT_EQ(mon->getHP(), hp);
  // The shot stays pending in the dark, whereas on a lit road a shot that reaches no car is
  // dropped at the end of the frame.
  EXPECT_TRUE(LevelMgr::g_BulletFireState);
  LevelMgr::m_turnelInAllBlack = false;
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// Every group's pictures come from the packs and atlases a run loads: no name is missing.
TEST_F(EnemyTest, EveryGroupFindsItsPicturesAndFlags) {
  buildPool({1, 3, 7, 102, 109, 113, 1001, 1018, 9998});
  std::vector<std::string> missing;
  for (const auto& line : engine::Log::recent())
    if (line.find("missing texture") != std::string::npos) missing.push_back(line);
  for (const auto& m : missing) ADD_FAILURE() << m;
  struct Flags {
    int32_t slot;
    int32_t type;
    bool boss, middle, tyre, box;
  };
  // The slot numbers follow from the order of the list passed to buildPool, so changing that list
  // means changing them too. Slot 0 holds the lucky car whatever the list says.
  for (const Flags k : {Flags{1, 1, false, false, false, false}, Flags{10, 3, false, false, true, false},
                        Flags{20, 7, false, true, false, true}, Flags{25, 102, true, false, false, true},
                        Flags{30, 109, true, false, true, true}, Flags{35, 113, true, false, false, false},
                        Flags{41, 1001, true, false, false, true}, Flags{42, 1018, true, false, true, false},
                        Flags{44, 9998, false, false, false, true}, Flags{0, 9999, false, false, false, true}}) {
    const auto& mon = mgr->pool()->at(k.slot);
    SCOPED_TRACE(k.type);
    EXPECT_EQ(mon->getMonType(), k.type);
    EXPECT_EQ(mon->_isBoss, k.boss);
    EXPECT_EQ(mon->_isMiddleBoss, k.middle);
    EXPECT_EQ(mon->_isTireVaild, k.tyre);
    EXPECT_EQ(mon->_isBackBoxVaild, k.box);
    EXPECT_EQ(static_cast<bool>(mon->m_backBox), k.box);
    EXPECT_EQ(static_cast<bool>(mon->m_tireFront), k.tyre);
    // The siren has no column of its own: among these rows it is expected on types 1, 7, 9998 and
    // 9999.
    EXPECT_EQ(static_cast<bool>(mon->m_siren), !k.boss && k.type != 3);
    EXPECT_GT(mon->getWidth(), 0);
  }
  // The body sets the road line: 480 - 480 / 2.35 - height / 1.6.
  const auto& car = mgr->pool()->at(1);
  // The fixed part is about 275.7, and a taller body moves the line up: a height of 80 would give
  // 275.7 - 50 = 225.7.
  EXPECT_NEAR(car->_nMoveStartingY, 480 - 480 / 2.35 - car->getCarHeightSize() / 1.6, 1e-9);
}

}  // namespace
}  // namespace fw

namespace fw {
namespace {

// The monster table's own rules, on a small table: quoted numbers, a fraction kept or cut, a comment
// line, a malformed number read as 0 (logged, never thrown), a later row replacing an earlier one, and
// the key written exactly as in the text.
TEST(MonsterTable, QuotedNumbersCommentsMalformedValuesAndDuplicates) {
  // The swap has to stay alive until monsterData has read the text; its destructor then puts the
  // real table back.
  fwtest::TableSwap swap;
  swap.put(std::string(Assets::json_MonsterData), R"([
    {"monType": "1", "attackPower": "500", "energy": "15.9", "granadeShotSpeed": "5.5", "bulletPower": "0",
     "moveFrequently": "1", "moveSpeed": "1", "moveContinueTime": "1"},
// the bosses
    {"monType": "102", "attackPower": "5x0", "energy": "300", "granadeShotSpeed": "abc", "bulletPower": "1e2",
     "moveFrequently": "", "moveSpeed": "4", "moveContinueTime": "2"},
    {"monType": "1", "attackPower": "7", "energy": "16", "granadeShotSpeed": "6", "bulletPower": "0",
     "moveFrequently": "1", "moveSpeed": "1", "moveContinueTime": "1"},
    {"monType": "07", "attackPower": "1", "energy": "40", "granadeShotSpeed": "7", "bulletPower": "0",
     "moveFrequently": "1", "moveSpeed": "1", "moveContinueTime": "1"}
  ])");
  engine::Log::setQuiet(true);
  // Cleared right before the load, so the count at the end does not include messages from earlier
  // tests.
  engine::Log::clearRecent();
  const auto data = EmbeddedTables::monsterData();
  engine::Log::setQuiet(false);
  ASSERT_EQ(data.count("1"), 1u);
  EXPECT_EQ(data.at("1").attackPower, 7) << "the later row replaces the earlier";
  // This is the later row's own 16, not the earlier 15.9 rounded up.
  EXPECT_EQ(data.at("1").energy, 16);
  const auto& boss = data.at("102");
  EXPECT_EQ(boss.attackPower, 0);
  EXPECT_DOUBLE_EQ(boss.granadeShotSpeed, 0);
  // The text is 1e2, so an exponent is accepted even where the value is compared as a whole
  // number.
  EXPECT_EQ(boss.bulletPower, 100);
  EXPECT_EQ(boss.moveFrequently, 0);
  EXPECT_EQ(boss.moveSpeed, 4);
  EXPECT_EQ(data.count("7"), 0u) << "a type with a leading zero is keyed as written";
  EXPECT_EQ(data.count("07"), 1u);
  // The two certain messages are for 5x0 and abc. The lower bound leaves open whether the empty
  // moveFrequently, also read as 0, is logged.
  EXPECT_GE(engine::Log::countContaining("is not a number; read as 0"), 2u);
}

}  // namespace
}  // namespace fw
