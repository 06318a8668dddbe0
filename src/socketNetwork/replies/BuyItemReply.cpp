// BuyItem (1002): the wallet, keys and cars after a purchase the server made; the purchase window
// closes whatever the result.
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LoadingInfo.h"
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
  (void)packet.readInt();  // the item id
  LevelMgr::g_CashMoney = packet.readInt();
  if (LevelMgr::g_vecCarKey.size() < static_cast<size_t>(P::MAX_KEY)) LevelMgr::g_vecCarKey.resize(P::MAX_KEY, 0);
  int32_t keys = 0;
  for (int32_t i = 0; i < P::MAX_KEY; ++i) {
    const int32_t key = packet.readShort();
    LevelMgr::g_vecCarKey[static_cast<size_t>(i)] = key;
    keys += key != 0;
  }
  LevelMgr::g_basicKeyPlayCnt = keys;
  LevelMgr::g_extraKeyCnt = packet.readShort();
  for (int32_t i = 0; i < P::MAX_CAR; ++i) {
    const STRUCT_PLAYER_CAR row = readCarRow(packet);  // the experience needed is the local table's
    if (i >= static_cast<int32_t>(CarMgr::vecCars.size()) || !CarMgr::vecCars[static_cast<size_t>(i)]) continue;
    Car1& car = *CarMgr::vecCars[static_cast<size_t>(i)];
    car.carID = row.carIdx;
    if (row.carIdx == 0) continue;
    car.carIdx = row.Idx;
    car.inLevelUpEXP = row.curExp;
    car.curCarLevel = row.level;
    car.enchant = row.enchant;
  }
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
