/*
 * Keeps the garage as a row of car slots, where carID 0 means empty, and derives the current car's
 * bonuses, coin load and layer visibility from it. init builds the slots and the shared upgrade
 * record and must run before the skill and experience methods, which dereference that record
 * untested. The current car is held in two forms, the id g_curCarID and the pointer curSelectCar.
 * Some methods read one and some the other, so code that switches cars has to update both. The
 * bonus getters take a base from LevelMgr and raise it by the enchant of curSelectCar.
 */
#include "CarMgr.h"

#include "Assets.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/util/Num.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/PlayerCar/Pat.h"

namespace fw {

using engine::num::add32;
using engine::num::mul32;

// Leaves the roster empty and the shared record null, so init has to follow before
// getAllSkillStatCnt, getGunSkillStat or initCarLevelExp is called.
void CarMgr::resetState() {
  vecCars.clear();
  curSelectCar = {};
  curCarIndex = 0;
  g_curCarID = 100;
  g_oldCarID = 0;
  curCommonCarData = {};
  g_protectCnt = 0;
  curCarLevelExp = 0;
}

// Replaces the shared record and every slot, so bought steps, collected prices and owned cars have
// to be loaded again afterwards. The selection indices are not touched.
void CarMgr::init() {
  curCommonCarData = std::make_shared<CommonChar>();
  curCommonCarData->init();
  vecCars.clear();
  for (int32_t slot = 0; slot < MAX_CAR_CNT; ++slot) {
    auto car = std::make_shared<Car1>(slot + 1);
    Assets::setCenterImage(car.get());
    // Slots stand 320 apart, starting 50 left of the stage centre: slot 0 at centre - 50, slot 2
    // at centre + 590.
    car->setX(static_cast<float>(Assets::stageWCenter - 50 + slot * carMoveDistance));
    car->setY(60);
    car->setVisible(false);
    // The first slot holds the starting car, whose id 100 is also the reset value of g_curCarID,
    // so the current id is found right after a reset and init.
    if (slot == 0) {
      car->carID = 100;
      car->carIdx = 0;
      car->enchant = 0;
    }
    vecCars.push_back(std::move(car));
  }
  // Selects by the kept curCarIndex; an index outside the roster leaves curSelectCar null.
  curSelectCar = getCarMv(curCarIndex);
}

// Searches by g_curCarID and does not consult curCarIndex; -1 means that no slot holds that id.
int32_t CarMgr::getCurCarIndex() {
  for (size_t i = 0; i < vecCars.size(); ++i)
    if (vecCars[i]->carID == g_curCarID) return static_cast<int32_t>(i);
  return -1;
}

int32_t CarMgr::getMyMaxCarCnt() {
  int32_t n = 0;
  for (const auto& car : vecCars)
    if (car->carID != 0) ++n;
  return n;
}

int32_t CarMgr::getCurCarCnt() { return getMyMaxCarCnt(); }

// One pass does both the duplicate check and the search for a free slot, so owned cars must stand
// before the empty slots. Returns false for a car already owned, for id 0 and for a full garage.
// Only the id is written; the slot's carIdx and enchant stay as they were.
bool CarMgr::setMyNewCar(int32_t carID) {
  for (const auto& car : vecCars) {
    if (car->carID == carID) return false;
    if (car->carID == 0) {
      car->carID = carID;
      return true;
    }
  }
  return false;
}

// The result 0 covers both a car that is not owned and an owned car without enchant.
int32_t CarMgr::findCarIdEnchant(int32_t id) {
  // Item id 0 marks an empty slot, never an owned car.
  if (id == 0) return 0;
  for (const auto& car : vecCars)
    if (car->carID == id) return car->enchant;
  return 0;
}

int32_t CarMgr::findCarIdx(int32_t id) {
  // Without this test, id 0 would match the first empty slot and return that slot's carIdx.
  if (id == 0) return -1;
  for (const auto& car : vecCars)
    if (car->carID == id) return car->carIdx;
  return -1;
}

// The item's base load plus a step per enchant level that depends on the item class. A class 3 car
// with base 100 and enchant 4 carries 100 + 4 x 7 = 128. A car that is not owned, or has no item
// entry, carries 0.
int32_t CarMgr::getCarCoinLoadage(int32_t id) {
  if (id == 0) return 0;
  for (const auto& car : vecCars) {
    if (car->carID != id) continue;
    const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(id);
    if (item == nullptr) return 0;
    int32_t step = 5;
    switch (item->itemClass) {
      case 1:
        step = 5;
        break;
      case 2:
        step = 6;
        break;
      case 3:
        step = 7;
        break;
      case 4:
        step = 8;
        break;
      case 5:
        step = 8;
        break;
      default:
        step = 5;
        break;
    }
    return add32(item->coinLoadage, mul32(car->enchant, step));
  }
  return 0;
}

int32_t CarMgr::getAllCarHPSum() { return 0; }
int32_t CarMgr::getAllCarLv() { return 0; }

// With no car selected the enchant counts as 0, so the bonus getters fall back to their
// unenchanted values.
int32_t CarMgr::curEnchant() { return curSelectCar ? curSelectCar->enchant : 0; }

namespace {

// base + base x e below the top level, five points more from it.
int32_t criticalBonus(int32_t base, int32_t e) {
  // With base 2, enchant 8 gives 2 + 16 = 18 and enchant 9 gives 2 + 18 + 5 = 25.
  int32_t v = add32(base, mul32(base, e));
  if (e >= CarMgr::MAX_ITEM_ENCHANT_LV) v = add32(v, 5);
  return v;
}

// Here the base is only the step per level, on top of a fixed 33. Base 2 gives 33 at enchant 0 and
// 33 + 18 + 10 = 61 at enchant 9.
int32_t itemBoxBonus(int32_t base, int32_t e) {
  int32_t v = add32(33, mul32(base, e));
  if (e >= CarMgr::MAX_ITEM_ENCHANT_LV) v = add32(v, 10);
  return v;
}

}  // namespace

int32_t CarMgr::getCurPistolCritical() { return criticalBonus(LevelMgr::g_pistolCritical, curEnchant()); }
int32_t CarMgr::getCurMachineCritical() { return criticalBonus(LevelMgr::g_machineCritical, curEnchant()); }
int32_t CarMgr::getCurShotgunCritical() { return criticalBonus(LevelMgr::g_shotgunCritical, curEnchant()); }

// Unlike the other criticals, this one grows by a fixed 3 per level whatever the base: base 10 at
// enchant 9 gives 10 + 27 + 5 = 42.
int32_t CarMgr::getCurGranadeCritical() {
  const int32_t e = curEnchant();
  int32_t v = add32(LevelMgr::g_granadeCritical, mul32(3, e));
  if (e >= MAX_ITEM_ENCHANT_LV) v = add32(v, 5);
  return v;
}

// Grows by one point per level: base 10 at enchant 9 gives 10 + 9 + 5 = 24.
int32_t CarMgr::getCurMakeCoinAttack() {
  const int32_t e = curEnchant();
  int32_t v = add32(LevelMgr::g_makeCoinAttack, e);
  if (e >= MAX_ITEM_ENCHANT_LV) v = add32(v, 5);
  return v;
}

int32_t CarMgr::getGranadeItemBoxUp() { return itemBoxBonus(LevelMgr::g_granadeitemboxUp, curEnchant()); }
int32_t CarMgr::getShotgunItemBoxUp() { return itemBoxBonus(LevelMgr::g_shotgunitemboxUp, curEnchant()); }
int32_t CarMgr::getMachineItemBoxUp() { return itemBoxBonus(LevelMgr::g_machineitemboxUp, curEnchant()); }

// Also stores the car's unenchanted value in LevelMgr::g_GranadeMaxUpCnt on each call. The item
// comes from g_curCarID but the enchant from curSelectCar.
int32_t CarMgr::getCurGranadeMaxUp() {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(g_curCarID);
  LevelMgr::g_GranadeMaxUpCnt = item ? item->granadeMaxUp : 0;
  // A car whose item gives no such bonus gets none from its enchant either. Otherwise a base of 3
  // at enchant 9 gives 3 + 9 + 2 = 14.
  if (LevelMgr::g_GranadeMaxUpCnt == 0) return 0;
  const int32_t e = curEnchant();
  int32_t v = add32(LevelMgr::g_GranadeMaxUpCnt, e);
  if (e >= MAX_ITEM_ENCHANT_LV) v = add32(v, 2);
  return v;
}

int32_t CarMgr::getAllSkillStatCnt() {
  const CommonChar& c = *curCommonCarData;
  return c.price_CurLevel_PistolGun + c.price_CurLevel_Granade + c.price_CurLevel_ShotGun + c.price_CurLevel_MachineGun;
}

int32_t CarMgr::getGunSkillStat(int32_t gunID) {
  const CommonChar& c = *curCommonCarData;
  switch (gunID) {
    case 5000:
      return c.price_CurLevel_PistolGun;
    case 5001:
      return c.price_CurLevel_Granade;
    case 5002:
      return c.price_CurLevel_ShotGun;
    case 5003:
      return c.price_CurLevel_MachineGun;
    default:
      return 0;
  }
}

std::shared_ptr<Car1> CarMgr::getCarMv(int32_t val) {
  // The negative test has to come before the cast to size_t, which would turn -1 into a huge
  // index.
  if (val < 0 || val >= static_cast<int32_t>(vecCars.size())) return nullptr;
  return vecCars[static_cast<size_t>(val)];
}

int32_t CarMgr::initCarLevelExp() {
  const CommonChar& c = *curCommonCarData;
  // The bought steps of the eight upgrade tracks; start-up's caller ignores the count.
  const int32_t steps = c.price_CurLevel_boosterMaxCnt + c.price_CurLevel_boosterTimeIncrease +
                        c.price_CurLevel_bulletMaxCnt + c.price_CurLevel_bulletPower + c.price_CurLevel_bulletSpeed +
                        c.price_CurLevel_energyIncrease + c.price_CurLevel_granadePower +
                        c.price_CurLevel_granadeMaxCnt;
  curCarLevelExp = 0;
  if (curSelectCar) {
    const int32_t need = LevelMgr::levelUpExp(curSelectCar->curCarLevel);
    // Stores the experience still missing for the next level: a need of 100 with 30 gained leaves
    // 70.
    curSelectCar->nextCarLevelExp = engine::num::sub32(need, curSelectCar->inLevelUpEXP);
    const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(curSelectCar->carID);
    // Refreshed only while a car is selected; otherwise the previous count stays.
    g_protectCnt = item ? item->protectCnt : 0;
  }
  return steps;
}

// Appends one price, so the order of calls becomes the order within the list, and feeding the same
// table twice without init between would double each list. Cars other than index 0 are ignored
// because the prices live in the one shared record.
void CarMgr::setCarsItemPrice(int32_t carindex, int32_t itemKind, int32_t itemPrice) {
  if (carindex != 0 || !curCommonCarData) return;
  CommonChar& c = *curCommonCarData;
  // The position in this array is the upgrade kind that EmbeddedTables::carItemPrices numbers from
  // the table's blocks, so reordering it would assign prices to the wrong upgrades.
  std::vector<int32_t>* lists[] = {
      &c.price_arr_bulletMaxCnt,   &c.price_arr_bulletPower,         &c.price_arr_bulletSpeed,
      &c.price_arr_energyIncrease, &c.price_arr_granadeMaxCnt,       &c.price_arr_granadePower,
      &c.price_arr_boosterMaxCnt,  &c.price_arr_boosterTimeIncrease, &c.price_arr_bulletAutoReload,
      &c.price_arr_storeMoneyBank, &c.price_arr_granadeUpCnt,        &c.price_arr_boosterUpCnt};
  if (itemKind < 0 || itemKind >= static_cast<int32_t>(std::size(lists))) return;
  lists[itemKind]->push_back(itemPrice);
}

bool CarMgr::isBaglessCar() {
  if (!curSelectCar) return false;
  const int32_t t = curSelectCar->_nType;
  return t == 2 || t == 3 || t == 7 || t == 10 || (curCommonCarData && curCommonCarData->m_curPatNum != 0);
}

// Decides without touching any layer. Type 7 without a pet, switched on, gives body and money bag
// but no taxi sign in the normal look, and body alone in the broken and dark looks.
CarMgr::LookVisibility CarMgr::lookVisibility(Look look, bool val) {
  LookVisibility v;
  v.body = val;
  v.taxi = isBaglessCar() ? false : val;
  v.moneyBag = v.taxi;
  if (look == Look::Normal && curSelectCar && curSelectCar->_nType == 7) {
    const bool pet = curCommonCarData && curCommonCarData->m_curPatNum != 0;
    v.moneyBag = pet ? false : val;
  }
  return v;
}

namespace {

// Shows one look's layers as the look switch decided; layers not built are skipped.
void applyLook(const CarMgr::LookVisibility& v, std::initializer_list<engine::DisplayObject*> body,
               engine::DisplayObject* moneyBag, engine::DisplayObject* taxi) {
  for (engine::DisplayObject* layer : body)
    if (layer) layer->setVisible(v.body);
  if (moneyBag) moneyBag->setVisible(v.moneyBag);
  if (taxi) taxi->setVisible(v.taxi);
}

}  // namespace

// Switches the normal look's layers only; hiding the other looks takes separate calls.
void CarMgr::setNormalCarVisible(bool val) {
  const auto& c = curSelectCar;
  // The bonnet stands for the whole look: while it is not built, none of the look's layers is
  // changed.
  if (!c || !c->car_bonnet_bright) return;
  applyLook(lookVisibility(Look::Normal, val),
            {c->car_bonnet_bright.get(), c->car_in_bright.get(), c->car_light_bright.get()},
            c->car_moneybag_bright.get(), c->car_taxi_bright.get());
}

void CarMgr::setBrokenCarVisible(bool val) {
  const auto& c = curSelectCar;
  if (!c || !c->car_bonnet_broken) return;
  applyLook(lookVisibility(Look::Broken, val),
            {c->car_bonnet_broken.get(), c->car_in_broken.get(), c->car_light_broken.get()},
            c->car_moneybag_broken.get(), c->car_taxi_broken.get());
}

void CarMgr::setDarkCarVisible(bool val) {
  const auto& c = curSelectCar;
  // There is no bonnet test here, so the pet's action below still changes when the dark layers are
  // not built.
  if (!c) return;
  applyLook(lookVisibility(Look::Dark, val),
            {c->car_bonnet_dark.get(), c->car_in_dark.get(), c->car_light_dark.get(), c->car_tire_dark.get(),
             c->car_tire_dark_back.get()},
            c->car_moneybag_dark.get(), c->car_taxi_dark.get());
  // The pet follows the same switch: turning the dark look off puts it back to idle.
  if (curCommonCarData && curCommonCarData->m_pat)
    curCommonCarData->m_pat->setAction(val ? Pat::ACTION_TURNEL : Pat::ACTION_IDLE);
}

}  // namespace fw
