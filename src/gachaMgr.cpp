/*
 * Sorts item ids into kinds by number range, builds the prize pools from the stage catalogue, and
 * writes rewards into the garage, crew, pet and money data that other managers hold. An ordinary
 * opening runs from openGacha through takeBox and drawPrize to resultGachaOpen and itemGet, whose
 * answer 500 turns an owned prize into coins. openGachaIngame stops after the draw and hands back
 * the id. init reads StageMgr::vec_itemID to fill the pools, so the catalogue must be loaded
 * before it runs. Grants are saved locally and also queued for the socket manager.
 */
#include "gachaMgr.h"

#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/util/Num.h"
#include "engine/util/Random.h"
#include "log.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

using engine::num::add32;

namespace {

// The server's car list carries this many cars, fewer than the garage holds.
constexpr size_t kServerCarSlots = ProtocolOnResult::MAX_CAR;
constexpr size_t kFirstPetSlot = 1;  // slot 0 holds the no-pet entry

bool inRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// These ids stay out of the four pools that init fills. Ids 200 and 300 are the crew that
// DriverStatMgr::init already places in slot 0. The fixed Bronze prizes in drawPrize do not pass
// through this test.
bool neverPooled(int32_t id) {
  return id == 101 || id == 102 || id == 106 || id == 109 || id == 200 || id == 300 || id == 400;
}

// A whole number from 0 to n - 1.
int32_t rand(int32_t n) { return engine::Random::instance().below(n); }

// The coins an owned box prize turns into.
int32_t refundCoins() { return 800 + rand(400); }

int32_t boxIndex(int32_t boxType) { return boxType - 1; }

// Kind 0 and negative kinds fail the first test. Before init the vector is empty, so no kind has
// an entry.
bool hasBoxEntry(int32_t boxType) {
  return boxType >= gachaMgr::Gold && boxIndex(boxType) < static_cast<int32_t>(gachaMgr::g_vecHaveGachaBox.size());
}

// Driver and assistant slots are numbered by the item's idx.
STRUCT_DRIVER_STAT* crewSlot(std::vector<STRUCT_DRIVER_STAT>& slots, int32_t idx) {
  // The slot vectors are empty until DriverStatMgr::init, so before that no idx passes.
  if (idx < 0 || idx >= static_cast<int32_t>(slots.size())) {
    log("item idx " + std::to_string(idx) + " names no crew slot");
    return nullptr;
  }
  return &slots[static_cast<size_t>(idx)];
}

// A carID of 0 marks a free slot, so callers must pass a real car id. The pointer does not own the
// car, which stays with vecCars.
Car1* findGarageCar(int32_t carID) {
  for (size_t i = 0; i < kServerCarSlots && i < CarMgr::vecCars.size(); ++i)
    if (CarMgr::vecCars[i] && CarMgr::vecCars[i]->carID == carID) return CarMgr::vecCars[i].get();
  return nullptr;
}

STRUCT_PAT_STAT* findPet(int32_t id) {
  auto& slots = PatStatMgr::g_vecPetInvenID;
  for (size_t i = kFirstPetSlot; i < slots.size(); ++i)
    if (slots[i].id == id) return &slots[i];
  return nullptr;
}

// One pass looks for both the car and a free slot, and it stops at the first free slot. This
// relies on owned cars filling the slots from the front without gaps, an order this function keeps
// by taking the first free one.
int32_t grantCar(int32_t itemID, int32_t idx) {
  for (size_t i = 0; i < kServerCarSlots && i < CarMgr::vecCars.size(); ++i) {
    if (!CarMgr::vecCars[i]) continue;
    Car1& slot = *CarMgr::vecCars[i];
    if (slot.carID == itemID) return 500;
    if (slot.carID != 0) continue;
    slot.carIdx = idx;
    slot.carID = itemID;
    slot.inLevelUpEXP = 0;
    slot.curCarLevel = 1;
    // With no level table loaded, the first level-up threshold falls back to 40.
    slot.nextCarLevelExp = LevelMgr::arrlevelUpExp.empty() ? 40 : LevelMgr::arrlevelUpExp.front();
    slot.enchant = 0;
    // The new car becomes the current one. Index and id are set together so that they name the
    // same car.
    CarMgr::curCarIndex = static_cast<int32_t>(i);
    CarMgr::g_curCarID = itemID;
    return 0;
  }
  // Neither the car nor a free slot among the cars the server keeps: nothing is granted.
  return -2;
}

// The catalogue idx fixes the slot, so there is no search for a free one. currentIdx is the
// caller's selection variable, which lets the same code serve drivers and assistants.
int32_t grantCrew(std::vector<STRUCT_DRIVER_STAT>& slots, int32_t itemID, int32_t idx, int32_t& currentIdx) {
  STRUCT_DRIVER_STAT* slot = crewSlot(slots, idx);
  if (!slot) return -2;
  // A non-zero id of whatever value means the slot is taken, and the answer is the same 500 as for
  // a duplicate.
  if (slot->id != 0) return 500;
  slot->id = itemID;
  slot->idx = idx;
  slot->enchant = 0;
  currentIdx = idx;
  return 0;
}

// Works like grantCar, with the same need for gap-free slots, but starts after the no-pet entry.
// The selection is kept as the pet's id, not as a slot number.
int32_t grantPet(int32_t itemID, int32_t idx) {
  auto& slots = PatStatMgr::g_vecPetInvenID;
  for (size_t i = kFirstPetSlot; i < slots.size(); ++i) {
    if (slots[i].id == itemID) return 500;
    if (slots[i].id != 0) continue;
    slots[i].id = itemID;
    slots[i].idx = idx;
    slots[i].enchant = 0;
    PatStatMgr::g_curPatID = itemID;
    return 0;
  }
  return -2;
}

}  // namespace

