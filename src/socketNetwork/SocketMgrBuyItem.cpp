// The purchase grant: one shop purchase of a catalogue item paid, granted by its kind, mirrored to
// the server by save messages, saved, and the bar, the shop and its purchase window refreshed.
#include <algorithm>
#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/platform/native/NativeServices.h"
#include "engine/util/Num.h"
#include "gachaMgr.h"
#include "log.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {
namespace {

using P = ProtocolOnResult;
using engine::num::add32;

constexpr size_t kFirstPetSlot = 1;  // slot 0 holds the no-pet entry

// The garage slot a bought car goes to: the first of the server's slots that is empty or already
// holds this car; -1 when every one holds another car.
int32_t carSlotFor(int32_t carID) {
  const size_t n = std::min(static_cast<size_t>(P::MAX_CAR), CarMgr::vecCars.size());
  for (size_t i = 0; i < n; ++i) {
    const auto& car = CarMgr::vecCars[i];
    if (car && (car->carID == 0 || car->carID == carID)) return static_cast<int32_t>(i);
  }
  return -1;
}

// The pet slot a bought pet goes to, from slot 1 on, or -1.
int32_t petSlotFor(int32_t petID) {
  const auto& slots = PatStatMgr::g_vecPetInvenID;
  for (size_t i = kFirstPetSlot; i < slots.size(); ++i)
    if (slots[i].id == 0 || slots[i].id == petID) return static_cast<int32_t>(i);
  return -1;
}

bool crewSlotExists(const std::vector<STRUCT_DRIVER_STAT>& slots, int32_t idx) {
  return idx >= 0 && idx < static_cast<int32_t>(slots.size());
}

// Whether the item has a place to go. Paid goods without one are refused before the payment.
bool hasPlaceFor(const STRUCT_ITEM_LIST& item) {
  switch (gachaMgr::getItemType(item.itemID)) {
    case gachaMgr::car:
      return carSlotFor(item.itemID) >= 0;
    case gachaMgr::pet:
      return petSlotFor(item.itemID) >= 0;
    case gachaMgr::driver:
      return crewSlotExists(DriverStatMgr::g_arrMainDriverCharID, item.idx);
    case gachaMgr::assist:
      return crewSlotExists(DriverStatMgr::g_arrAssistDriverCharID, item.idx);
    default:
      return true;
  }
}

void grantCrew(std::vector<STRUCT_DRIVER_STAT>& slots, const STRUCT_ITEM_LIST& item) {
  auto& slot = slots[static_cast<size_t>(item.idx)];
  slot.id = item.itemID;
  slot.idx = item.idx;
  slot.enchant = 0;
}

}  // namespace

int32_t SocketMgr::holidayDiamonds(int32_t coinUp) {
  switch (coinUp) {
    case 10:
      return 20;
    case 55:
      return 100;
    case 120:
      return 200;
    case 400:
      return 600;
    case 750:
      return 1000;
    default:
      return 0;
  }
}

int32_t SocketMgr::diamondPrice(const STRUCT_ITEM_LIST& item) {
  // The invitation bonus never makes a price that pays the player.
  return std::max(0, item.diamondprice - LevelMgr::g_inviteAddPower);
}

