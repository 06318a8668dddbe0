// RegisterCoupon (1024): a coupon's item granted with 5000 coins on top; the settings window closes.
#include <cstdint>

#include "Assets.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "RestoredValues.h"
#include "StageMgr.h"
#include "engine/util/Num.h"
#include "gachaMgr.h"
#include "log.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

constexpr int32_t kCouponBonusCoins = 5000;

void run(engine::ByteArray& packet, int32_t result) {
  log("register coupon result", result);
  if (result != P::Success) {
    SocketShell::call(shell().couponRefused, "couponRefused");
    return;
  }
  const int32_t itemId = packet.readInt();
  // A gift never takes: a count below 0 would come off the wallet or the keys.
  RestoredValues range("coupon");
  const int32_t quantity = range("quantity", packet.readShort(), 0, INT16_MAX);
  range.report();
  SocketShell::call(shell().closeSettingsWindow, "closeSettingsWindow");
  const bool known = StageMgr::getItemInfo(itemId) != nullptr;
  if (known)
    gachaMgr::itemGet(gachaMgr::getItemType(itemId), itemId, quantity);
  else
    log("register coupon: item " + std::to_string(itemId) + " is not in the catalogue; only the coins are granted");
  LevelMgr::g_CashMoney = engine::num::addSat32(LevelMgr::g_CashMoney, kCouponBonusCoins);
  // Saved at once: the grant above saved before the bonus coins were added.
  LocalSaveMgr::saveAllData();
  SocketShell::call(shell().updatePriceText, "updatePriceText");
  SocketShell::call(shell().showCouponGrant, "showCouponGrant", itemId, quantity, known);
}

}  // namespace

Handler registerCoupon() { return P::bySuccess(14, run); }

}  // namespace fw::replies