void gachaMgr::queue(int32_t protocolNum) {
  // Without a socket manager the request is dropped, and just the local save remains.
  if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->InputQueue(protocolNum);
}

void gachaMgr::resetState() {
  g_GradeCItemID.clear();
  g_GradeBItemID.clear();
  g_GradeAItemID.clear();
  g_vecItemTypeIsCarID.clear();
  g_vecHaveGachaBox.clear();
  g_rewardBox.clear();
  // This drops the screen callbacks too, which is why each one is tested before it is called.
  screens = {};
}

// Box counts and rolled rewards go back to zero here, so stored values have to be loaded after
// this call.
void gachaMgr::init() {
  g_rewardBox.assign(ProtocolOnResult::MAX_REWARDBOX, 0);
  g_vecHaveGachaBox.assign(ProtocolOnResult::MAX_REWARDBOX, 0);
  // Clearing first keeps a second init from listing ids twice, which would skew the odds within a
  // pool.
  g_GradeCItemID.clear();
  g_GradeBItemID.clear();
  g_GradeAItemID.clear();
  g_vecItemTypeIsCarID.clear();
  for (const int32_t id : StageMgr::vec_itemID) {
    const STRUCT_ITEM_LIST* info = StageMgr::getItemInfo(id);
    if (!info || id < 100 || id >= 1000 || neverPooled(id)) continue;
    // Classes 1, 2 and 3 feed pools C, B and A. A car of another class enters no grade pool but
    // still joins the car pool below.
    switch (info->itemClass) {
      case 1:
        g_GradeCItemID.push_back(id);
        break;
      case 2:
        g_GradeBItemID.push_back(id);
        break;
      case 3:
        g_GradeAItemID.push_back(id);
        break;
      default:
        break;
    }
    if (getItemType(id) == car) g_vecItemTypeIsCarID.push_back(id);
  }
}

// The ranges do not overlap, so the order of the tests does not matter. For example, 1007 is a
// gachabox, 5003 a gun and 5004 a subWeapon, while 0, 45 and 600 fall in gaps and give -1.
int32_t gachaMgr::getItemType(int32_t itemId) {
  if (inRange(itemId, 90, 99)) return eventItem;
  if (inRange(itemId, 50, 59)) return key;
  if (inRange(itemId, 20, 30)) return diamond;
  if (inRange(itemId, 1, 19)) return coin;
  if (inRange(itemId, 100, 199)) return car;
  if (inRange(itemId, 200, 299)) return driver;
  if (inRange(itemId, 300, 399)) return assist;
  if (inRange(itemId, 400, 499)) return pet;
  if (inRange(itemId, 1000, 1999)) return gachabox;
  if (inRange(itemId, 5000, 5003)) return gun;
  if (inRange(itemId, 5004, 5010)) return subWeapon;
  return -1;
}

