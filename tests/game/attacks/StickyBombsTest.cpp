// Sticky bombs on the player's car: slots per kind, the red bomb's 4000 ms blast and countdown, the
// shake-off by alternating swipes, the tunnel, and a fly-off that outlives its car.
#include <gtest/gtest.h>

#include "engine/display/TextField.h"
#include "game/attacks/CarHitFixture.h"
#include "objects/PatStat/PatStatMgr.h"

namespace fw {

TEST_F(CarHitTest, FourRedBombsStickTheFifthIsLostAndAFlyOffKeepsItsSlot) {
  for (int i = 0; i < 5; ++i) hero->collC4Bomb(0);
  EXPECT_EQ(stuck(car().car_C4Bomb), 4);
  EXPECT_EQ(stuck(car().car_C4BombSlow), 0);
  // Throw one off: seven alternating swipes.
  for (int i = 0; i < 7; ++i) swipe(i % 2 == 0 ? 10 : -10);
  frame();  // the fly-off starts the frame after the count is reached
  int flying = 0;
  for (size_t s = 0; s < Hero::C4_SLOTS; ++s) flying += hero->C4BombState[s] == 0 ? 1 : 0;
  EXPECT_EQ(flying, 4);  // every stuck bomb got the same seven counts
  hero->collC4Bomb(0);
  EXPECT_EQ(stuck(car().car_C4Bomb), 4) << "a bomb flying off still holds its slot";
  frames(50);  // 0.8 s
  EXPECT_EQ(stuck(car().car_C4Bomb), 0);
  hero->collC4Bomb(0);
  EXPECT_EQ(stuck(car().car_C4Bomb), 1);
}

TEST_F(CarHitTest, ARedBombBlowsJustAfter4000MsAndTheTextCountsDownFromTheOldest) {
  LevelMgr::m_MonGranadePower = 10;
  hero->collC4Bomb(0);
  const int32_t first = now();
  struct Row {
    int32_t at;
    const char* text;
  } rows[] = {{0, "4"}, {970, "4"}, {1020, "3"}, {2020, "2"}, {3020, "1"}};
  for (const auto& r : rows) {
    while (now() - first < r.at) frame();
    SCOPED_TRACE(r.at);
    hero->updateC4BombTimeCnt();
    EXPECT_TRUE(hero->textC4BombExplosionTime->visible());
    EXPECT_EQ(hero->textC4BombExplosionTime->text(), r.text);
  }
  hero->collC4Bomb(0);  // a second one, 3 s younger
  const int32_t second = now();
  while (now() - first <= 4000) {
    ASSERT_EQ(hero->getHP(), 50);
    frame();
  }
  frame();
  EXPECT_EQ(hero->getHP(), 40);
  EXPECT_EQ(stuck(car().car_C4Bomb), 1);
  hero->updateC4BombTimeCnt();
  EXPECT_EQ(hero->textC4BombExplosionTime->text(), std::to_string(4 - (now() - second) / 1000));
}

// Pinned: a red bomb deals the power of the last enemy grenade that burst near the car, which is 0
// before any has.
TEST_F(CarHitTest, ARedBombBeforeAnyGrenadeBurstCostsNoHp) {
  LevelMgr::m_MonGranadePower = 0;
  hero->collC4Bomb(0);
  frames(250);
  EXPECT_EQ(stuck(car().car_C4Bomb), 0);
  EXPECT_TRUE(broken());
  EXPECT_EQ(hero->getHP(), 50);
}

TEST_F(CarHitTest, OnlyAlternatingSwipesCountAndAPetSparesShakes) {
  struct Row {
    const char* name;
    int32_t easy;
    int swipesNeeded;
  } rows[] = {{"no pet", 0, 7}, {"pet sparing two", 2, 5}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    startRun();
    PatStatMgr::g_c4easyDestroy = r.easy;
    hero->C4BombShakeDir = 0;
    hero->collC4Bomb(1);
    ASSERT_EQ(LevelMgr::g_slowMoveHero, 1);
    swipe(-10);  // the first counted swipe goes right: a left one counts nothing
    swipe(-10);
    swipe(10);
    swipe(10);  // held: still one count
    int swipes = 1;
    while (LevelMgr::g_slowMoveHero == 1 && swipes < 20) {
      swipe(swipes % 2 == 0 ? 10 : -10);
      ++swipes;
      frame();
    }
    EXPECT_EQ(swipes, r.swipesNeeded);
    Assets::touchMoveDist_C4Bomb = 0;
    PatStatMgr::g_c4easyDestroy = 0;
  }
}

TEST_F(CarHitTest, SteeringStaysSlowUntilTheLastSlowBombIsOff) {
  hero->collC4Bomb(1);
  for (int i = 0; i < 4; ++i) swipe(i % 2 == 0 ? 10 : -10);
  hero->collC4Bomb(1);  // the second one starts counting from 0
  for (int i = 4; i < 7; ++i) swipe(i % 2 == 0 ? 10 : -10);
  frame();
  EXPECT_EQ(LevelMgr::g_slowMoveHero, 1);
  for (int i = 7; i < 11; ++i) swipe(i % 2 == 0 ? 10 : -10);
  frame();
  EXPECT_EQ(LevelMgr::g_slowMoveHero, 0);
}

TEST_F(CarHitTest, EnteringTheTunnelThrowsEveryBombOff) {
  hero->collC4Bomb(0);
  hero->collC4Bomb(1);
  hero->collC4Bomb(2);
  EXPECT_EQ(LevelMgr::g_C4GoldStill, 1);
  hero->onTurnelIn(true);
  frames(2);
  EXPECT_EQ(LevelMgr::g_slowMoveHero, 0);
  EXPECT_EQ(LevelMgr::g_C4GoldStill, 0);
  frames(60);
  EXPECT_EQ(stuck(car().car_C4Bomb) + stuck(car().car_C4BombSlow) + stuck(car().car_C4BombGoldStill), 0);
  EXPECT_EQ(hero->getHP(), 50);
}

TEST_F(CarHitTest, TheHintShowsForTheFirstTwoStickingsEver) {
  LevelMgr::saveC4BombTutorialCnt = 0;
  hero->collC4Bomb(2);
  EXPECT_TRUE(hero->C4BombTutorialImage->visible());
  frames(190);
  EXPECT_FALSE(hero->C4BombTutorialImage->visible());
  hero->collC4Bomb(2);
  frames(190);
  hero->collC4Bomb(2);
  EXPECT_FALSE(hero->C4BombTutorialImage->visible());
  EXPECT_EQ(LevelMgr::saveC4BombTutorialCnt, 2);
}

// A bomb still flying off when the next run rebuilds the car's layers: the old clip and its tween go
// with the old layers; the new car's bombs stay in place and free.
TEST_F(CarHitTest, AFlyOffThatOutlivesItsCarNeverTouchesTheNextRunsCar) {
  hero->collC4Bomb(0);
  for (int i = 0; i < 7; ++i) swipe(i % 2 == 0 ? 10 : -10);
  frame();
  std::weak_ptr<engine::MovieClip> old;
  for (const auto& c : car().car_C4Bomb)
    if (c->visible()) old = c;
  ASSERT_FALSE(old.expired());
  startRun();
  frames(60);
  EXPECT_TRUE(old.expired());
  for (const auto& c : car().car_C4Bomb) {
    EXPECT_FALSE(c->visible());
    EXPECT_EQ(c->rotation(), 0.f);
  }
  hero->collC4Bomb(0);
  EXPECT_EQ(stuck(car().car_C4Bomb), 1);
}

}  // namespace fw
