// A scripted visit from the garage to the gun-upgrade wheel and back, tapped and swiped where the
// player's finger would go: the pistol's upgrade button, the start button, a swipe on the wheel,
// the reward pop-up with its stat panel, its close and the exit. Each step is drawn into a
// screenshot under roulette_shots/ for looking at.
#include <filesystem>

#include "RouletteFixture.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "screens/store/StoreInventory/ItemInfoWindow.h"

namespace fw {
namespace {

class RouletteRun : public RouletteTest {
 protected:
  void shoot(const std::string& name) {
    std::filesystem::create_directories("roulette_shots");
    engine::Renderer renderer;
    renderer.renderStage(*stage, backend);
    ASSERT_TRUE(backend.savePng("roulette_shots/" + name + ".png"));
  }
  void tap(engine::Point p) {
    stage->touch(1, engine::TouchPhase::Began, p.x, p.y);
    frames(1);
    stage->touch(1, engine::TouchPhase::Ended, p.x, p.y);
    frames(1);
  }
  // The middle of a centred button on the stage.
  static engine::Point middle(const engine::DisplayObject& o) {
    const auto b = o.getBounds(o.stage());
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  engine::OffscreenBackend backend{320, 568, 1};
};

TEST_F(RouletteRun, FromThePistolsPanelToAPaidOutSpinAndBack) {
  stage->setColor(0x203040);
  LevelMgr::g_CashMoney = 3000;
  LevelMgr::g_Diamond = 5;
  store->setVisible(true);
  store->addLayer();
  frames(3);
  ItemInfoWindow* pistol = openPanel();
  ASSERT_NE(pistol, nullptr);
  ASSERT_EQ(pistol->m_itemid, 5000);
  shoot("01_garage_pistol_panel");

  tap(middle(*pistol->upgradeButton));
  ASSERT_TRUE(roulette->visible());
  ASSERT_FALSE(store->visible());
  EXPECT_EQ(Assets::curScreen, 6);
  EXPECT_EQ(roulette->curRulletNumber, UpgradeShop::GUN_UPGRADE);
  EXPECT_EQ(roulette->bt_start_rullet->text(), "500");
  EXPECT_EQ(roulette->bt_success_rullet->text(), "1");
  shoot("02_gun_wheel");

  tap(middle(*roulette->bt_start_rullet));
  EXPECT_EQ(LevelMgr::g_CashMoney, 2500);
  ASSERT_TRUE(wheel().isRulletCoinIn);
  frames(20);
  EXPECT_TRUE(roulette->m_imgFingerMid->visible());
  shoot("03_spin_paid_finger_hint");

  // A quick stroke to the right across the top of the wheel.
  stage->touch(1, engine::TouchPhase::Began, 120, 120);
  frames(1);
  stage->touch(1, engine::TouchPhase::Moved, 140, 118);
  frames(1);
  stage->touch(1, engine::TouchPhase::Ended, 140, 118);
  ASSERT_TRUE(wheel().spinState);
  frames(12);
  shoot("04_wheel_spinning");
  spinOut();
  EXPECT_EQ(common().price_CurLevel_PistolGun, 1);
  EXPECT_EQ(takeQueued(), std::vector<int32_t>{P::PN_ApplicationBroker_SaveItem});
  frames(4);
  ASSERT_NE(popUp(), nullptr);
  EXPECT_EQ(popUp()->m_ItemID, 5000);
  const auto& rows = popUp()->m_layoutSilde->rows;
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[1].label, "upgrade_Lv");
  EXPECT_EQ(rows[1].value, "2") << "the panel shows the new level";
  frames(30);
  shoot("05_reward_pop_up");

  tap(middle(*popUp()->bt_close));
  EXPECT_EQ(popUp(), nullptr);
  EXPECT_EQ(roulette->bt_start_rullet->text(), std::to_string(LevelMgr::g_arrRulletPrice[1]));
  EXPECT_TRUE(roulette->bt_start_rullet->enabled());
  EXPECT_TRUE(roulette->bt_exit->enabled());
  shoot("06_wheel_again_at_level_1");

  tap(middle(*roulette->bt_exit));
  EXPECT_FALSE(roulette->visible());
  EXPECT_TRUE(store->visible());
  EXPECT_EQ(Assets::curScreen, 3);
  shoot("07_back_in_the_garage");
  for (const std::string& line : engine::Log::recent())
    EXPECT_EQ(line.find("missing texture"), std::string::npos) << line;
}

TEST_F(RouletteRun, TheBonusWheelAfterARunPaysACarsPopUpAndItsStatPanel) {
  stage->setColor(0x203040);
  LevelMgr::g_CashMoney = 10;
  StageMgr::g_CurStageIdx = 3;
  StageMgr::g_arrStageLevel[3] = 9;
  StageMgr::g_ClearStageIdx = 2;
  StageMgr::g_stageGetDiamond.assign(30, 0);
  LevelMgr::g_rewardGachaDiamondCnt = 3;
  store->setVisible(false);
  roulette->setVisible(true);
  roulette->initShopCircle(UpgradeShop::STAGE_BONUS);
  frames(2);
  EXPECT_EQ(roulette->bt_start_rullet->text(), "1");
  EXPECT_FALSE(roulette->bt_success_rullet->visible());
  shoot("11_bonus_wheel");
  // The stage-clear car's pop-up, shown the way the garage shows it, with the car's stat panel.
  gachaMgr::itemGet(gachaMgr::car, 104, 1);
  StageMgr::dic_itemInfo.at(104).protectCnt = 2;
  wheel().popUpResultWindow(104, gachaMgr::car, 1, 0, true);
  frames(12);
  ASSERT_NE(popUp(), nullptr);
  ASSERT_TRUE(popUp()->m_pBasiCar);
  shoot("12_car_reward_with_stat_panel");
  for (const std::string& line : engine::Log::recent())
    EXPECT_EQ(line.find("missing texture"), std::string::npos) << line;
}

}  // namespace
}  // namespace fw