// The branch follows the caller's itemType, which is not checked against the id. itemCnt counts
// for coins, diamonds and keys; a car, crew member or pet is granted once whatever the count.
int32_t gachaMgr::itemGet(int32_t itemType, int32_t itemID, int32_t itemCnt) {
  const STRUCT_ITEM_LIST* info = StageMgr::getItemInfo(itemID);
  if (!info) {
    // Answered like a grant of a kind that changes nothing, so that no caller pays a refund for it.
    log("itemGet: item " + std::to_string(itemID) + " is not in the catalogue; nothing granted");
    return 0;
  }
  const int32_t idx = info->idx;
  int32_t answer = 0;
  switch (itemType) {
    case coin:
      LevelMgr::g_CashMoney = engine::num::addSat32(LevelMgr::g_CashMoney, itemCnt);
      queue(ProtocolOnResult::PN_ApplicationBroker_SavePlayData);
      break;
    case diamond:
      LevelMgr::g_Diamond = engine::num::addSat32(LevelMgr::g_Diamond, itemCnt);
      queue(ProtocolOnResult::PN_ApplicationBroker_SavePlayData);
      queue(ProtocolOnResult::PN_ApplicationBroker_HistoryOfDiamond);
      break;
    case key:
      // Keys are charged one call at a time, so a count of zero or less charges none.
      for (int32_t i = 0; i < itemCnt; ++i) LocalSaveMgr::chargeGameTicket();
      queue(ProtocolOnResult::PN_ApplicationBroker_SaveKey);
      break;
    case car:
      answer = grantCar(itemID, idx);
      // The upload is queued just when a slot really changed, not for a duplicate or a full
      // garage.
      if (answer == 0) queue(ProtocolOnResult::PN_ApplicationBroker_SaveCar);
      break;
    case driver:
      answer = grantCrew(DriverStatMgr::g_arrMainDriverCharID, itemID, idx, LevelMgr::g_curMainDriverIdx);
      if (answer == 0) queue(ProtocolOnResult::PN_ApplicationBroker_SaveDriver);
      break;
    case assist:
      answer = grantCrew(DriverStatMgr::g_arrAssistDriverCharID, itemID, idx, LevelMgr::g_curAsistCharIdx);
      if (answer == 0) queue(ProtocolOnResult::PN_ApplicationBroker_SaveAssist);
      break;
    case pet:
      answer = grantPet(itemID, idx);
      if (answer == 0) queue(ProtocolOnResult::PN_ApplicationBroker_SavePet);
      break;
    // Other kinds, such as gun or subWeapon, change nothing here but still reach the save and
    // answer 0.
    default:
      break;
  }
  LocalSaveMgr::saveAllData();
  // A full garage or pet roster grants nothing and still answers 0.
  return answer == 500 ? 500 : 0;
}

// itemCnt matters for coins alone; other items rise by one level per call. A car or pet that is
// not found is left out quietly, and the answer is still 0.
int32_t gachaMgr::itemEnchantUp(int32_t itemType, int32_t itemID, int32_t itemCnt) {
  const STRUCT_ITEM_LIST* info = StageMgr::getItemInfo(itemID);
  if (!info) return -1;
  const int32_t idx = info->idx;
  if (itemType == coin) {
    LevelMgr::g_CashMoney = engine::num::addSat32(LevelMgr::g_CashMoney, itemCnt);
    queue(ProtocolOnResult::PN_ApplicationBroker_SavePlayData);
  } else if (itemType == car) {
    if (Car1* c = findGarageCar(itemID)) {
      c->enchant = add32(c->enchant, 1);
      c->carIdx = idx;
      queue(ProtocolOnResult::PN_ApplicationBroker_SaveCar);
    }
  } else if (itemType == driver || itemType == assist) {
    auto& slots = itemType == driver ? DriverStatMgr::g_arrMainDriverCharID : DriverStatMgr::g_arrAssistDriverCharID;
    // Crew are reached by the catalogue idx, whereas cars and pets are searched by id.
    if (STRUCT_DRIVER_STAT* slot = crewSlot(slots, idx)) {
      slot->id = itemID;
      slot->idx = idx;
      slot->enchant = add32(slot->enchant, 1);
      queue(itemType == driver ? ProtocolOnResult::PN_ApplicationBroker_SaveDriver
                               : ProtocolOnResult::PN_ApplicationBroker_SaveAssist);
    }
  } else if (itemType == pet) {
    if (STRUCT_PAT_STAT* p = findPet(itemID)) {
      p->enchant = add32(p->enchant, 1);
      queue(ProtocolOnResult::PN_ApplicationBroker_SavePet);
    }
  } else if (CarMgr::curCommonCarData && inRange(itemID, 5000, 5003)) {
    // Guns are recognised by id rather than by itemType, and they need the shared character data
    // to exist.
    CommonChar& common = *CarMgr::curCommonCarData;
    switch (itemID) {
      case 5000:
        common.addPistoalGunStat(1);
        break;
      case 5001:
        common.addGranadeStat(1);
        break;
      case 5002:
        common.addShotGunStat(1);
        break;
      // The range test above leaves 5003 as the one id that gets here.
      default:
        common.addMachineGunStat(1);
        break;
    }
  }
  // This stands outside the chain because it goes by the id, whatever itemType the caller passed.
  if (getItemType(itemID) == subWeapon) SubWeaponMgr::setEnchant(itemID, add32(SubWeaponMgr::getEnchant(itemID), 1));
  LocalSaveMgr::saveAllData();
  return 0;
}

