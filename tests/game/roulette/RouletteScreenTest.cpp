// The roulette screen: prices and button states per wheel kind, taking the price of a spin, the
// guaranteed success, paid spins that go with their wheel, the finger hint and the exit's routes.
#include "RouletteFixture.h"
#include "engine/sound/SoundSystem.h"
#include "screens/store/Shop.h"

namespace fw {
namespace {

class Screen : public RouletteTest {};

// Each row sets levels and wallet first, opens a wheel and reads the buttons with no frame run in
// between. The invite bonus comes off a draw's price as a flat amount: 40 - 4 = 36 for a car, 20 -
// 4 = 16 for a driver. The success price grows by two per level: 2 x level + 1 for the gun (9
// gives 19) and 2 x number + 2 for an enchant (9 gives 20). At level or number 10 both buttons are
// off, whatever the wallet holds.
TEST_F(Screen, PricesAndButtonsFollowTheKindTheItemAndTheWallet) {
  gachaMgr::itemGet(gachaMgr::driver, 201, 1);
  struct Case {
    const char* name;
    int32_t kind, item, price;  // price: what the opener hands in
    int32_t level;              // gun level or the driver's stored enchant
    int32_t coins, diamonds, bonus;
    const char* startText;
    bool startOn, diamondIcon;
    bool successShown, successOn;
    const char* successText;
  };
  const Case cases[] = {
      {"car draw", 0, 0, 0, 0, 0, 40, 0, "40", true, true, false, false, "0"},
      {"car draw, bonus 4, short", 0, 0, 0, 0, 0, 35, 4, "36", false, true, false, false, "0"},
      {"driver draw, bonus 4", 1, 0, 0, 0, 0, 16, 4, "16", true, true, false, false, "0"},
      {"assistant draw", 2, 0, 0, 0, 0, 19, 0, "20", false, true, false, false, "0"},
      {"pet draw", 3, 0, 0, 0, 0, 20, 0, "20", true, true, false, false, "0"},
      {"gun at level 9", 4, 5000, 2575, 9, 2575, 0, 0, "2575", true, false, true, true, "19"},
      {"gun at level 9, one coin short", 4, 5000, 2575, 9, 2574, 0, 0, "2575", false, false, true, true, "19"},
      {"gun at level 10", 4, 5000, 0, 10, 99999, 99, 0, "3090", false, false, true, false, "21"},
      {"bonus wheel", 5, 0, 0, 0, 1, 0, 0, "1", true, false, false, false, "0"},
      {"bonus wheel without coins", 5, 0, 0, 0, 0, 0, 0, "1", false, false, false, false, "0"},
      {"enchant number 9", 6, 201, 1000, 8, 1000, 0, 0, "1000", true, false, true, true, "20"},
      {"enchant number 10", 6, 201, 1000, 9, 9999, 99, 0, "1000", false, false, true, false, "22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row clears the level of the kind it does not test, so that a level from an earlier row
    // cannot leak into the next wheel.
    common().price_CurLevel_PistolGun = c.kind == 4 ? c.level : 0;
    DriverStatMgr::g_arrMainDriverCharID[1].enchant = c.kind == 6 ? c.level : 0;
    LevelMgr::g_CashMoney = c.coins;
    LevelMgr::g_Diamond = c.diamonds;
    LevelMgr::g_inviteAddPower = c.bonus;
    openWheel(c.kind, c.item, c.price);
    EXPECT_EQ(Assets::curScreen, 6);
    EXPECT_EQ(roulette->bt_start_rullet->text(), c.startText);
    EXPECT_EQ(roulette->bt_start_rullet->enabled(), c.startOn);
    EXPECT_EQ(roulette->tempImage->visible(), c.diamondIcon);
    EXPECT_EQ(roulette->tempImage2->visible(), !c.diamondIcon);
    EXPECT_EQ(roulette->bt_success_rullet->visible(), c.successShown);
    EXPECT_EQ(roulette->bt_success_rullet->enabled(), c.successOn);
    if (c.successShown) {
      EXPECT_EQ(roulette->bt_success_rullet->text(), c.successText);
    }
    EXPECT_FALSE(bar->bt_gameplay->visible()) << "the bar's next button hides on this screen";
    EXPECT_FLOAT_EQ(roulette->CircleSprite->x(), 160);
    EXPECT_FLOAT_EQ(roulette->CircleSprite->y(), 200);
  }
}

// A price of -1 has to be caught explicitly: a plain check of 5000 coins >= -1 would pass, and
// taking -1 would leave the player with 5001 coins.
TEST_F(Screen, AnEnchantWithoutAPriceIsNotForSale) {
  gachaMgr::itemGet(gachaMgr::driver, 201, 1);
  LevelMgr::g_CashMoney = 5000;
  LevelMgr::g_Diamond = 50;
  openWheel(6, 201, -1);
  EXPECT_FALSE(roulette->bt_start_rullet->enabled());
  EXPECT_FALSE(roulette->bt_success_rullet->enabled());
  EXPECT_EQ(engine::Log::countContaining("not for sale"), 1u);
  // The handler is called directly, past the disabled button, so the refusal has to sit in the
  // handler itself.
  roulette->button_startRulletTrigger();
  EXPECT_EQ(LevelMgr::g_CashMoney, 5000) << "a price below 0 never pays the player";
  EXPECT_FALSE(wheel().isRulletCoinIn);
}

// Payment happens inside the button's handler, before any swipe: coins for kinds 4 to 6, diamonds
// for the draws, as in 25 - 20 = 5 for a driver. An amount equal to the price is enough (700 for
// 700); one coin or diamond short changes neither wallet nor wheel and plays no sound.
TEST_F(Screen, TheStartButtonTakesThePriceAndArmsTheWheel) {
  struct Case {
    const char* name;
    int32_t kind, item, price;
    int32_t coins, diamonds;
    bool pays;
    int32_t coinsAfter, diamondsAfter;
    size_t sounds;  // a diamond spin plays "buyCancel" and then "buyOk"
  };
  const Case cases[] = {
      {"gun wheel", 4, 5000, 500, 600, 0, true, 100, 0, 1},
      {"bonus wheel", 5, 0, 0, 1, 0, true, 0, 0, 1},
      {"enchant wheel", 6, 5000, 700, 700, 0, true, 0, 0, 1},
      {"driver draw", 1, 0, 0, 0, 25, true, 0, 5, 2},
      {"gun wheel, coins short", 4, 5000, 500, 499, 0, false, 499, 0, 0},
      {"car draw, diamonds short", 0, 0, 0, 0, 39, false, 0, 39, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelMgr::g_CashMoney = c.coins;
    LevelMgr::g_Diamond = c.diamonds;
    shopCircle& w = openWheel(c.kind, c.item, c.price);
    // Counted after opening, so that only the sounds of the payment enter the difference.
    const size_t playing = sounds();
    roulette->button_startRulletTrigger();
    EXPECT_EQ(LevelMgr::g_CashMoney, c.coinsAfter);
    EXPECT_EQ(LevelMgr::g_Diamond, c.diamondsAfter);
    EXPECT_EQ(w.isRulletCoinIn, c.pays);
    EXPECT_EQ(sounds() - playing, c.sounds);
    EXPECT_TRUE(takeQueued().empty()) << "the price is taken locally only";
    if (c.pays) {
      EXPECT_FALSE(roulette->bt_start_rullet->enabled());
      EXPECT_FALSE(roulette->bt_exit->enabled());
      EXPECT_FALSE(roulette->bt_success_rullet->enabled());
      EXPECT_FALSE(bar->bt_gameplay->visible());
      EXPECT_EQ(bar->price_myMoney->text(), std::to_string(c.coinsAfter));
      EXPECT_TRUE(w.vecColorCollisionBox[0]->visible());
    }
    w.isRulletCoinIn = false;  // this case's spin is spent, not paid back by the next wheel
  }
}

// Fifteen frames last 250 ms, so the first checks fall 250, 750 and 1250 ms after the payment: one
// picture, the other, then the first again.
TEST_F(Screen, TheFingerHintCyclesUntilTheFingerMoves) {
  LevelMgr::g_CashMoney = 1;
  openWheel(5);
  roulette->button_startRulletTrigger();
  frames(15);  // 250 ms
  EXPECT_TRUE(roulette->m_imgFingerMid->visible());
  EXPECT_FALSE(roulette->m_imgFingerDown->visible());
  frames(30);  // 750 ms
  EXPECT_FALSE(roulette->m_imgFingerMid->visible());
  EXPECT_TRUE(roulette->m_imgFingerDown->visible());
  EXPECT_FLOAT_EQ(roulette->m_imgFingerDown->x(), roulette->m_imgFingerMid->x());
  frames(30);  // a new cycle
  EXPECT_TRUE(roulette->m_imgFingerMid->visible());
  // A slow move hides the hint; its release starts nothing and brings the hint back.
  stage->touch(1, engine::TouchPhase::Began, 150, 150);
  // Five pixels stay under the 12 that a clockwise release must pass, so the spin remains paid and
  // waits for another swipe.
  stage->touch(1, engine::TouchPhase::Moved, 155, 150);
  EXPECT_FALSE(roulette->m_imgFingerMid->visible());
  EXPECT_FALSE(roulette->m_imgFingerDown->visible());
  stage->touch(1, engine::TouchPhase::Ended, 155, 150);
  EXPECT_TRUE(wheel().isRulletCoinIn);
  frames(15);
  EXPECT_TRUE(roulette->m_imgFingerMid->visible());
  EXPECT_FALSE(roulette->bt_exit->enabled()) << "the exit stays off while the spin is paid";
}

// The success button sells one level for diamonds without a spin: 2 x 3 + 1 = 7 for the gun at
// level 3, 2 x 2 + 2 = 6 for enchant number 2. The handler raises the level and queues its
// messages at once; the pop-up follows some frames later, and closing it brings a new wheel at the
// new level.
TEST_F(Screen, TheGuaranteedSuccessRaisesTheItemForDiamonds) {
  gachaMgr::itemGet(gachaMgr::driver, 201, 1);
  takeQueued();
  struct Case {
    const char* name;
    int32_t kind, item, level, diamonds;
    bool buys;
    std::vector<int32_t> messages;  // the gun's success queues no SaveItem
    const char* nextSuccess;        // the success button's price at the new level
  };
  const Case cases[] = {
      {"gun at level 3 for 7", 4, 5000, 3, 7, true, {}, "9"},
      {"gun at level 3, short", 4, 5000, 3, 6, false, {}, ""},
      {"driver at enchant number 2 for 6", 6, 201, 1, 6, true, {P::PN_ApplicationBroker_SaveDriver}, "8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    common().price_CurLevel_PistolGun = c.kind == 4 ? c.level : 0;
    DriverStatMgr::g_arrMainDriverCharID[1].enchant = c.kind == 6 ? c.level : 0;
    LevelMgr::g_Diamond = c.diamonds;
    LevelMgr::g_CashMoney = 100000;
    openWheel(c.kind, c.item, 100);
    const int32_t before = gachaMgr::getEnchatVal(c.item);
    roulette->button_successRulletTrigger();
    EXPECT_EQ(gachaMgr::getEnchatVal(c.item), before + (c.buys ? 1 : 0));
    EXPECT_EQ(LevelMgr::g_Diamond, c.buys ? 0 : c.diamonds);
    EXPECT_EQ(takeQueued(), c.messages);
    if (!c.buys) continue;
    EXPECT_FALSE(roulette->bt_success_rullet->enabled()) << "no second success at the old level";
    EXPECT_TRUE(roulette->bt_start_rullet->enabled()) << "a spin can still be paid under its pop-up";
    EXPECT_TRUE(roulette->bt_exit->enabled());
    frames(3);
    ASSERT_NE(popUp(), nullptr);
    EXPECT_EQ(popUp()->m_ItemID, c.item);
    EXPECT_EQ(popUp()->m_ItemCnt, c.kind == 4 ? 10 : 1);
    // A spin paid under the pop-up goes with the wheel its close replaces, and back to the wallet.
    roulette->button_startRulletTrigger();
    // Proves that the spin was paid; without this the refund check below would also pass on a
    // wallet that never changed.
    ASSERT_LT(LevelMgr::g_CashMoney, 100000);
    // Its close shows the wheel again at the next level's prices.
    popUp()->bt_closeTrigger();
    EXPECT_EQ(LevelMgr::g_CashMoney, 100000);
    EXPECT_TRUE(roulette->bt_start_rullet->enabled());
    // The wheel was opened at 100 coins but comes back at the table's price: entry 4 for a gun
    // raised from 3 to 4, enchant number 3 for a driver raised from number 2.
    const int32_t next = c.kind == 4 ? LevelMgr::g_arrRulletPrice[4]
                                     : DriverStatMgr::getEnchantPrice(3, StageMgr::dic_itemInfo.at(201).itemClass);
    EXPECT_EQ(roulette->bt_start_rullet->text(), std::to_string(next));
    EXPECT_EQ(roulette->bt_success_rullet->text(), c.nextSuccess);
    // Enabled although the wallet now holds 0 diamonds: the button's state follows the level, and
    // the handler checks the diamonds.
    EXPECT_TRUE(roulette->bt_success_rullet->enabled());
  }
}

// The refund comes with the next wheel and in the currency that paid: 1000 - 500 + 500 coins, or
// 30 - 20 + 20 diamonds. It hangs on isRulletCoinIn, which stays true on a paid wheel that was not
// released and is cleared once a spin starts.
TEST_F(Screen, ASpinPaidAndNeverReleasedIsPaidBackWhenItsWheelGoes) {
  struct Case {
    const char* name;
    int32_t kind, item, price;
    bool diamonds;
  };
  for (const Case& c : {Case{"gun wheel", 4, 5000, 500, false}, Case{"pet draw", 3, 0, 0, true}}) {
    SCOPED_TRACE(c.name);
    LevelMgr::g_CashMoney = 1000;
    LevelMgr::g_Diamond = 30;
    openWheel(c.kind, c.item, c.price);
    roulette->button_startRulletTrigger();
    ASSERT_TRUE(wheel().isRulletCoinIn);
    // The back key leaves with the spin paid; the next visit builds a new wheel.
    roulette->button_rulletexitTrigger();
    openWheel(c.kind, c.item, c.price);
    EXPECT_EQ(LevelMgr::g_CashMoney, 1000);
    EXPECT_EQ(LevelMgr::g_Diamond, 30);
    EXPECT_EQ(engine::Log::countContaining("go back to the wallet"), 1u);
    EXPECT_TRUE(roulette->bt_exit->enabled()) << "the exit the paid spin held comes back with the refund";
    engine::Log::clearRecent();
  }
  // A spin that ran is not paid back.
  LevelMgr::g_CashMoney = 1000;
  openWheel(4, 5000, 500);
  roulette->button_startRulletTrigger();
  swipe(150, 150, 13, 0);
  spinOut();
  // A wrong refund would bring the wallet back to 1000 here. The spin itself cannot add coins,
  // since every slot of a level-0 gun wheel holds the gun.
  openWheel(4, 5000, 600);
  EXPECT_EQ(LevelMgr::g_CashMoney, 500);
}

// Kinds 4 to 6 return to the store and set curScreen to 3; the draws return to the Shop and set it
// to 5. The wheel object survives the exit, so a later opening can still find an unspent payment
// on it.
TEST_F(Screen, TheExitLeadsBackToWhereTheWheelWasOpened) {
  for (const int32_t kind : {4, 5, 6}) {
    SCOPED_TRACE(kind);
    openWheel(kind, kind == 5 ? 0 : 5000, 100);
    roulette->button_rulletexitTrigger();
    EXPECT_FALSE(roulette->visible());
    EXPECT_TRUE(store->visible());
    EXPECT_EQ(Assets::curScreen, 3);
    EXPECT_NE(roulette->_shopCircle, nullptr) << "the wheel stays in place";
  }
  // The draws go back to the shop that opened them.
  auto shop = std::make_shared<Shop>();
  stage->addChild(shop);
  // Hidden first, so that its being visible after the exit can only come from the exit.
  shop->setVisible(false);
  for (const int32_t kind : {0, 3}) {
    SCOPED_TRACE(kind);
    openWheel(kind);
    roulette->button_rulletexitTrigger();
    EXPECT_FALSE(roulette->visible());
    EXPECT_TRUE(shop->visible());
    EXPECT_EQ(Assets::curScreen, 5);
    shop->setVisible(false);
  }
  shop->destroy();
  Assets::inShop.reset();
}

// Hiding the screen must not stop the wheel's frame updates: a started spin has already lost its
// paid flag, so it would get no refund, and its prize would be lost if the wheel stood still.
TEST_F(Screen, AHiddenScreenIgnoresTouchesWhileItsWheelStillTurnsAndPays) {
  LevelMgr::g_CashMoney = 600;
  openWheel(4, 5000, 500);
  roulette->button_startRulletTrigger();
  swipe(150, 150, 13, 0);
  ASSERT_TRUE(wheel().spinState);
  roulette->button_rulletexitTrigger();
  spinOut();
  EXPECT_EQ(common().price_CurLevel_PistolGun, 1) << "the wheel keeps turning and pays behind the garage";
}

}  // namespace
}  // namespace fw
