// The helicopter missile's path, blast and launch gap, and the flight of a thrown sticky bomb onto
// the player's car: its 60 px reach in the last three frames and the slot it takes when its own
// kind's slots are busy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "StageMgr.h"
#include "engine/display/Image.h"
#include "game/attacks/CarHitFixture.h"
#include "objects/EnemyC4Bomb.h"
#include "objects/Missile.h"
#include "screens/InGame/InGame.h"

namespace fw {

namespace {

// Launches until the missile takes direction `dir`.
void launch(Missile& m, double dir, int32_t x = 160) {
  for (int i = 0; i < 50; ++i) {
    // A launch onto a missile still in flight is ignored, so each try must first reset it;
    // otherwise the direction of the first try would stay.
    m.init();
    m.create(x, 90);
    if (m.leftOrRightDir() == dir) return;
  }
  FAIL() << "the missile never took direction " << dir;
}

// The missile is drawn by one of two objects in turn, the clip or the front image, so its x is
// read from whichever is in use.
double missileX(const Missile& m) {
  return m.getMissileMv()->visible() ? m.getMissileMv()->x() : m.getMissileFrontImg()->x();
}

}  // namespace

TEST_F(CarHitTest, AHelicopterMissileFlies144StepsAndBlowsOnTheSideOfItsDirection) {
  struct Row {
    double dir;
    double left, right, end, blastX;  // relative to the launch; end: before the last step
  } rows[] = {{1, -116, 140, -101, 70}, {-1, -140, 116, 101, 250}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.dir);
    Missile m(hero);
    launch(m, r.dir);
    LevelMgr::m_MissileBombState = false;
    double lo = 0, hi = 0, last = 0;
    int updates = 0;
    while (m.flying() && updates < 200) {
      // The state is read before the update, so it belongs to the step already reached: up from
      // the step after DIVE_FIRST_STEP through 143, down otherwise.
      EXPECT_EQ(Missile::g_MissileState, m.step() > Missile::DIVE_FIRST_STEP && m.step() <= 143) << m.step();
      m.update();
      ++updates;
      // The last update is the blast and has no point on the path, so `last` keeps the position
      // one step earlier.
      if (m.flying()) {
        last = missileX(m) - 160;
        lo = std::min(lo, last);
        hi = std::max(hi, last);
        EXPECT_FALSE(LevelMgr::m_MissileBombState);
      }
    }
    EXPECT_EQ(updates, 144);
    EXPECT_EQ(lo, r.left);
    EXPECT_EQ(hi, r.right);
    EXPECT_EQ(last, r.end);
    EXPECT_TRUE(LevelMgr::m_MissileBombState);
    EXPECT_FALSE(Missile::g_MissileState);
    EXPECT_EQ(m.getMissileBombFrontMv()->x(), r.blastX);
    EXPECT_EQ(m.getMissileBombFrontMv()->y(), 135);
  }
}

TEST_F(CarHitTest, AMissileBlastReachesTheCarStrictlyWithin60Px) {
  struct Row {
    double carX;
    int32_t hp;
  } rows[] = {{129, 0}, {130, 50}, {11, 0}, {10, 50}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.carX);
    startRun();
    LevelMgr::g_isLiveChance = true;
    Missile m(hero);
    Assets::HeroX = r.carX;
    m.onMissileBomb(70, 135);
    EXPECT_EQ(hero->getHP(), r.hp);
    // The flag reports the blast whether or not it reached the car. It is cleared by hand because
    // no frame runs here to take it.
    EXPECT_TRUE(LevelMgr::m_MissileBombState);
    LevelMgr::m_MissileBombState = false;
  }
  Assets::HeroX = 160;
}

TEST_F(CarHitTest, TwoShieldsAbsorbTwoMissilesAndTheThirdCosts500) {
  LevelMgr::g_isLiveChance = true;
  CarMgr::g_protectCnt = 2;
  Missile m(hero);
  Assets::HeroX = 70;
  for (int i = 0; i < 2; ++i) {
    m.onMissileBomb(70, 135);
    // Twelve frames outlast the 11-frame damage window, so it is the shields that keep the HP at
    // 50, and the third missile is not refused by the window.
    frames(12);
    EXPECT_EQ(hero->getHP(), 50);
  }
  m.onMissileBomb(70, 135);
  EXPECT_EQ(hero->getHP(), 0);
  Assets::HeroX = 160;
}

TEST_F(CarHitTest, TheTunnelCancelsAMissileInFlight) {
  Missile m(hero);
  m.create(160, 90);
  // 120 of the 144 steps bring the missile into its dive, where the static state is up and its
  // reset can be seen.
  for (int i = 0; i < 120; ++i) m.update();
  ASSERT_TRUE(Missile::g_MissileState);
  LevelMgr::m_turnelIn = true;
  m.update();
  EXPECT_FALSE(m.flying());
  EXPECT_FALSE(Missile::g_MissileState);
  EXPECT_FALSE(m.getGuide()->visible());
  LevelMgr::m_turnelIn = false;
  LevelMgr::m_MissileBombState = false;
  // The tunnel is over again and only 24 steps were left, so a missile that was merely paused
  // would have blown within these 50 updates.
  for (int i = 0; i < 50; ++i) m.update();
  EXPECT_FALSE(LevelMgr::m_MissileBombState);
}

