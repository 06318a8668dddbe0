// Coins, item boxes, boosters and the pop-ups over the car in a live run of stage 0: bursts and the
// pool's limits, catches and misses, the box's drift, the weapon boosters' timers and overrides,
// the HP pop-up's sums and the level-up's missile gun.
#include <gtest/gtest.h>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "game/ingame/PlayScreenFixture.h"
#include "objects/GunMgr.h"
#include "objects/Item/Coin.h"
#include "objects/Item/ItemMgr.h"
#include "objects/Monster/EnemyCoin.h"
#include "objects/Monster/EnemyRepairItem.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::LevelMgr;
using fw::StageMgr;

class PickupsTest : public PlayScreenTest {
 protected:
  // A live run whose director spawns nothing more, with the road emptied.
  fw::InGame& quietRun() {
    fw::InGame& screen = running();
    LevelMgr::m_tutoNoSpawnMonState = true;
    StageMgr::g_stage1createEnd = true;
    Assets::MonMgr->delAllMonster();
    StageMgr::g_StageTimeItem = 1 << 30;  // no box from the road schedule in these tests
    StageMgr::g_StageTimeSecondBullet = StageMgr::g_StageTimeSecondGranade = -100000;
    EXPECT_TRUE(stepUntil([] { return Assets::MonMgr->getCoinMv()->m_CurScreenCoinCnt == 0; }, 200));
    return screen;
  }
  fw::EnemyCoin& coins() { return *Assets::MonMgr->getCoinMv(); }
};

TEST_F(PickupsTest, BurstsComeTheNextFrameAndWaitForFreeSlots) {
  quietRun();
  coins().createCoin(101, 160, 200);  // more than the pool holds: nothing
  coins().createCoin(0, 160, 200);
  steps(2);
  EXPECT_EQ(coins().m_CurScreenCoinCnt, 0);

  const int32_t lost = LevelMgr::g_lostinGameCoin, got = LevelMgr::g_inGameCoin;
  coins().createCoin(60, 60, 200);
  EXPECT_EQ(coins().m_CurScreenCoinCnt, 0);  // from the next frame on
  coins().createCoin(60, 260, 200);
  steps(1);
  EXPECT_EQ(coins().m_CurScreenCoinCnt, 90);  // the 90 ordinary slots; 30 coins wait
  // Every coin comes down in the end: the 120 are all caught or missed, none dropped.
  ASSERT_TRUE(stepUntil([&] { return coins().m_CurScreenCoinCnt == 0; }, 600));
  const int32_t settled = (LevelMgr::g_lostinGameCoin - lost) + (LevelMgr::g_inGameCoin - got);
  EXPECT_EQ(settled, 120);
}

TEST_F(PickupsTest, RepairPickupsBurstOnlyWithinTheirTenSlots) {
  fw::InGame& screen = quietRun();
  auto& repair = *Assets::MonMgr->getRepairMv();
  auto shown = [&] {
    int n = 0;
    for (const auto& clip : repair.mv_Repair) n += clip->visible() ? 1 : 0;
    return n;
  };
  repair.createItem(11, 160, 300);
  steps(2);
  EXPECT_EQ(shown(), 0);
  repair.createItem(3, screen.getHero()->x(), 300);
  EXPECT_EQ(shown(), 0);
  steps(1);
  EXPECT_EQ(shown(), 3);
  ASSERT_TRUE(stepUntil([&] { return shown() == 0; }, 200));  // caught or run out; nothing counts as missed
}

