// A garage on a stage with the bottom bar, the roulette screen behind it and a game-server client
// whose send stack the tests read: what the upgrade road from the garage's item panel meets.
#pragma once

#include <string>
#include <vector>

#include "Game.h"
#include "engine/display/EventDispatcher.h"
#include "gachaMgr.h"
#include "game/garage/GarageFixture.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/ShopCircle/RulletCircle.h"
#include "screens/store/ShopCircle/shopCircle.h"
#include "screens/store/UpgradeShop.h"
#include "screens/store/gacha/gachaOpenWindow.h"
#include "screens/store/gacha/itemExplainSlide.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"
#include "support/SendStack.h"

namespace fw {

class RouletteTest : public GarageTest {
 protected:
  using P = ProtocolOnResult;

  void SetUp() override {
    GarageTest::SetUp();
    Assets::mStarling = stage;
    root_ = std::make_shared<engine::EventDispatcher>();
    socket = SocketMgr::create(root_);
    Game::fillSocketShell(socket->shell, {});
    bar = CashWindowScreen::create();
    stage->addChild(bar);
    openGarage();
    roulette = std::make_shared<UpgradeShop>();
    stage->addChild(roulette);
    roulette->setVisible(false);
    frames(1);
    takeQueued();
    engine::Log::clearRecent();
  }

  void TearDown() override {
    if (roulette) roulette->destroy();
    roulette.reset();
    Assets::inUpgradeShop.reset();
    shopCircle::g_shopCircle.reset();
    gachaOpenWindow::g_curGachaOpenWindow.reset();
    if (bar) bar->destroy();
    bar.reset();
    Assets::mStarling.reset();
    Assets::g_pSocketMgr.reset();
    socket.reset();
    for (auto m : {Assets::mAssetPlayerStatMgr, Assets::mAssetPopupCarMgr}) {
      m->dispose();
      m->purge();
    }
    GarageTest::TearDown();
  }

  // The message numbers on the send stack in the order they were queued; clears it.
  std::vector<int32_t> takeQueued() { return testsupport::takeQueued(*socket); }
  // The data object of the newest queued message of `protocolNum`.
  SocketData queuedData(int32_t protocolNum) const {
    for (int32_t i = socket->queueIdx - 1; i >= 0; --i)
      if (socket->sendingQueue[static_cast<size_t>(i)].protocolNum == protocolNum)
        return socket->sendingQueue[static_cast<size_t>(i)].data;
    return nullptr;
  }

  // The roulette in front with a wheel of `kind`, as the garage's upgrade button shows it.
  shopCircle& openWheel(int32_t kind, int32_t item = 0, int32_t price = 0) {
    store->setVisible(false);
    roulette->setVisible(true);
    roulette->initShopCircle(kind, 0, item, price);
    frames(1);
    return *roulette->_shopCircle;
  }
  shopCircle& wheel() { return *roulette->_shopCircle; }
  RulletCircle& disc() { return *roulette->_shopCircle->_rulletCircle; }
  gachaOpenWindow* popUp() {
    return roulette->_shopCircle ? roulette->_shopCircle->m_popWindowRewardGacha.get() : nullptr;
  }

  // A finger on the wheel: down at (x, y), one move by (dx, dy), up there.
  void swipe(float x, float y, float dx, float dy) {
    stage->touch(1, engine::TouchPhase::Began, x, y);
    stage->touch(1, engine::TouchPhase::Moved, x + dx, y + dy);
    stage->touch(1, engine::TouchPhase::Ended, x + dx, y + dy);
  }
  // Frames until the wheel stands still (at most `limit`); how many it took.
  int spinOut(int limit = 2000) {
    int n = 0;
    while (n < limit && (wheel().spinState || wheel().m_SpeenVal != 0)) {
      frames(1);
      ++n;
    }
    return n;
  }
  // Every slot of the disc set to `id`, as the shuffle could have left them.
  void fillSlots(int32_t id) { disc().resultItemNumber.fill(id); }

  std::shared_ptr<SocketMgr> socket;
  std::shared_ptr<CashWindowScreen> bar;
  std::shared_ptr<UpgradeShop> roulette;

 private:
  std::shared_ptr<engine::EventDispatcher> root_;
};

}  // namespace fw
