// The game-server client's way to the screens: every hook of its shell, filled by Game at start-up.
// A hook acts on the screen it names when that screen exists, and does nothing otherwise.
#include "Assets.h"
#include "Game.h"
#include "LoadingInfo.h"
#include "gachaMgr.h"
#include "screens/EventPopUpWindow.h"
#include "screens/ExitWindow.h"
#include "screens/Map/MapScreen.h"
#include "screens/Map/MapScreenStage.h"
#include "screens/Map/mapStageBoxStarScore.h"
#include "screens/Rank/RankWindow.h"
#include "screens/store/BuyWindow.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/MailboxWindow.h"
#include "screens/store/SettingWindow.h"
#include "screens/store/Shop.h"
#include "screens/store/ShopCircle/shopCircle.h"
#include "screens/store/ShopItem.h"
#include "screens/store/ShopItemList.h"
#include "screens/store/Store.h"
#include "screens/store/StoreInventory/InventoryPage.h"
#include "screens/store/StoreInventory/InventoryWindow.h"
#include "screens/store/gacha/gachaBoxItem.h"
#include "screens/store/invite/Invite3PersonWindow.h"
#include "screens/store/invite/InviteWindow.h"
#include "socketNetwork/SocketShell.h"

namespace fw {
namespace {

constexpr int32_t kAutoDrive = 10004;  // bought once: its shop row's buy button goes off
constexpr int32_t kPistolTrack = 5000;

// Runs `act` on the root controller while it lives.
template <class F>
auto withGame(const std::weak_ptr<Game>& game, F act) {
  // The lock holds the controller alive until `act` returns. The built hook takes no arguments,
  // which is why initStore below, needing a flag, writes out its own lambda.
  return [game, act] {
    if (auto g = game.lock()) act(*g);
  };
}

void fillRunAndTitle(SocketShell& shell, const std::weak_ptr<Game>& game) {
  // The server client leaves a run by the same route as the player's exit button, so the tutorial
  // and guest cases are handled there too.
  shell.exitRun = withGame(game, [](Game& g) { g.exitButtonTrigger(); });
  shell.rebuildTitle = withGame(game, [](Game& g) { g.restartTitle(); });
  shell.initStore = [game](bool gotoShop) {
    if (auto g = game.lock()) g->initStore(gotoShop);
  };
  // Captures nothing and reads the global when called, so the hook can be filled before the
  // loading screen exists. The other hooks that go through Assets work the same way.
  shell.showConnectionLost = [] {
    if (Assets::loadingInfo) Assets::loadingInfo->onVisible(LoadingInfo::CONNECT_CLOSE);
  };
  shell.openNeedUpdateWindow = withGame(game, [](Game& g) { g.button_NeedtoUpdateVersionWindowTrigger(); });
  shell.openServerDownWindow = withGame(game, [](Game& g) { g.button_ServerisDownWindowTrigger(); });
  shell.openAppExitWindow = withGame(game, [](Game& g) { g.button_appExitWindowTrigger(); });
  shell.enterPlayFromTitle = withGame(game, [](Game& g) { g.button_mapbtnTrigger(); });
  shell.closeTutorialRewardWindow = [] {
    // The pointer is copied, so all three calls below act on the same window even if one of them
    // changes the static member.
    const auto window = ExitWindow::g_TutorialRewardWindow;
    if (!window) return;
    window->setVisible(false);
    window->removeFromParent();
    window->destroy();
  };
  // Goes straight to a static function, so unlike its neighbours it needs no screen check.
  shell.rewardEvent = [](int32_t type, const std::string& link) { EventPopUpWindow::rewardEvent(type, link); };
}

void fillMap(SocketShell& shell) {
  // Whether the map is in front or not, its page shows the stage progress the server sent.
  shell.refreshMapStage = [] {
    // Both the map and its stage page can be absent; either case ends up as a null page and the
    // hook returns.
    const auto page = Assets::inMap ? Assets::inMap->m_mapScreenStage : nullptr;
    if (!page) return;
    page->updateStageBox();
    page->updateCurStageBox();
  };
  shell.showRankDetail = [](int32_t page) {
    if (Assets::inMap && Assets::inMap->m_mapScreenStage) Assets::inMap->m_mapScreenStage->updateRankDetailInfo(page);
  };
  shell.hideMapEvents = [] {
    const auto& map = Assets::inMap;
    if (!map || !map->m_mapScreenStage) return;
    // Empty slots in the box list are skipped. The event button belongs to the map and not to the
    // page, yet it too is hidden only when the page exists.
    for (const auto& box : map->m_mapScreenStage->img_stageBox)
      if (box) box->setEventOn(false);
    if (map->bt_eventBt) map->bt_eventBt->setVisible(false);
  };
  // Static entry point: the reply is passed on whether or not a rank window is open.
  shell.showFriendRankPage = [](int32_t result, int32_t lastRank) { RankWindow::onStageRankReply(result, lastRank); };
  shell.friendRankRequestLost = [] { RankWindow::rankRequestLost(); };
}

void fillGarage(SocketShell& shell) {
  shell.addNewMailMark = [] {
    if (Assets::inStore) Assets::inStore->addNewIconMailBoxHandler();
  };
  shell.checkTodayReward = [] {
    if (Assets::inStore) Assets::inStore->checkTodayReward();
  };
  shell.setDiscountEventIcon = [](bool on) {
    if (Assets::inStore) Assets::inStore->setEventOnIcon(on);
  };
  shell.showStoreCar = [] {
    if (Assets::inStore) Assets::inStore->checkStoreCar();
  };
  // The list is the page's mails; a mailbox already shown keeps the rows it shows.
  shell.showMailbox = [](const std::vector<STRUCT_MAIL_BOX_ITEM_LIST>& mails) {
    // Runs while the previous list is still in place; the assignment after it replaces that list
    // as a whole and does not append.
    MailboxWindow::deliteminfo();
    MailboxWindow::vec_item_info = mails;
    // Opens the mailbox only when none is visible. If one is open, the stored list changes but the
    // window is not rebuilt.
    if (Assets::inStore && (!Assets::inMailWindow || !Assets::inMailWindow->visible()))
      Assets::inStore->settingWindowLoadComplete2();
  };
  shell.removeMailRow = [](int32_t msgNumber) {
    if (Assets::inMailWindow) Assets::inMailWindow->deleteButtonList(msgNumber);
  };
  shell.couponRefused = [] {
    if (SettingWindow::g_SettingWindow) SettingWindow::g_SettingWindow->onVisibleCouponError();
  };
  shell.closeSettingsWindow = [] {
    // Works on a copy of the pointer, so destroy is called on the window that was just removed
    // even if the static is reset in between.
    if (const auto window = SettingWindow::g_SettingWindow) {
      window->removeFromParent();
      window->destroy();
    }
  };
  shell.showCouponGrant = [](int32_t itemId, int32_t quantity, bool known) {
    const auto& store = Assets::inStore;
    if (!store) return;
    // An item the game does not know gets no reward pop-up, but the inventory below is rebuilt all
    // the same.
    if (known) store->popWindowRewardGacha(gachaMgr::getItemType(itemId), itemId, quantity);
    if (const auto& inventory = store->m_inventoryWindow) {
      // The inventory is torn down and built anew so that it can pick up the granted item, then
      // the first page's icon is triggered. With no pages there is nothing to select.
      inventory->destroy();
      inventory->init();
      if (!inventory->vecInventoryPage.empty()) inventory->vecInventoryPage[0]->onTriggerIcon(kPistolTrack);
    }
    // Only a known car moves the garage on to the granted item, and only after the inventory was
    // rebuilt. A known item of another type stops after the pop-up and the rebuild.
    if (known && gachaMgr::getItemType(itemId) == gachaMgr::car) store->button_nextCarTrigger(itemId);
  };
  shell.openNominationWindow = [](const std::vector<STRUCT_NOMINATION_FRIEND>& nominees) {
    Invite3PersonWindow::openForNominees(nominees);
  };
  // This hook and the next form a getter and a setter, so the server client can read and change
  // the invitation count without including the window's header.
  shell.creditedInvitations = [] { return InviteWindow::g_curInviteCheckCnt; };
  shell.setCreditedInvitations = [](int32_t count) { InviteWindow::g_curInviteCheckCnt = count; };
}

void fillBarAndShop(SocketShell& shell) {
  shell.updatePriceText = [] {
    if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
  };
  shell.updateGameTicket = [] {
    if (Assets::inCashWindow) Assets::inCashWindow->updateGameTicket();
  };
  shell.setGachaBoxBadge = [](int32_t count) {
    // The shop and its box button are checked separately, as the shop may exist without the
    // button.
    if (Assets::inShop && Assets::inShop->bt_gachaItemBox) Assets::inShop->bt_gachaItemBox->setBadge(count);
  };
  shell.refreshShopAfterPurchase = [](int32_t itemID) {
    const auto& shop = Assets::inShop;
    if (!shop) return;
    // The badge is refreshed after every purchase; only item 10004 goes on to the row lookup.
    shop->updateGachaBadge();
    if (itemID != kAutoDrive || !shop->shopItemList) return;
    // The row may be missing from the list or have no buy button, and both cases leave the shop as
    // it is.
    if (const auto row = shop->shopItemList->row(kAutoDrive); row && row->bt_buy) row->bt_buy->setEnabled(false);
  };
  shell.closeBuyWindow = [] {
    if (Assets::inShop && Assets::inShop->checkBuyWindow) Assets::inShop->checkBuyWindow->destroyWindow();
  };
  shell.showWheelPrize = [](int32_t itemId, int32_t itemType, int32_t count) {
    // The local copy of the pointer is used for the call, and a prize that arrives with no wheel
    // on screen is not shown.
    if (auto wheel = shopCircle::g_shopCircle) wheel->popUpResultWindow(itemId, itemType, count);
  };
}

}  // namespace

// The four groups set different hooks, so their order does not matter. The shell receives only a
// weak reference, so it does not keep Game alive.
void Game::fillSocketShell(SocketShell& shell, const std::weak_ptr<Game>& game) {
  fillRunAndTitle(shell, game);
  fillMap(shell);
  fillGarage(shell);
  fillBarAndShop(shell);
}

}  // namespace fw
