/*
 * Keeps the driver and assistant slots, works out the stats a crew item gives at its enchant
 * level, and prices the next enchant. Stats join the catalogue record from StageMgr with the
 * enchant number found in the slots. init must run before slots or prices are used, because both
 * are empty until then.
 */
#include "objects/DriverStat/DriverStatMgr.h"

#include "StageMgr.h"
#include "engine/util/Num.h"

namespace fw {

using engine::num::add32;
using engine::num::mul32;

namespace {

// Gives 11 entries, for enchant numbers 0 to 10: 1000, 1000, 1200, 1440, 1728 and so on. Each step
// starts from the previous whole number, so conversions add up along the table.
std::vector<int32_t> enchantPriceTable() {
  std::vector<int32_t> t = {1000, 1000};
  while (t.size() < 11) t.push_back(engine::num::toInt(t.back() * 1.2));
  return t;
}

int32_t enchantNumOf(const std::vector<STRUCT_DRIVER_STAT>& slots, int32_t id) {
  for (const auto& s : slots)
    if (s.id == id) return add32(s.enchant, 1);
  return -1;
}

int32_t countOwned(const std::vector<STRUCT_DRIVER_STAT>& slots) {
  int32_t n = 0;
  for (const auto& s : slots)
    if (s.id != 0) ++n;
  return n;
}

bool isCrewItem(int32_t id) { return id >= 200 && id <= 399; }

// The enchant number of a driver or assistant, an item not owned counting as 0.
int32_t crewEnchantNum(int32_t id) {
  // Ids up to 299 go to the driver slots and the rest to the assistants, so callers test
  // isCrewItem first.
  const int32_t n =
      id <= 299 ? DriverStatMgr::getMainDriverEnchantNum(id) : DriverStatMgr::getAssistDriverEnchantNum(id);
  return n < 0 ? 0 : n;
}

}  // namespace

void DriverStatMgr::resetState() {
  g_arrMainDriverCharID.clear();
  g_arrAssistDriverCharID.clear();
  g_haveAutoDrive = 0;
  g_DriverHP = 0;
  g_DriverAddExp = 0;
  g_DriverAddGranadePower = 0;
  g_AssistHP = 0;
  g_AssistAddGranadePower = 0;
  g_AssistPistolSpeed = 0;
  g_AssistShotgunSpeed = 0;
  g_AssistMachinegunSpeed = 0;
  g_EnchantPriceB.clear();
  g_EnchantPriceA.clear();
  g_EnchantPriceS.clear();
  g_EnchantPriceSS.clear();
  g_EnchantPriceSSS.clear();
}

// Wipes both inventories and leaves one starter in slot 0 of each, so saved crew must be loaded
// afterwards.
void DriverStatMgr::init() {
  g_arrAssistDriverCharID.assign(MAX_ASSIST_DRIVER_POOL, STRUCT_DRIVER_STAT{});
  g_arrAssistDriverCharID[0].id = 300;
  g_arrAssistDriverCharID[0].enchant = 0;
  g_arrMainDriverCharID.assign(MAX_MAIN_DRIVER_POOL, STRUCT_DRIVER_STAT{});
  g_arrMainDriverCharID[0].id = 200;
  g_arrMainDriverCharID[0].enchant = 0;
  const std::vector<int32_t> prices = enchantPriceTable();
  g_EnchantPriceB = prices;
  g_EnchantPriceA = prices;
  g_EnchantPriceS = prices;
  g_EnchantPriceSS = prices;
  g_EnchantPriceSSS = prices;
}

int32_t DriverStatMgr::getMainDriverEnchantNum(int32_t id) { return enchantNumOf(g_arrMainDriverCharID, id); }
int32_t DriverStatMgr::getAssistDriverEnchantNum(int32_t id) { return enchantNumOf(g_arrAssistDriverCharID, id); }
int32_t DriverStatMgr::getMainDriverCurCnt() { return countOwned(g_arrMainDriverCharID); }
int32_t DriverStatMgr::getAssistDriverCurCnt() { return countOwned(g_arrAssistDriverCharID); }

int32_t DriverStatMgr::getGranadePowerStat(int32_t itemid) {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(itemid);
  if (item == nullptr) return 0;
  if (!isCrewItem(itemid)) return item->granadePowerUp;
  // With a base of 10, 3 per level and a stored enchant of 1, the number is 2 and the result 16.
  // An item not owned gives the base alone.
  return add32(item->granadePowerUp, mul32(crewEnchantNum(itemid), item->enchantGranadePower));
}

int32_t DriverStatMgr::getLoadageStat(int32_t itemid) {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(itemid);
  if (item == nullptr) return 0;
  // Pets add nothing here, whatever their record holds.
  if (itemid >= 400 && itemid <= 499) return 0;
  if (!isCrewItem(itemid)) return item->energyUp;
  return add32(item->energyUp, mul32(crewEnchantNum(itemid), item->enchantHp));
}

int32_t DriverStatMgr::getEnchantPrice(int32_t enchantNum, int32_t itemClass) {
  auto at = [enchantNum](const std::vector<int32_t>& t) {
    return enchantNum < static_cast<int32_t>(t.size()) ? t[static_cast<size_t>(enchantNum)] : -1;
  };
  // Numbers past the table cost the last S price whatever the grade, which fits while init gives
  // the five grades equal prices.
  if (enchantNum >= 11) return g_EnchantPriceS.empty() ? -1 : g_EnchantPriceS.back();
  // An item not owned has the enchant number -1, which names no entry.
  if (enchantNum < 0) return -1;
  switch (itemClass) {
    case 3:
      return at(g_EnchantPriceS);
    case 2:
      return at(g_EnchantPriceA);
    case 1:
      return at(g_EnchantPriceB);
    case 4:
      return at(g_EnchantPriceSS);
    case 5:
      return at(g_EnchantPriceSSS);
    default:
      return -1;
  }
}

}  // namespace fw