TEST_F(PickupsTest, ACoinOnTheTyresPaysAndOneMissedWhileDestroyedCounts) {
  fw::InGame& screen = quietRun();
  const double x = screen.getHero()->x();
  // A coin lands up to 30 px either side of where it is dropped and is caught by an edge over a
  // tyre: a big coin is dropped right of the car's centre, where wherever it lands an edge is
  // over the right tyre (centred on the car, its edges lie beyond both tyres and it is missed).
  struct Row {
    const char* name;
    bool big, dead;
    double dx;
    int32_t paid, missed;
  } rows[] = {{"an ordinary coin", false, false, 0, 1, 0},
              {"a big coin", true, false, 37, 1000, 0},
              {"the car destroyed", false, true, 0, 0, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    LevelMgr::g_isDie = r.dead;
    const int32_t got = LevelMgr::g_inGameCoin, lost = LevelMgr::g_lostinGameCoin;
    coins().createCoin(1, x + r.dx, 250, 1, true, r.big);
    ASSERT_TRUE(stepUntil([&] { return coins().m_CurScreenCoinCnt == 0 && (steps(1), true); }, 200));
    ASSERT_TRUE(stepUntil([&] { return coins().m_CurScreenCoinCnt == 0; }, 200));
    EXPECT_EQ(LevelMgr::g_inGameCoin - got, r.paid);
    EXPECT_EQ(LevelMgr::g_lostinGameCoin - lost, r.missed);
    LevelMgr::g_isDie = false;
  }
}

TEST_F(PickupsTest, ABoxDriftsTowardTheCarAndIsDroppedWhileOneIsOnTheRoad) {
  fw::InGame& screen = quietRun();
  auto& items = *StageMgr::_itemMgr;
  const auto& box = items.getItemBox(0);
  const double carX = screen.getHero()->x();

  items.createItem(fw::Coin::E_ITEM_BOX, carX, 390);
  ASSERT_TRUE(box->getCreateState());
  items.createItem(fw::Coin::E_ITEM_BOX, 20, 390);  // one is on the road already
  EXPECT_DOUBLE_EQ(box->getStarting(), carX);
  steps(1);
  EXPECT_NEAR(box->getPosX(), carX + 10, 1e-3);  // slides right 10 px a frame
  steps(3);
  EXPECT_NEAR(box->getPosX(), carX + 40, 1e-3);
  steps(2);
  EXPECT_NEAR(box->getPosX(), carX + 40, 1e-3);  // until 40 px right of the car

  // In the tunnel the box stands still.
  items.deleteItemBox(0);
  items.createItem(fw::Coin::E_ITEM_BOX, carX - 200, 390);
  LevelMgr::m_turnelIn = true;
  steps(3);
  EXPECT_NEAR(box->getPosX(), carX - 200, 1e-3);
  LevelMgr::m_turnelIn = false;
  steps(1);
  EXPECT_GT(box->getPosX(), carX - 200);  // far boxes close in by a share of the distance
  items.deleteItemBox(0);
}

TEST_F(PickupsTest, GunBoostersRunTheirTimeAndTheGoldenOneWins) {
  fw::InGame& screen = quietRun();
  auto& gun = *screen.getHero()->getGunMgr();
  const int32_t U = fw::CarMgr::curCommonCarData ? fw::CarMgr::curCommonCarData->price_CurLevel_boosterTimeIncrease : 0;
  const int frames2 = fw::InGame::booster2Duration(U) * 60 / 1000;

  gun.setWeapon(fw::GunMgr::E_GUN_MACHINE);
  steps(1);
  EXPECT_TRUE(screen.effect_Booster2->visible());
  EXPECT_EQ(LevelMgr::getNextUpSpeed(), 140);
  steps(180);  // a shotgun 3 s in restarts the full time
  gun.setWeapon(fw::GunMgr::E_GUN_SHOT);
  steps(frames2 - 10);
  EXPECT_TRUE(screen.effect_Booster2->visible());
  steps(20);
  EXPECT_FALSE(screen.effect_Booster2->visible());
  EXPECT_EQ(LevelMgr::getNextUpSpeed(), 40);
  EXPECT_EQ(LevelMgr::g_curGunNumber, fw::GunMgr::E_GUN_NORMAL);

  // The missile gun's golden booster is not replaced by a gun pickup, which still speeds the car.
  gun.setWeapon(fw::GunMgr::E_GUN_MISSILE);
  steps(1);
  ASSERT_TRUE(screen.effect_Booster3->visible());
  LevelMgr::setNextUpSpeed(40);
  gun.setWeapon(fw::GunMgr::E_GUN_MACHINE);
  steps(1);
  EXPECT_TRUE(screen.effect_Booster3->visible());
  EXPECT_FALSE(screen.effect_Booster2->visible());
  EXPECT_EQ(LevelMgr::getNextUpSpeed(), 140);

  // A booster running into the tunnel ends on the next frame.
  LevelMgr::m_turnelIn = true;
  steps(1);
  EXPECT_FALSE(screen.effect_Booster3->visible());
  EXPECT_FALSE(screen.getHero()->mvGoldSuperEffect->visible());
  EXPECT_EQ(LevelMgr::g_curGunNumber, fw::GunMgr::E_GUN_NORMAL);
  LevelMgr::m_turnelIn = false;
}

TEST_F(PickupsTest, RepairsAddUpOnTheRoadPopUpAndALevelUpGivesTheMissileGun) {
  fw::InGame& screen = quietRun();
  auto& hero = *screen.getHero();
  hero.setHP(45);
  screen.onHpUp(20);
  EXPECT_EQ(hero.getHP(), 50);
  EXPECT_EQ(screen.m_ImgHpUpNormal->text(), "20");
  steps(60);
  screen.onHpUp(20);
  EXPECT_EQ(screen.m_ImgHpUpNormal->text(), "40");
  steps(60 * 2 + 5);
  EXPECT_FALSE(screen.m_ImgHpUpNormal->visible());

  auto& car = *fw::CarMgr::curSelectCar;
  car.curCarLevel = 1;
  car.inLevelUpEXP = 0;
  hero.setHP(10);
  LevelMgr::addExp(40);
  EXPECT_EQ(car.curCarLevel, 2);
  EXPECT_EQ(hero.getHP(), 50);
  EXPECT_EQ(LevelMgr::g_MissileCnt, 4);
  EXPECT_TRUE(screen.m_mvLevelUp->visible());
  steps(60 * 4 + 5);
  EXPECT_FALSE(screen.m_mvLevelUp->visible());
}

}  // namespace
}  // namespace fwtest
