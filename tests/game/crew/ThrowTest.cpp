// Grenade throws and the missile special: the release at the throw clip's frame index 6, the stock
// and slot it uses, the golden aura's 2000 ms plus the sub-weapons' extra, and 3 missiles from a load
// of 4.
#include <gtest/gtest.h>

#include "CrewFixture.h"
#include "engine/display/MovieClip.h"
#include "objects/GunMgr.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/SubWeapon/SubWeaponMgr.h"

namespace fw {
namespace {

// Starts throws and the missile special on a running car, then counts frames until the release,
// the end of the aura or the next launch. Times are read from the game clock, which moves by one
// frame per tick, so the upper limits allow two or three frames of delay. Stock, slots and the
// dead flag are statics of LevelMgr; the fixture sets a stock of 3 after the run has started.
class Throws : public CrewTest {
 protected:
  void SetUp() override {
    CrewTest::SetUp();
    startRun();
    LevelMgr::g_GranadeCnt = 3;
  }
};

TEST_F(Throws, TheGrenadeLeavesAtFrameIndexSixAndSpendsOneFromTheStock) {
  // With two grenades in flight the release must go to slot index 2 and raise the count to 3.
  LevelMgr::g_GranadeCurCnt = 2;
  const int32_t start = engine::Clock::instance().nowMsInt();
  hero->onAnimateCharAtGranadeFire();
  EXPECT_TRUE(hero->getGranadeFireState());
  EXPECT_EQ(hero->getCharEmotion(), 6);
  EXPECT_TRUE(hero->car_char_granadeFire->visible());
  const int frames = ticksUntil([] { return LevelMgr::g_GranadeFireState[2]; }, 60);
  ASSERT_GE(frames, 0) << "released into the slot of the in-flight count";
  const double ms = engine::Clock::instance().nowMsInt() - start;
  // Index 6 at 30 frames a second is reached after 6 / 30 s = 200 ms, about 12 game frames.
  EXPECT_NEAR(ms, 200, 2 * kFrameMs) << "the seventh frame of a 30 fps clip";
  EXPECT_FALSE(hero->getGranadeFireState());
  EXPECT_EQ(LevelMgr::g_GranadeCnt, 2) << "spent at the release, not at the press";
  EXPECT_EQ(LevelMgr::g_GranadeCurCnt, 3);
  for (size_t i : {0u, 1u, 3u, 4u}) EXPECT_FALSE(LevelMgr::g_GranadeFireState[i]);
  // Half a second more would show a clip that ran on or a second release.
  tick(30);
  EXPECT_EQ(hero->car_char_granadeFire->currentFrame(), 6) << "the clip rests on the release frame";
  EXPECT_FALSE(hero->car_char_granadeFire->isPlaying());
  EXPECT_EQ(LevelMgr::g_GranadeCnt, 2) << "one release per throw";
}

TEST_F(Throws, AThrowAfterDeathReleasesNothingAndKeepsItsStateRaised) {
  LevelMgr::g_isDie = true;
  hero->onAnimateCharAtGranadeFire();
  // A living car releases after about 12 frames, so 60 are plenty to show that nothing comes.
  tick(60);
  EXPECT_EQ(LevelMgr::g_GranadeCnt, 3);
  EXPECT_FALSE(LevelMgr::g_GranadeFireState[0]);
  EXPECT_TRUE(hero->getGranadeFireState());
  LevelMgr::g_isDie = false;
}

TEST_F(Throws, TheAuraLasts2000MsPlusTheMountedSubWeaponsExtra) {
  struct Row {
    const char* name;
    int32_t rightId, nodie, enchant;
    int32_t lastsMs;
  };
  // The rows add up as 2000 + 300 + 3 x 100 = 2600 ms: the record's extra plus 100 ms for each
  // enchant step.
  const Row rows[] = {
      {"no sub-weapon", 0, 0, 0, 2000},
      {"invincibility, enchant 0", 5006, 300, 0, 2300},
      {"invincibility, enchant 3", 5006, 300, 3, 2600},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.rightId != 0) {
      addItem(row.rightId).subRight = 1;
      StageMgr::dic_itemInfo[row.rightId].nodieTimeIncrease = row.nodie;
      SubWeaponMgr::putInvenSubWeapon(row.rightId);
      SubWeaponMgr::setEnchant(row.rightId, row.enchant);
    }
    common().changeSubWeapon(0, row.rightId);
    hero->onGranadeFireSuperEffect();
    const int32_t start = engine::Clock::instance().nowMsInt();
    EXPECT_TRUE(hero->mvGoldSuperEffect->visible());
    // 400 frames are over 6600 ms, so a timeout means the aura did not end.
    const int frames = ticksUntil([&] { return !hero->mvGoldSuperEffect->visible(); }, 400);
    ASSERT_GE(frames, 0);
    const int32_t lasted = engine::Clock::instance().nowMsInt() - start;
    EXPECT_GT(lasted, row.lastsMs);
    EXPECT_LE(lasted, row.lastsMs + 3 * kFrameMs);
  }
}

TEST_F(Throws, ASecondThrowRestartsTheAurasTime) {
  hero->onGranadeFireSuperEffect();
  // 90 frames are 1500 ms, which leaves the first aura 500 ms. Without a restart it would end
  // about 500 ms after the second call, not after more than 2000.
  tick(90);
  hero->onGranadeFireSuperEffect();
  const int32_t second = engine::Clock::instance().nowMsInt();
  ASSERT_GE(ticksUntil([&] { return !hero->mvGoldSuperEffect->visible(); }, 400), 0);
  EXPECT_GT(engine::Clock::instance().nowMsInt() - second, 2000);
}

TEST_F(Throws, ALoadOfFourGivesThreeMissilesAtLeast300MsApartThenTheNormalGun) {
  hero->getGunMgr()->setWeapon(GunMgr::E_GUN_MISSILE);
  ASSERT_EQ(LevelMgr::g_MissileCnt, 4);
  const int32_t before = Assets::inGame->testheroMissileNum;
  std::vector<int32_t> launches;
  hero->onAnimateCharAtMissileFire();
  EXPECT_TRUE(hero->m_MissileFireState);
  EXPECT_EQ(hero->getCharEmotion(), 14);
  for (int i = 0; i < 240 && hero->m_MissileFireState; ++i) {
    const int32_t n = Assets::inGame->testheroMissileNum;
    tick();
    // A launch is seen as a change of the missile number within one frame. Two in the same frame
    // would make one entry here but raise the number by 2, so the two counts of 3 below also prove
    // separate frames.
    if (Assets::inGame->testheroMissileNum != n) launches.push_back(engine::Clock::instance().nowMsInt());
  }
  ASSERT_EQ(launches.size(), 3u);
  EXPECT_EQ(Assets::inGame->testheroMissileNum - before, 3);
  for (size_t i = 1; i < launches.size(); ++i) EXPECT_GT(launches[i] - launches[i - 1], 300);
  EXPECT_FALSE(hero->m_MissileFireState);
  // The load ends at 0, not at 1, although three missiles left.
  EXPECT_EQ(LevelMgr::g_MissileCnt, 0);
  EXPECT_EQ(LevelMgr::g_curGunNumber, GunMgr::E_GUN_NORMAL);
  EXPECT_EQ(hero->getCharEmotion(), 0);
}

}  // namespace
}  // namespace fw
