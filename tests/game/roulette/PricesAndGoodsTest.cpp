// No price without its goods on the roulette screen: the guaranteed success sells one level per
// press and none past an item's top, and a wheel that goes while it still turns pays its price back.
#include <string>

#include "RouletteFixture.h"
#include "engine/store/LocalStore.h"

namespace fw {
namespace {

class PricesAndGoods : public RouletteTest {
 protected:
  // A finger's tap where the player sees the button.
  void tap(const engine::Button& button) {
    const auto b = button.getBounds(button.stage());
    const float x = b.x + b.width / 2, y = b.y + b.height / 2;
    stage->touch(1, engine::TouchPhase::Began, x, y);
    frames(1);
    stage->touch(1, engine::TouchPhase::Ended, x, y);
    frames(1);
  }
  static int32_t storedCoins() {
    engine::LocalStore::closeAll();
    return static_cast<int32_t>(engine::LocalStore::open("localsavefennow").getInt("g_CashMoney").value_or(-1));
  }
};

TEST_F(PricesAndGoods, TheGuaranteedSuccessSellsOneLevelAPressAndNoneAtTheTop) {
  gachaMgr::itemGet(gachaMgr::driver, 201, 1);
  struct Case {
    const char* name;
    int32_t kind, item, level;
    int32_t price;  // 0: the item is at its top and nothing is sold
  };
  const Case cases[] = {
      {"pistol at level 3", 4, 5000, 3, 7},
      {"driver at enchant 1", 6, 201, 1, 6},
      {"pistol at level 10", 4, 5000, 10, 0},
      {"driver at its last enchant", 6, 201, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    common().price_CurLevel_PistolGun = c.kind == 4 ? c.level : 0;
    DriverStatMgr::g_arrMainDriverCharID[1].enchant = c.kind == 6 ? c.level : 0;
    LevelMgr::g_Diamond = 100;
    openWheel(c.kind, c.item, 100);
    const int32_t before = gachaMgr::getEnchatVal(c.item);
    tap(*roulette->bt_success_rullet);
    EXPECT_FALSE(roulette->bt_success_rullet->enabled()) << "off while its pop-up is open, or at the top";
    tap(*roulette->bt_success_rullet);
    // At the top even a press that reaches the handler takes nothing.
    if (c.price == 0) roulette->button_successRulletTrigger();
    EXPECT_EQ(LevelMgr::g_Diamond, 100 - c.price) << "charged once at most";
    EXPECT_EQ(gachaMgr::getEnchatVal(c.item), before + (c.price > 0 ? 1 : 0));
    frames(3);
    if (c.price == 0) {
      EXPECT_EQ(popUp(), nullptr);
      continue;
    }
    // Its pop-up's close brings the button back at the next level.
    ASSERT_NE(popUp(), nullptr);
    popUp()->bt_closeTrigger();
    EXPECT_TRUE(roulette->bt_success_rullet->enabled());
  }
}

TEST_F(PricesAndGoods, AWheelThatGoesWhileItTurnsPaysItsPriceBackAndSavesIt) {
  struct Case {
    const char* name;
    bool destroyed;  // the screen goes (a run starts) rather than its wheel being replaced
  };
  for (const Case& c : {Case{"replaced by the next visit", false}, Case{"screen destroyed", true}}) {
    SCOPED_TRACE(c.name);
    common().price_CurLevel_PistolGun = 0;
    LevelMgr::g_CashMoney = 1000;
    openWheel(4, 5000, 500);
    roulette->button_startRulletTrigger();
    swipe(150, 150, 13, 0);
    frames(5);
    ASSERT_TRUE(wheel().spinState);
    ASSERT_EQ(LevelMgr::g_CashMoney, 500);
    // The back key leaves the screen with the wheel still turning.
    roulette->button_rulletexitTrigger();
    if (c.destroyed) {
      roulette->destroy();
      roulette.reset();
    } else {
      openWheel(4, 5000, 500);
    }
    EXPECT_EQ(LevelMgr::g_CashMoney, 1000);
    EXPECT_EQ(storedCoins(), 1000) << "the refund is saved";
    EXPECT_EQ(common().price_CurLevel_PistolGun, 0) << "the stopped wheel pays nothing";
    EXPECT_EQ(engine::Log::countContaining("still turning spin's 500 coins go back"), 1u);
    EXPECT_TRUE(bar->bt_gameplay->enabled()) << "the bar's next button the spin held";
    frames(600);
    EXPECT_EQ(common().price_CurLevel_PistolGun, 0);
    EXPECT_EQ(LevelMgr::g_CashMoney, 1000);
    engine::Log::clearRecent();
    if (c.destroyed) {
      roulette = std::make_shared<UpgradeShop>();
      stage->addChild(roulette);
      roulette->setVisible(false);
      frames(1);
    }
  }
}

}  // namespace
}  // namespace fw
