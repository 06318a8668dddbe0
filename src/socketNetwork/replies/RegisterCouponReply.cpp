// RegisterCoupon (1024): a coupon's item granted with 5000 coins on top; the settings window closes.
#include "Assets.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/util/Num.h"
#include "gachaMgr.h"
#include "log.h"
#include "screens/store/CashWindowScreen.h"
#include "screens/store/SettingWindow.h"
#include "screens/store/Store.h"
#include "screens/store/StoreInventory/InventoryPage.h"
#include "screens/store/StoreInventory/InventoryWindow.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

constexpr int32_t kCouponBonusCoins = 5000;
constexpr int32_t kPistolTrack = 5000;

void run(engine::ByteArray& packet, int32_t result) {
  log("register coupon result", result);
  if (result != P::Success) {
    if (SettingWindow::g_SettingWindow) SettingWindow::g_SettingWindow->onVisibleCouponError();
    return;
  }
  const int32_t itemId = packet.readInt();
  const int32_t quantity = packet.readShort();
  if (const auto window = SettingWindow::g_SettingWindow) {
    window->removeFromParent();
    window->destroy();
  }
  const bool known = StageMgr::getItemInfo(itemId) != nullptr;
  if (known)
    gachaMgr::itemGet(gachaMgr::getItemType(itemId), itemId, quantity);
  else
    log("register coupon: item " + std::to_string(itemId) + " is not in the catalogue; only the coins are granted");
  LevelMgr::g_CashMoney = engine::num::addSat32(LevelMgr::g_CashMoney, kCouponBonusCoins);
  // Saved at once: the grant above saved before the bonus coins were added.
  LocalSaveMgr::saveAllData();
  if (Assets::inCashWindow) Assets::inCashWindow->updatePriceText();
  const auto& store = Assets::inStore;
  if (!store) return;
  if (known) store->popWindowRewardGacha(gachaMgr::getItemType(itemId), itemId, quantity);
  if (const auto& inventory = store->m_inventoryWindow) {
    inventory->destroy();
    inventory->init();
    if (!inventory->vecInventoryPage.empty()) inventory->vecInventoryPage[0]->onTriggerIcon(kPistolTrack);
  }
  if (known && gachaMgr::getItemType(itemId) == gachaMgr::car) store->button_nextCarTrigger(itemId);
}

}  // namespace

Handler registerCoupon() { return P::bySuccess(14, run); }

}  // namespace fw::replies