bool SocketMgr::SendBuyItem(int32_t itemID) {
  const STRUCT_ITEM_LIST* found = StageMgr::getItemInfo(itemID);
  if (!found) {
    if (itemID != 0) log("buy item: item " + std::to_string(itemID) + " is not in the catalogue");
    return false;
  }
  const STRUCT_ITEM_LIST& item = *found;
  if (!hasPlaceFor(item)) {
    log("buy item: no free slot for item " + std::to_string(item.itemID) + "; nothing paid or granted");
    return false;
  }

  // Payment, by the first price the item has: coins, then diamonds, then money paid in the store.
  if (item.price != 0) {
    if (LevelMgr::g_CashMoney < item.price) return false;
    LevelMgr::g_CashMoney -= item.price;
  } else if (item.diamondprice != 0) {
    const int32_t price = diamondPrice(item);
    if (LevelMgr::g_Diamond < price) return false;
    LevelMgr::g_Diamond -= price;
    auto& attribution = engine::NativeServices::attribution();
    attribution.setEventQuantity(price);
    attribution.measureAction("spent_credits");
  } else if (STRUCT_ITEM_LIST::text(item.cash) == "0") {
    return false;
  }

  const int32_t kind = gachaMgr::getItemType(item.itemID);
  if (item.itemID == 10004) {
    DriverStatMgr::g_haveAutoDrive = 1;
    InputQueue(P::PN_ApplicationBroker_SavePlayData);
  } else if (kind == gachaMgr::coin) {
    LevelMgr::g_CashMoney = engine::num::addSat32(LevelMgr::g_CashMoney, item.coinUp);
    InputQueue(P::PN_ApplicationBroker_SavePlayData);
  } else if (kind == gachaMgr::diamond) {
    int32_t diamonds = item.coinUp;
    // A pack outside the holiday table keeps its own amount rather than granting nothing.
    if (Assets::g_hollydayDiscountEvent == 1 && holidayDiamonds(item.coinUp) != 0)
      diamonds = holidayDiamonds(item.coinUp);
    LevelMgr::g_Diamond = engine::num::addSat32(LevelMgr::g_Diamond, diamonds);
    InputQueue(P::PN_ApplicationBroker_SavePlayData);
    InputQueue(P::PN_ApplicationBroker_HistoryOfDiamond);
  } else if (kind == gachaMgr::key) {
    for (int32_t i = 0; i < item.keyUp; ++i) LocalSaveMgr::chargeGameTicket();
    InputQueue(P::PN_ApplicationBroker_SaveKey);
  } else if (kind == gachaMgr::car) {
    const auto slot = static_cast<size_t>(carSlotFor(item.itemID));
    Car1& car = *CarMgr::vecCars[slot];
    car.carIdx = item.idx;
    car.carID = item.itemID;
    car.curCarLevel = 1;
    car.inLevelUpEXP = 0;
    car.nextCarLevelExp = LevelMgr::arrlevelUpExp.empty() ? 40 : LevelMgr::arrlevelUpExp.front();
    car.enchant = 0;
    CarMgr::curCarIndex = static_cast<int32_t>(slot);
    CarMgr::g_curCarID = item.itemID;
    InputQueue(P::PN_ApplicationBroker_SaveCar);
  } else if (kind == gachaMgr::driver) {
    grantCrew(DriverStatMgr::g_arrMainDriverCharID, item);
    InputQueue(P::PN_ApplicationBroker_SaveDriver);
  } else if (kind == gachaMgr::assist) {
    grantCrew(DriverStatMgr::g_arrAssistDriverCharID, item);
    InputQueue(P::PN_ApplicationBroker_SaveAssist);
  } else if (kind == gachaMgr::pet) {
    auto& pet = PatStatMgr::g_vecPetInvenID[static_cast<size_t>(petSlotFor(item.itemID))];
    pet.id = item.itemID;
    pet.idx = item.idx;
    pet.enchant = 0;
    InputQueue(P::PN_ApplicationBroker_SavePet);
  } else if (kind == gachaMgr::gachabox) {
    auto& boxes = gachaMgr::g_vecHaveGachaBox;
    if (boxes.size() < 3) boxes.resize(3, 0);
    if (item.itemID == 1007) boxes[0] = add32(boxes[0], item.keyUp);
    if (item.itemID == 1006) boxes[1] = add32(boxes[1], item.keyUp);
    if (item.itemID == 1005) boxes[2] = add32(boxes[2], item.keyUp);
  } else if (kind == gachaMgr::subWeapon) {
    SubWeaponMgr::putInvenSubWeapon(item.itemID);
  }

  // The shop's box button shows every unopened box.
  Shell::call(shell.setGachaBoxBadge, "setGachaBoxBadge", gachaMgr::getTotalgachaCnt());
  Shell::call(shell.updateGameTicket, "updateGameTicket");
  Assets::playSound("buyOk");
  Shell::call(shell.updatePriceText, "updatePriceText");
  Shell::call(shell.closeBuyWindow, "closeBuyWindow");
  Shell::call(shell.refreshShopAfterPurchase, "refreshShopAfterPurchase", item.itemID);
  LocalSaveMgr::saveAllData();
  return true;
}

}  // namespace fw