TEST_F(CarHitTest, ALaunchOntoAMissileStillFlyingIsLost) {
  Missile m(hero);
  m.create(100, 90);
  m.update();
  const int step = m.step();
  m.create(220, 90);
  EXPECT_EQ(m.step(), step);
  // The first missile is still near its own launch x; a relaunch would have put it at 220. The 3
  // px allow for the one step flown.
  EXPECT_NEAR(m.getMissileMv()->x(), 100, 3);
}

TEST_F(CarHitTest, TheLandingGuideShowsBelowStageLevel15AndTheLaunchGapShrinksWithTheLevel) {
  struct Row {
    int32_t level;
    bool guide;
    int32_t gap;
  } rows[] = {{9, true, 11500}, {10, true, 11000}, {13, true, 9500}, {14, true, 9000}, {15, false, 9000}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level);
    StageMgr::g_CurStageIdx = 0;
    StageMgr::g_arrStageLevel[0] = r.level;
    Missile m(hero);
    m.create(160, 90);
    EXPECT_EQ(m.getGuide()->visible(), r.guide);
    if (r.guide) {
      EXPECT_FLOAT_EQ(m.getGuide()->y(), 270);
      EXPECT_FLOAT_EQ(m.getGuide()->alpha(), 0.1f);
    }
    EXPECT_EQ(InGame::helicopterGap(r.level), r.gap);
  }
}

// A sticky bomb sticks when it comes down within 60 px of the car in its last three frames.
TEST_F(CarHitTest, AThrownStickyBombSticksStrictlyWithin60PxInItsLastThreeFrames) {
  struct Row {
    const char* name;
    double dx;
    bool awayBeforeTheEnd;
    int stuck;
  } rows[] = {{"59 px", 59, false, 1}, {"60 px", 60, false, 0}, {"over the car, gone before the end", 0, true, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    startRun();
    auto set = std::make_shared<EnemyC4Bomb>();
    stage->addChild(set);
    set->onGranadeFire(160, 300, 7, 0);
    const auto& clip = set->getGranadeLayer(EnemyC4Bomb::firstSlot(0));
    ASSERT_TRUE(clip->visible());
    for (int i = 0; i < 200 && clip->visible(); ++i) {
      // `late` begins one frame ahead of the last three: with 20 frames numbered 0 to 19 it holds
      // from 16 on. The bomb is therefore already 100 px away when the three frames that count
      // begin.
      const bool late = clip->currentFrame() >= clip->numFrames() - 4;
      clip->setX(static_cast<float>(Assets::HeroX + (r.awayBeforeTheEnd && late ? 100 : r.dx)));
      frame();
    }
    EXPECT_FALSE(clip->visible());
    EXPECT_EQ(set->m_CurGranadeCnt, 0);
    EXPECT_EQ(stuck(car().car_C4Bomb), r.stuck);
    set->removeFromParent();
  }
}

// Pinned: with four red bombs in the air a fifth takes the next free slot, a gold-still one, and
// flies with its art, yet sticks as a red bomb.
TEST_F(CarHitTest, AFifthRedBombFliesWithAGoldSlotsArtButSticksRed) {
  auto set = std::make_shared<EnemyC4Bomb>();
  stage->addChild(set);
  // Slots 4 to 7 belong to the red kind; the fifth launch finds them busy and goes on to slot 8,
  // the first gold-still one.
  for (int i = 0; i < 5; ++i) set->onGranadeFire(160, 300, 7, 0);
  for (int32_t j = 4; j <= 8; ++j) EXPECT_TRUE(set->getGranadeLayer(j)->visible()) << j;
  EXPECT_FALSE(set->getGranadeLayer(9)->visible());
  for (int i = 0; i < 200 && set->m_CurGranadeCnt > 0; ++i) {
    // The four bombs in red slots are held at x = 300, out of reach, so whatever sticks can only
    // be the one in slot 8.
    for (int32_t j = 4; j <= 7; ++j) set->getGranadeLayer(j)->setX(300);
    set->getGranadeLayer(8)->setX(static_cast<float>(Assets::HeroX));
    frame();
  }
  // The kind given at the throw decides where the bomb sticks, not the slot it flew in, so the
  // gold-still layers and their counter stay at 0.
  EXPECT_EQ(stuck(car().car_C4Bomb), 1);
  EXPECT_EQ(stuck(car().car_C4BombGoldStill), 0);
  EXPECT_EQ(LevelMgr::g_C4GoldStill, 0);
}

}  // namespace fw