// The scales differ by kind. Crew numbers are the stored enchant plus one, so a new driver reads 1
// and one not owned reads -1, while missing car or gun data reads 0.
int32_t gachaMgr::getEnchatVal(int32_t itemid) {
  const CommonChar* common = CarMgr::curCommonCarData.get();
  switch (getItemType(itemid)) {
    case car:
      return CarMgr::curSelectCar ? CarMgr::curSelectCar->getEnchant() : 0;
    case assist:
      return DriverStatMgr::getAssistDriverEnchantNum(itemid);
    case driver:
      return DriverStatMgr::getMainDriverEnchantNum(itemid);
    case pet:
      return PatStatMgr::getPetEnchantNum(itemid);
    case gun:
      if (!common) return 0;
      switch (itemid) {
        case 5000:
          return common->price_CurLevel_PistolGun;
        case 5001:
          return common->price_CurLevel_Granade;
        case 5002:
          return common->price_CurLevel_ShotGun;
        default:
          return common->price_CurLevel_MachineGun;
      }
    case subWeapon:
      return SubWeaponMgr::getEnchant(itemid);
    default:
      return 0;
  }
}

void gachaMgr::resultGachaOpen(int32_t itemType, int32_t itemID, int32_t itemCnt) {
  if (itemID == 0) {
    log("itemid:0 resultGachaOpen");
    return;
  }
  // itemGet answers non-zero for an owned item and in no other case, so a full garage brings no
  // refund. The three parameters are then overwritten so that the pop-up shows the coins actually
  // paid.
  if (itemGet(itemType, itemID, itemCnt) != 0) {
    itemType = coin;
    itemID = 1;
    itemCnt = refundCoins();
    // The coins are added directly instead of through itemGet, so this branch does its own save
    // and queueing.
    LevelMgr::g_CashMoney = engine::num::addSat32(LevelMgr::g_CashMoney, itemCnt);
    if (screens.updatePriceText) screens.updatePriceText();
    LocalSaveMgr::saveAllData();
    queue(ProtocolOnResult::PN_ApplicationBroker_SavePlayData);
  }
  if (screens.popWindowRewardGacha) screens.popWindowRewardGacha(itemType, itemID, itemCnt);
}

int32_t gachaMgr::getTotalgachaCnt() {
  int32_t total = 0;
  for (const int32_t n : g_vecHaveGachaBox) total = add32(total, n);
  return total;
}

gachaMgr::Prize gachaMgr::pick(const std::vector<int32_t>& pool, const char* what) {
  if (pool.empty()) {
    // A catalogue without such prizes: the box pays coins rather than nothing.
    log(std::string("reward box: the ") + what + " pool is empty; the prize becomes coins");
    return {coin, 1, refundCoins()};
  }
  const size_t n = pool.size();
  // Scales the random fraction to an index: 0.5 with 7 ids gives 3.5, cut to 3. The clamp on the
  // next line covers a product that reaches n.
  const size_t i = static_cast<size_t>(engine::Random::instance().next() * static_cast<double>(n));
  const int32_t id = pool[i < n ? i : n - 1];
  // The count stays 0 because itemGet ignores it for cars, crew and pets.
  return {getItemType(id), id, 0};
}

