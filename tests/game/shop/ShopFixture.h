// A shop on a stage over the garage's fixture: the root controller that receives the purchase-
// completed event, its server link with a readable send stack, and recording fakes of the store
// and the install-attribution service.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BuyEvent.h"
#include "Game.h"
#include "InAppPurchasesAndroidMgr.h"
#include "engine/display/TouchEvent.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/store/LocalStore.h"
#include "game/garage/GarageFixture.h"
#include "screens/ExitWindow.h"
#include "screens/store/BuyWindow.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/ItemExplainWindow.h"
#include "screens/store/Shop.h"
#include "screens/store/ShopItem.h"
#include "screens/store/ShopItemList.h"
#include "socketNetwork/SocketMgr.h"
#include "support/native/FakeInstallAttribution.h"
#include "support/native/FakeStoreBilling.h"

namespace fw {

class ShopTest : public GarageTest {
 protected:
  void SetUp() override {
    GarageTest::SetUp();
    engine::LocalStore::open(InAppPurchasesAndroidMgr::ordersStoreName).clear();
    billing = std::make_shared<engine::FakeStoreBilling>();
    attribution = std::make_shared<engine::FakeInstallAttribution>();
    engine::NativeServices::install(billing);
    engine::NativeServices::install(attribution);
    game = std::make_shared<Game>();
    Assets::myGame = game;
    game->_socketMgr = SocketMgr::create(game);
    Game::fillSocketShell(game->_socketMgr->shell, game);
    Assets::g_PlatformType = Assets::ANDROID;
    Assets::g_hollydayDiscountEvent = 0;
    Assets::g_discountEvent1 = 0;
    LevelMgr::g_CashMoney = 0;
    LevelMgr::g_Diamond = 0;
    LevelMgr::g_inviteAddPower = 0;
  }

  void TearDown() override {
    if (BuyWindow::g_BuyWindow) BuyWindow::g_BuyWindow = nullptr;
    if (auto open = ItemExplainWindow::g_ItemExplainWindow) open->destroy();
    if (shop) shop->destroy();
    shop.reset();
    purchases.reset();
    Assets::g_inAppPurchasesMgr.reset();
    Assets::g_pSocketMgr.reset();
    if (game) game->_socketMgr.reset();
    Assets::myGame.reset();
    game.reset();
    Assets::inShop.reset();
    engine::NativeServices::useDesktopStandIns();
    Assets::g_hollydayDiscountEvent = 0;
    Assets::g_discountEvent1 = 0;
    LevelMgr::g_inviteAddPower = 0;
    GarageTest::TearDown();
  }

  // The shop on the stage, shown on `page`, its car art loaded.
  Shop& openShop(int32_t page = 0, int32_t offset = 60) {
    shop = std::make_shared<Shop>();
    stage->addChild(shop);
    shop->setVisible(true);
    shop->init();
    shop->onTriggerShopPage(page, offset);
    for (int i = 0; i < 40 && !shop->shopItemList->m_carloadComplete; ++i) frames(1);
    return *shop;
  }

  // The store-billing manager, started on the fake store, the profile loaded or not.
  InAppPurchasesAndroidMgr& startBilling(bool profileLoaded = true) {
    purchases = std::make_shared<InAppPurchasesAndroidMgr>();
    Assets::g_inAppPurchasesMgr = purchases;
    if (profileLoaded) purchases->profileReady();
    billing->clearCalls();
    return *purchases;
  }

  ShopItem& row(int32_t id) {
    auto r = shop->shopItemList->row(id);
    EXPECT_TRUE(r) << "no row " << id;
    return *r;
  }

  // The message numbers on the send stack, oldest first; clears it.
  std::vector<int32_t> takeQueued() {
    auto& socket = *game->_socketMgr;
    std::vector<int32_t> out;
    for (int32_t i = 0; i < socket.queueIdx; ++i)
      out.push_back(socket.sendingQueue[static_cast<size_t>(i)].protocolNum);
    for (auto& slot : socket.sendingQueue) slot.clear();
    socket.queueIdx = 0;
    return out;
  }

  // One touch of the finger on the stage.
  void touch(engine::TouchPhase phase, float y, float previousY) {
    engine::Touch t;
    t.phase = phase;
    t.globalX = 160;
    t.globalY = y;
    t.previousGlobalX = 160;
    t.previousGlobalY = previousY;
    t.target = stage.get();
    engine::TouchEvent event({t});
    stage->dispatchEvent(event);
  }

  // A store receipt in the shape the store writes, signed or not.
  static engine::StorePurchase receipt(const std::string& productId, const std::string& orderId) {
    engine::StorePurchase p;
    p.productId = productId;
    p.orderId = orderId;
    p.purchaseToken = "token-" + orderId;
    p.json = R"({"orderId":")" + orderId + R"(","productId":")" + productId + R"(","purchaseToken":"token-)" + orderId +
             R"("})";
    p.signature = "SIG-" + orderId;
    return p;
  }
  void succeed(const engine::StorePurchase& p) {
    billing->purchaseSucceeded.emit({p.productId, {p}, p.json, p.signature});
  }

  float listY() const { return shop->shopItemListLayer->y(); }
  int32_t lastYpos() const { return shop->shopItemList->lastYpos; }

  std::shared_ptr<engine::FakeStoreBilling> billing;
  std::shared_ptr<engine::FakeInstallAttribution> attribution;
  std::shared_ptr<Game> game;
  std::shared_ptr<Shop> shop;
  std::shared_ptr<InAppPurchasesAndroidMgr> purchases;
};

}  // namespace fw
