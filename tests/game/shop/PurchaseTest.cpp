// The purchase grant and the store billing: payment order and the grant of each kind with the
// messages it queues, the refusals that change nothing, the billing event order (grant, consume,
// reload, attribution), a purchase cut off before its success granted once at the next inventory
// load, the signature check, unknown products and the sale's bonus.
#include <functional>

#include "ShopFixture.h"
#include "gachaMgr.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "socketNetwork/ProtocolOnResult.h"

namespace fw {
namespace {

using P = ProtocolOnResult;

// Keys are held in two counters, and the tests check their sum so as not to depend on which one a
// grant raises.
int32_t keys() { return LevelMgr::g_basicKeyPlayCnt + LevelMgr::g_extraKeyCnt; }
// Index of the first garage slot that holds this car, or -1 when no slot does.
int32_t carSlotOf(int32_t id) {
  for (size_t i = 0; i < CarMgr::vecCars.size(); ++i)
    if (CarMgr::vecCars[i]->carID == id) return static_cast<int32_t>(i);
  return -1;
}

// Buys one item of each kind from the same starting state, then checks the wallet or inventory and
// the messages queued for the server. The messages are compared in order, so a diamond pack must
// queue the play data before the diamond history.
TEST_F(ShopTest, EachKindIsGrantedWithItsSaveMessages) {
  StageMgr::dic_itemInfo[5000].price = 10;  // a gun track sold for coins
  // The granted checks read the globals when they are called, which is after the purchase. Their
  // amounts count from the 1,000,000 coins and 1000 diamonds set in the loop.
  const struct {
    int32_t id;
    std::function<bool()> granted;
    std::vector<int32_t> queued;
  } cases[] = {
      {1, [] { return LevelMgr::g_CashMoney == 1'000'000 + 3000; }, {P::PN_ApplicationBroker_SavePlayData}},
      {21,
       [] { return LevelMgr::g_Diamond == 1000 + 55; },
       {P::PN_ApplicationBroker_SavePlayData, P::PN_ApplicationBroker_HistoryOfDiamond}},
      {50, [] { return keys() == 5 + 10; }, {P::PN_ApplicationBroker_SaveKey}},
      {107,
       [] {
         // A bought car goes into slot 1 and becomes the current car at level 1.
         const int32_t slot = carSlotOf(107);
         return slot == 1 && CarMgr::curCarIndex == 1 && CarMgr::g_curCarID == 107 &&
                CarMgr::vecCars[1]->curCarLevel == 1 && LevelMgr::g_CashMoney == 1'000'000 - 12000;
       },
       {P::PN_ApplicationBroker_SaveCar}},
      {201,
       [] {
         // Unlike a car, a bought driver is not put to use: the main driver stays 200.
         return DriverStatMgr::g_arrMainDriverCharID[1].id == 201 &&
                DriverStatMgr::g_arrMainDriverCharID[1].enchant == 0 && LevelMgr::g_curMainDriverID == 200;
       },
       {P::PN_ApplicationBroker_SaveDriver}},
      {301, [] { return DriverStatMgr::g_arrAssistDriverCharID[1].id == 301; }, {P::PN_ApplicationBroker_SaveAssist}},
      {403,
       [] { return PatStatMgr::g_vecPetInvenID[1].id == 403 && PatStatMgr::g_vecPetInvenID[1].idx == 3; },
       {P::PN_ApplicationBroker_SavePet}},
      {1006, [] { return gachaMgr::g_vecHaveGachaBox[1] == 1 && LevelMgr::g_CashMoney == 1'000'000 - 5000; }, {}},
      {1007, [] { return gachaMgr::g_vecHaveGachaBox[0] == 1 && LevelMgr::g_Diamond == 1000 - 15; }, {}},
      {5004, [] { return SubWeaponMgr::getEnchant(5004) == 0 && SubWeaponMgr::g_curSubLeftID == 5004; }, {}},
      {10004, [] { return DriverStatMgr::g_haveAutoDrive == 1; }, {P::PN_ApplicationBroker_SavePlayData}},
      {5000, [] { return LevelMgr::g_CashMoney == 1'000'000 - 10; }, {}},  // paid, nothing granted
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Starts again from a fresh state for each case, because the checks expect the new goods in
    // slot 1 and count from fixed amounts.
    StateTest::SetUp();
    StageMgr::initStageJson();
    // The catalogue has just been loaded again, so the price has to be set once more.
    StageMgr::dic_itemInfo[5000].price = 10;
    LevelMgr::g_CashMoney = 1'000'000;
    LevelMgr::g_Diamond = 1000;
    gachaMgr::g_vecHaveGachaBox = {0, 0, 0};
    // Drops whatever setting up has queued, so that the comparison below sees this purchase alone.
    takeQueued();
    EXPECT_TRUE(game->_socketMgr->SendBuyItem(c.id));
    EXPECT_TRUE(c.granted());
    EXPECT_EQ(takeQueued(), c.queued);
  }
}

// With both prices set, coins are the ones that count. Exactly 8000 coins pay for the driver and
// leave the 10 diamonds alone. With 7999 the purchase is refused, although the diamonds would
// cover the price of 5: there is no falling back to the other currency.
TEST_F(ShopTest, CoinsArePaidBeforeDiamondsAndAShortWalletChangesNothing) {
  auto& driver = StageMgr::dic_itemInfo[201];
  driver.diamondprice = 5;  // also priced in diamonds
  const struct {
    int32_t coins, diamonds;
    bool paid;
    int32_t coinsAfter, diamondsAfter;
  } cases[] = {{8000, 10, true, 0, 10}, {7999, 10, false, 7999, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.coins);
    LevelMgr::g_CashMoney = c.coins;
    LevelMgr::g_Diamond = c.diamonds;
    // Empties the slot that the paid case filled, so the refusal in the next case is due to the
    // coins and not to a driver already owned.
    DriverStatMgr::g_arrMainDriverCharID[1] = {};
    takeQueued();
    EXPECT_EQ(game->_socketMgr->SendBuyItem(201), c.paid);
    EXPECT_EQ(LevelMgr::g_CashMoney, c.coinsAfter);
    EXPECT_EQ(LevelMgr::g_Diamond, c.diamondsAfter);
    // Messages are queued exactly when the purchase was paid.
    EXPECT_EQ(takeQueued().empty(), !c.paid);
  }
  // Items without any price, or without a catalogue record, are refused.
  StageMgr::dic_itemInfo[5001] = StageMgr::dic_itemInfo[5000];
  // 5001 is a copy of a record that has no price in this test, while 0 and 777 have no record.
  EXPECT_FALSE(game->_socketMgr->SendBuyItem(5001));
  EXPECT_FALSE(game->_socketMgr->SendBuyItem(0));
  EXPECT_FALSE(game->_socketMgr->SendBuyItem(777));
  EXPECT_TRUE(takeQueued().empty());
}

// The bonus is taken off the diamond price and the result stops at zero: 30 - 3 costs 27, while 2
// - 4 costs 0 and does not add 2 diamonds to the wallet.
TEST_F(ShopTest, DiamondPricesTakeTheInvitationBonusAndNeverPayThePlayer) {
  const struct {
    int32_t bonus, diamondprice;
    int32_t paid;
  } cases[] = {{3, 30, 27}, {0, 15, 15}, {4, 2, 0}, {4, 4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bonus << " " << c.diamondprice);
    LevelMgr::g_inviteAddPower = c.bonus;
    StageMgr::dic_itemInfo[1007].diamondprice = c.diamondprice;
    LevelMgr::g_Diamond = 100;
    // Without this, last() could find a call from the previous case.
    attribution->clearCalls();
    ASSERT_TRUE(game->_socketMgr->SendBuyItem(1007));
    EXPECT_EQ(LevelMgr::g_Diamond, 100 - c.paid);
    // The amount reported is what was paid and not the list price, and it is sent even when it is
    // 0.
    ASSERT_TRUE(attribution->last("setEventQuantity"));
    EXPECT_EQ(attribution->last("setEventQuantity")->args[0], std::to_string(c.paid));
    // The quantity has to be set before the action that reports it, so the action comes last.
    EXPECT_EQ(attribution->callNames().back(), "measureAction");
    EXPECT_EQ(attribution->last("measureAction")->args[0], "spent_credits");
  }
}

TEST_F(ShopTest, GoodsWithoutAFreeSlotAreNeitherPaidNorGranted) {
  // Thirteen garage slots hold other cars.
  for (size_t i = 0; i < 13; ++i) CarMgr::vecCars[i]->carID = static_cast<int32_t>(i < 7 ? 100 + i : 101 + i);
  // Enough for the car's price of 12000, so the full garage is the reason for the refusal. The ids
  // set above leave out 107 for the same purpose, since a car already owned would be written over.
  LevelMgr::g_CashMoney = 100000;
  EXPECT_FALSE(game->_socketMgr->SendBuyItem(107));
  EXPECT_EQ(LevelMgr::g_CashMoney, 100000);
  EXPECT_EQ(carSlotOf(107), -1);
  // A car already in the garage is written over in its own slot.
  CarMgr::vecCars[4]->curCarLevel = 9;
  CarMgr::vecCars[4]->enchant = 3;
  EXPECT_TRUE(game->_socketMgr->SendBuyItem(104));
  // Buying the car again starts it afresh: level 9 and enchant 3 go back to 1 and 0.
  EXPECT_EQ(CarMgr::vecCars[4]->curCarLevel, 1);
  EXPECT_EQ(CarMgr::vecCars[4]->enchant, 0);

  // Fills the pet slots from 1 on with another pet, so 403 finds no place.
  for (size_t i = 1; i < PatStatMgr::g_vecPetInvenID.size(); ++i) PatStatMgr::g_vecPetInvenID[i].id = 401;
  // Read here because the car bought above has already been paid for.
  const int32_t coins = LevelMgr::g_CashMoney;
  EXPECT_FALSE(game->_socketMgr->SendBuyItem(403));
  EXPECT_EQ(LevelMgr::g_CashMoney, coins);
  // The queue covers the whole test: one message for car 104 and none for the refused car and pet.
  EXPECT_EQ(takeQueued(), std::vector<int32_t>{P::PN_ApplicationBroker_SaveCar});
}

// During the event the packs in the holiday table grant more than usual: item 21 gives 100
// diamonds instead of 55, and item 26 gives 1000 instead of 750. Item 20 is not in the table, so
// it gives the coinUp of its own catalogue record, set to 60 here.
TEST_F(ShopTest, DuringTheHolidayAPackOutsideTheTableKeepsItsOwnAmount) {
  Assets::g_hollydayDiscountEvent = 1;
  StageMgr::dic_itemInfo[20].coinUp = 60;
  const struct { int32_t id, granted; } cases[] = {{20, 60}, {21, 100}, {22, 200}, {24, 20}, {25, 600}, {26, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // Starting from zero makes the balance after the purchase equal to the grant.
    LevelMgr::g_Diamond = 0;
    ASSERT_TRUE(game->_socketMgr->SendBuyItem(c.id));
    EXPECT_EQ(LevelMgr::g_Diamond, c.granted);
  }
}

TEST_F(ShopTest, ConfirmingInCoinsPaysAtOnceAndClosesTheWindow) {
  LevelMgr::g_CashMoney = 12000;
  openShop(1);
  shop->onBuyWindow(201);
  shop->checkBuyWindow->button_okTrigger();
  // The driver costs 8000, so 12000 coins leave 4000.
  EXPECT_EQ(LevelMgr::g_CashMoney, 4000);
  EXPECT_FALSE(shop->checkBuyWindow->visible());
  EXPECT_EQ(BuyWindow::g_BuyWindow, nullptr);
  EXPECT_FALSE(row(201).bt_buy->enabled()) << "a bought driver is sold out at once";
  EXPECT_TRUE(shop->bt_exit->enabled());

  // With too few coins left the window stays, OK disabled, until cancelled.
  shop->onBuyWindow(202);
  // The coins drop after the window has opened, so the wallet must be checked again when OK is
  // pressed.
  LevelMgr::g_CashMoney = 10;
  shop->checkBuyWindow->button_okTrigger();
  EXPECT_TRUE(shop->checkBuyWindow->visible());
  EXPECT_FALSE(shop->checkBuyWindow->bt_ok->enabled());
  shop->checkBuyWindow->button_cashCancelTrigger();
  // The same window serves the next item, so cancelling has to undo the disabled button.
  EXPECT_TRUE(shop->checkBuyWindow->bt_ok->enabled());

  // Auto drive stays sold out across page rebuilds once owned.
  LevelMgr::g_CashMoney = 30000;
  shop->onTriggerShopPage(4);
  frames(3);
  shop->onBuyWindow(10004);
  shop->checkBuyWindow->button_okTrigger();
  EXPECT_FALSE(row(10004).bt_buy->enabled());
  shop->onTriggerShopPage(4);
  // The page was built anew, so the disabled button must come from what the player owns and not
  // from the earlier click.
  EXPECT_FALSE(row(10004).bt_buy->enabled());
}

// Checks the mapping in both directions. Neither side can be computed from the other: item 24 is
// diamond_9 while item 20 is diamond_10, and the numbers skip again after 22. Coin packs and keys
// have a revenue of 0.
TEST(StoreProducts, ItemNumbersProductsAndRevenue) {
  const struct {
    int32_t item;
    const char* product;
    double revenue;
  } cases[] = {{1, "coin1", 0},
               {2, "coin2", 0},
               {3, "coin3", 0},
               {24, "fennow.diamond_9", 1},
               {20, "fennow.diamond_10", 1},
               {21, "fennow.diamond_11", 5},
               {22, "fennow.diamond_12", 10},
               {25, "fennow.diamond_13", 30},
               {26, "fennow.diamond_14", 50},
               {50, "key50", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(InAppPurchasesAndroidMgr::getItemID(c.item), c.product);
    EXPECT_EQ(InAppPurchasesAndroidMgr::getItemNumber(c.product), c.item);
    EXPECT_EQ(InAppPurchasesAndroidMgr::getRevenue(c.item), c.revenue);
  }
  // An item without a store product gives this text, and an unknown product gives the number 0, so
  // callers have to check for both.
  EXPECT_EQ(InAppPurchasesAndroidMgr::getItemID(4), "purchase fail");
  EXPECT_EQ(InAppPurchasesAndroidMgr::getItemNumber("my_spell"), 0);
}

// A store whose consume notes what the player owned at that moment.
class ProbingStore : public engine::FakeStoreBilling {
 public:
  // Calls the base first so the consume is still recorded, then notes the diamonds. This is how a
  // test can see that the grant came before the consume, which the list of store calls cannot
  // show.
  void consume(const std::string& productId) override {
    FakeStoreBilling::consume(productId);
    diamondsAtConsume.push_back(LevelMgr::g_Diamond);
  }
  std::vector<int32_t> diamondsAtConsume;
};

// Follows one purchase from the OK button to the report. Granting before consuming matters: if the
// game stops between the two, the store still has the order and the next inventory load can settle
// it.
TEST_F(ShopTest, AStorePurchaseIsGrantedThenConsumedReloadedAndReported) {
  auto probe = std::make_shared<ProbingStore>();
  billing = probe;
  // The probe replaces the fixture's store before startBilling, so that the manager works with it.
  engine::NativeServices::install(probe);
  LevelMgr::g_CashMoney = 0;
  openShop(4);
  auto& manager = startBilling();
  std::vector<BuyData> seen;
  // Collects the events in a local list, so the test can count them as well as read their data.
  game->broadcastBuyEvent->addEventListener(BuyEvent::BUY_COMPLETE,
                                            [&](engine::Event& e) { seen.push_back(e.as<BuyEvent>()->data()); });

  // OK on a money item: the server hears of it and the store starts; the window waits.
  shop->onBuyWindow(26);
  takeQueued();
  shop->checkBuyWindow->button_okTrigger();
  ASSERT_TRUE(billing->last("purchase"));
  EXPECT_EQ(billing->last("purchase")->args, (std::vector<std::string>{"fennow.diamond_14", "null"}));
  // The server is told about the attempt before there is a result, and nothing has been granted
  // yet.
  EXPECT_EQ(takeQueued(), std::vector<int32_t>{P::PN_ApplicationBroker_DeveloperPayload});
  EXPECT_TRUE(shop->checkBuyWindow->visible());
  EXPECT_FALSE(shop->checkBuyWindow->bt_ok->enabled());
  EXPECT_EQ(manager.m_payload, "null");

  // From here on the list holds just the calls that the success causes.
  billing->clearCalls();
  succeed(receipt("fennow.diamond_14", "GPA.1"));
  EXPECT_EQ(LevelMgr::g_Diamond, 750);
  EXPECT_EQ(billing->callNames(), (std::vector<std::string>{"verifyPurchase", "consume", "loadInventory"}));
  EXPECT_EQ(probe->diamondsAtConsume, std::vector<int32_t>{750}) << "granted before the consume";
  const auto* report = attribution->last("measureActionWith");
  ASSERT_TRUE(report);
  EXPECT_EQ(report->args[0], "purchase");
  // The report carries the fixed revenue of the item, 50, while the event below carries a price of
  // 0.99. The two are separate values.
  EXPECT_EQ(report->args[2], "50");
  EXPECT_EQ(report->args[3], "USD");
  EXPECT_EQ(report->args[4], "fennow.diamond_14");
  EXPECT_EQ(report->args[5], "-1");
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].itemidNum, 26);
  EXPECT_DOUBLE_EQ(seen[0].price, 0.99);
  EXPECT_EQ(seen[0].payload, "null");
  EXPECT_EQ(seen[0].plaform, Assets::ANDROID);
  EXPECT_FALSE(shop->checkBuyWindow->visible()) << "the grant closes the window";
  EXPECT_FALSE(Assets::paymentRecipt.empty());

  // The same order again (a store that reports it twice) is not granted twice.
  succeed(receipt("fennow.diamond_14", "GPA.1"));
  // The order id decides, not the product: the same product under a new order id is granted again,
  // as the sale test below shows.
  EXPECT_EQ(LevelMgr::g_Diamond, 750);
  EXPECT_EQ(seen.size(), 1u);
  // Nothing of a receipt or its signature goes to the log.
  EXPECT_EQ(engine::Log::countContaining("token-GPA"), 0u);
  EXPECT_EQ(engine::Log::countContaining("SIG-GPA"), 0u);
}

TEST_F(ShopTest, APurchaseCutOffBeforeItsSuccessIsGrantedOnceAtTheNextInventoryLoad) {
  // The store's first inventory comes at start-up, before the profile is loaded: it waits.
  auto& manager = startBilling(false);
  const auto held = receipt("coin2", "GPA.7");
  // The profile is not ready yet. Coins granted now could be overwritten when it loads, so the
  // order is neither granted nor consumed.
  billing->inventoryLoaded.emit({held});
  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
  EXPECT_EQ(billing->count("consume"), 0u);
  manager.profileReady();
  // Once the profile is ready the manager asks for the inventory again and does not grant from the
  // list it was given earlier.
  EXPECT_EQ(billing->callNames(), std::vector<std::string>{"loadInventory"});
  billing->inventoryLoaded.emit({held});
  // coin2 is worth 18000 coins, and this balance must not change while the same order keeps coming
  // back.
  EXPECT_EQ(LevelMgr::g_CashMoney, 18000);
  EXPECT_EQ(billing->count("consume"), 1u);
  EXPECT_EQ(attribution->count("measureActionWith"), 1u);

  // The consume did not reach the store: the next load finds the order again and only consumes it.
  billing->inventoryLoaded.emit({held});
  EXPECT_EQ(LevelMgr::g_CashMoney, 18000);
  // The counts run on from the step above: a second consume, but still one report.
  EXPECT_EQ(billing->count("consume"), 2u);
  EXPECT_EQ(attribution->count("measureActionWith"), 1u);

  // Nor after a restart: the granted orders are kept in their store.
  engine::LocalStore::closeAll();
  startBilling();
  billing->inventoryLoaded.emit({held});
  EXPECT_EQ(LevelMgr::g_CashMoney, 18000);

  // A failed attempt to buy a product the store still holds for the player does not consume it.
  const auto other = receipt("coin3", "GPA.8");
  // A receipt that does not pass the check leaves coin3 held by the store but not granted, which
  // is the state the next step needs.
  billing->receiptsGenuine = false;
  billing->inventoryLoaded.emit({other});
  billing->clearCalls();
  billing->purchaseFailed.emit("coin3", "item already owned");
  // Consuming here would use up a purchase that the player has paid for and not yet received, so
  // the manager just loads the inventory again.
  EXPECT_EQ(billing->callNames(), std::vector<std::string>{"loadInventory"});
  billing->receiptsGenuine = true;
  billing->inventoryLoaded.emit({other});
  // Now that the check passes, the same order is granted: 18000 + 40000 makes 58000.
  EXPECT_EQ(LevelMgr::g_CashMoney, 18000 + 40000);
}

// Here the store has not reported the product as held, so a failure consumes it and then loads the
// inventory. Compare the failed coin3 purchase in the test above.
TEST_F(ShopTest, AFailedPurchaseConsumesItsProductAndGrantsNothing) {
  startBilling();
  const int32_t before = keys();
  billing->purchaseFailed.emit("key50", "user cancelled");
  EXPECT_EQ(keys(), before);
  EXPECT_EQ(billing->callNames(), (std::vector<std::string>{"consume", "loadInventory"}));
  EXPECT_EQ(billing->last("consume")->args[0], "key50");
}

TEST_F(ShopTest, AReceiptThatFailsTheSignatureCheckGrantsNothing) {
  startBilling();
  billing->receiptsGenuine = false;
  succeed(receipt("coin3", "GPA.9"));
  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
  // Without a consume the order stays in the store, so a later load can still grant it once its
  // receipt passes.
  EXPECT_EQ(billing->count("consume"), 0u);
  EXPECT_EQ(attribution->count("measureActionWith"), 0u);
  EXPECT_EQ(engine::Log::countContaining("does not check"), 1u);
}

// An order for an unknown product is still consumed, so it does not come back with each inventory
// load. Its receipt is written to the orders store, so there is a record of what the player paid
// for.
TEST_F(ShopTest, AProductTheGameDoesNotSellGrantsNothingAndKeepsItsReceipt) {
  startBilling();
  const auto odd = receipt("my_spell", "GPA.11");
  succeed(odd);
  EXPECT_EQ(LevelMgr::g_CashMoney, 0);
  EXPECT_EQ(LevelMgr::g_Diamond, 0);
  EXPECT_EQ(billing->count("consume"), 1u) << "settled in the store";
  ASSERT_TRUE(attribution->last("measureActionWith"));
  // An unknown product has item number 0 and is reported with no revenue.
  EXPECT_EQ(attribution->last("measureActionWith")->args[2], "0");
  const auto kept =
      engine::LocalStore::open(InAppPurchasesAndroidMgr::ordersStoreName).getTextArray("unmatchedReceipts");
  ASSERT_TRUE(kept);
  // The receipt is kept as the exact JSON text that the store delivered.
  EXPECT_EQ(*kept, std::vector<std::string>{odd.json});
  EXPECT_EQ(engine::Log::countContaining("receipt is kept"), 1u);
  EXPECT_EQ(engine::Log::countContaining("token-GPA"), 0u);
}

// The flag g_discountEvent1 controls the bonus. At 1, the pack brings 5 keys and pet 403 besides
// its 10 diamonds, and the flag goes to 2. The second order finds 2 and adds just its 10 diamonds,
// 20 in total.
TEST_F(ShopTest, TheDiamondSaleBonusComesOnceWithTheTenDiamondPack) {
  openShop(0);
  startBilling();
  Assets::g_discountEvent1 = 1;
  const int32_t before = keys();
  succeed(receipt("fennow.diamond_9", "GPA.20"));
  EXPECT_EQ(keys(), before + 5);
  EXPECT_NE(PatStatMgr::getPetEnchantNum(403), -1);
  EXPECT_EQ(LevelMgr::g_Diamond, 10);
  EXPECT_EQ(Assets::g_discountEvent1, 2);
  // The shop was opened on page 0, so the purchase itself has moved it to page 4.
  EXPECT_EQ(shop->curItemListPage, 4);

  succeed(receipt("fennow.diamond_9", "GPA.21"));
  EXPECT_EQ(keys(), before + 5);
  EXPECT_EQ(LevelMgr::g_Diamond, 20);
}

TEST_F(ShopTest, WithoutABillingServiceTheManagerStaysInert) {
  // Has to be set before the manager is built, since started() is checked right after
  // construction.
  billing->supported = false;
  InAppPurchasesAndroidMgr manager;
  EXPECT_FALSE(manager.started());
  manager.purchaseLevelPack("coin1");
  // The request must end in the manager and not reach the store.
  EXPECT_EQ(billing->count("purchase"), 0u);
  EXPECT_EQ(engine::Log::countContaining("Android Billing is not supported on this platform."), 1u);
}

}  // namespace
}  // namespace fw