// Thresholds are tested from the top down and a boundary value falls to the lower band. For Gold,
// r = 95 gives grade A, r = 90 grade B and r = 60 grade C. Reordering the tests would change the
// odds.
gachaMgr::Prize gachaMgr::drawPrize(int32_t boxType, double r) {
  switch (boxType) {
    case Gold:
      if (r > 90) return pick(g_GradeAItemID, "grade A");
      if (r > 60) return pick(g_GradeBItemID, "grade B");
      return pick(g_GradeCItemID, "grade C");
    case Silver:
      // Pays 10 to 59 coins, since rand(50) ends at 49.
      if (r > 10) return {coin, 1, 10 + rand(50)};
      if (r > 3) return pick(g_GradeBItemID, "grade B");
      return pick(g_GradeCItemID, "grade C");
    case Bronze: {
      // Pays 1 to 29 coins. The item bands below are 4 wide for cars, 2 for the driver, 2 for
      // assistants and 1 for pets.
      if (r > 9) return {coin, 1, 1 + rand(29)};
      if (r > 5) {
        static constexpr int32_t cars[] = {100, 105, 107};
        return {car, cars[rand(3)], 0};
      }
      if (r > 3) return {driver, 203, 0};
      if (r > 1) return {assist, rand(2) == 0 ? 301 : 302, 0};
      return {pet, rand(2) == 0 ? 401 : 404, 0};
    }
    default:
      // The default Prize has kind -1 and id 0, which openGacha treats as nothing to grant and
      // openGachaIngame returns as 0.
      return {};
  }
}

// False means the kind has no entry. The count is not compared with zero here, so a caller that
// depends on a box being there has to check first.
bool gachaMgr::takeBox(int32_t boxType) {
  if (!hasBoxEntry(boxType)) return false;
  int32_t& count = g_vecHaveGachaBox[static_cast<size_t>(boxIndex(boxType))];
  count = engine::num::sub32(count, 1);
  return true;
}

// The box and key checks come before anything is spent, so a refused opening costs nothing. With
// resultOpenPopUp false the box count is not checked, and the prize is drawn but not granted.
void gachaMgr::openGacha(int32_t boxType, bool resultOpenPopUp) {
  if (resultOpenPopUp && hasBoxEntry(boxType)) {
    int32_t& count = g_vecHaveGachaBox[static_cast<size_t>(boxIndex(boxType))];
    if (count <= 0) {
      count = 0;
      log("BOX not enough");
      return;
    }
  }
  // Drawn ahead of the key check and the tutorial branch, so even an opening that ends there uses
  // up one random number. Moving it would shift the random sequence.
  const double r = engine::Random::instance().next() * 100;
  Prize prize;
  if (boxType == Gold || boxType == Silver) {
    const int32_t cost = boxType == Gold ? USE_GOLD_GACHA_NEEDKEY : USE_SILVER_GACHA_NEEDKEY;
    // Extra and basic keys are added together for the check. At the present cost of 0 it passes
    // for a total of zero or more, and the loop below spends nothing.
    if (add32(LevelMgr::g_extraKeyCnt, LevelMgr::g_basicKeyPlayCnt) < cost) {
      log("key not enough");
      return;
    }
    for (int32_t i = 0; i < cost; ++i)
      if (screens.useGameTicket) screens.useGameTicket();
    takeBox(boxType);
    // State 1 makes this Gold box draw from the car pool and ignore r. Moving to 2 and saving
    // before the prize is granted keeps the forced car from being repeated.
    if (boxType == Gold && LevelMgr::saveGachaTutorialState == 1) {
      LevelMgr::saveGachaTutorialState = 2;
      LevelMgr::saveLocalData();
      prize = pick(g_vecItemTypeIsCarID, "car");
    } else {
      prize = drawPrize(boxType, r);
    }
  } else if (boxType == Bronze) {
    takeBox(boxType);
    prize = drawPrize(boxType, r);
  }
  if (resultOpenPopUp && prize.itemType != -1) resultGachaOpen(prize.itemType, prize.itemID, prize.itemCnt);
  if (screens.updateGachaBadge) screens.updateGachaBadge();
}

// Checks no keys. A coin prize comes back as item id 1, without the amount that was rolled.
int32_t gachaMgr::openGachaIngame(int32_t boxType) {
  const double r = engine::Random::instance().next() * 100;
  if (!takeBox(boxType)) return 0;
  return drawPrize(boxType, r).itemID;
}

}  // namespace fw
