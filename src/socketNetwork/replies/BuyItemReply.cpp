// BuyItem (1002): the wallet, keys and cars after a purchase the server made; the purchase window
// closes whatever the result.
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LoadingInfo.h"
#include "RestoredValues.h"
#include "engine/sound/Sound.h"
#include "log.h"
#include "objects/PlayerCar/Car1.h"
#include "socketNetwork/SocketMgr.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

void closeBuyWindow() { SocketShell::call(shell().closeBuyWindow, "closeBuyWindow"); }

void applyPurchase(engine::ByteArray& packet) {
  // Checked as the player record is: a reply sent unasked or with wild values changes no more
  // than a record could.
  RestoredValues range("purchase reply");
  (void)packet.readInt();  // the item id
  LevelMgr::g_CashMoney = range("coins", packet.readInt(), 0, INT32_MAX);
  LevelMgr::g_basicKeyPlayCnt = readKeySlots(packet, range);
  readCarRows(packet, CarRows::Purchase, range);  // the experience needed is the local table's
  range.report();
  const int32_t boxes = packet.readShort();
  SocketShell::call(shell().setGachaBoxBadge, "setGachaBoxBadge", boxes);
  SocketShell::call(shell().showStoreCar, "showStoreCar");
  if (auto sound = Assets::getSound("buyOk")) sound->play();
  SocketShell::call(shell().updatePriceText, "updatePriceText");
  closeBuyWindow();
}

void run(engine::ByteArray& packet, int32_t result) {
  log("buy item result", result);
  if (result == P::Success) {
    applyPurchase(packet);
  } else {
    closeBuyWindow();
  }
  if (Assets::loadingInfo) Assets::loadingInfo->offVisible();
}

}  // namespace

Handler buyItem() { return P::bySuccess(212, run); }

}  // namespace fw::replies
