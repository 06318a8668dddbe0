/*
 * Keeps the sub-weapon inventory as a row of slots, the ids chosen for the left and right side,
 * and the formulas that turn an item record and a stored enchant into power, firing interval and
 * grenade bonuses. The slots exist only after init; before that, lookups find nothing and
 * additions are dropped. The stat methods work on an id, while the two summing methods read the
 * weapons mounted on the car through SubWeapon's side pointers.
 */
#include "objects/SubWeapon/SubWeaponMgr.h"

#include "StageMgr.h"
#include "engine/util/Num.h"
#include "engine/util/Random.h"
#include "objects/PlayerCar/CommonChar.h"
#include "objects/PlayerCar/SubWeapon/SubWeapon.h"

namespace fw {

using engine::num::add32;
using engine::num::mul32;

void SubWeaponMgr::resetState() {
  g_haveSubWeapon.clear();
  g_curSubLeftID = 0;
  g_curSubRightID = 0;
}

void SubWeaponMgr::init() {
  // A filled inventory is kept, so a repeated call does not wipe owned weapons; resetState has to
  // empty it first.
  if (!g_haveSubWeapon.empty()) return;
  g_haveSubWeapon.assign(MAX_SUB_WEAPON, STRUCT_SUBWEAPON_STAT{});
}

int32_t SubWeaponMgr::getEnchant(int32_t id) {
  for (const auto& slot : g_haveSubWeapon)
    if (slot.id == id) return slot.enchant;
  return -1;
}

void SubWeaponMgr::setEnchant(int32_t id, int32_t enchant) {
  for (auto& slot : g_haveSubWeapon) {
    if (slot.id == id) {
      slot.enchant = enchant;
      return;
    }
  }
}

int32_t SubWeaponMgr::getSubWeaponID(int32_t idx) {
  if (idx < 0 || idx >= MAX_SUB_WEAPON || idx >= static_cast<int32_t>(g_haveSubWeapon.size())) return 0;
  return g_haveSubWeapon[static_cast<size_t>(idx)].id;
}

// For each side, 0 takes the weapon off, an id from 5004 to 5010 is chosen, and any other value
// leaves the side as it was.
void SubWeaponMgr::changeSubWeapon(int32_t changeLeftId, int32_t changeRightId) {
  if (changeLeftId == 0)
    g_curSubLeftID = 0;
  else if (isSubWeapon(changeLeftId))
    g_curSubLeftID = changeLeftId;
  if (changeRightId == 0)
    g_curSubRightID = 0;
  else if (isSubWeapon(changeRightId))
    g_curSubRightID = changeRightId;
}

void SubWeaponMgr::putInvenSubWeapon(int32_t id) {
  if (!isSubWeapon(id)) return;
  for (auto& slot : g_haveSubWeapon) {
    if (slot.id == id) return;
    // Slots fill from the front, so the first free one proves the id is not owned yet. Seven ids
    // are accepted for ten slots, so room remains. A new weapon is also chosen at once for the
    // side its record names.
    if (slot.id == 0) {
      slot.id = id;
      slot.enchant = 0;
      const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(id);
      if (item != nullptr) {
        if (item->subLeft == 1) g_curSubLeftID = id;
        if (item->subRight == 1) g_curSubRightID = id;
      }
      return;
    }
  }
}

namespace {

// With notHave set, a weapon that is not owned counts as enchant 0, which gives its base values.
int32_t enchantFor(int32_t id, bool notHave) {
  const int32_t e = SubWeaponMgr::getEnchant(id);
  return notHave && e < 0 ? 0 : e;
}

}  // namespace

int32_t SubWeaponMgr::getPower(int32_t id, bool notHave) {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(id);
  if (item == nullptr) return 0;
  const int32_t e = enchantFor(id, notHave);
  // Base 10 with a step of 2 at enchant 3 gives 16; the two machine guns gain 1 more from
  // MAX_GUN_STAT on.
  int32_t power = add32(item->subgunPower, mul32(e, item->subgunEnchantPower));
  if ((id == 5004 || id == 5005) && e >= CommonChar::MAX_GUN_STAT) power = add32(power, 1);
  return power;
}

int32_t SubWeaponMgr::getSpeed(int32_t id, bool notHave) {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(id);
  if (item == nullptr) return 0;
  // This is a waiting time, so enchanting lowers it: 500 with a step of 20 at enchant 3 gives 440.
  return engine::num::sub32(item->subgunSpeed, mul32(enchantFor(id, notHave), item->subgunEnchantSpeed));
}

int32_t SubWeaponMgr::getGranadeHaveStart() {
  int32_t sum = 0;
  for (const auto* side : {&SubWeapon::g_pCurLeftWeapon, &SubWeapon::g_pCurRightWeapon}) {
    const auto& weapon = *side;
    // The record's value only switches the bonus on; the amount comes from the two tables by
    // enchant. Enchant 3 gives 1 plus a draw of below(4).
    if (!weapon || weapon->subGranadeHaveStart == 0) continue;
    const int32_t e = getEnchant(weapon->m_itemid);
    // A weapon not in the inventory has no entry to read.
    if (e < 0 || e >= static_cast<int32_t>(g_arrAddMinGranade.size())) continue;
    const size_t i = static_cast<size_t>(e);
    sum = add32(sum, add32(g_arrAddMinGranade[i], engine::Random::instance().below(g_arrAddMaxGranade[i])));
  }
  return sum;
}

int32_t SubWeaponMgr::getStatGranadeHaveStart(int32_t id) {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(id);
  if (item == nullptr) return 0;
  return add32(item->granadeHaveStarting, getEnchant(id));
}

int32_t SubWeaponMgr::getGranadeSuperEffectTime() {
  int32_t sum = 0;
  for (const auto* side : {&SubWeapon::g_pCurLeftWeapon, &SubWeapon::g_pCurRightWeapon}) {
    const auto& weapon = *side;
    if (!weapon) continue;
    int32_t e = getEnchant(weapon->m_itemid);
    // Without this, the -1 of an unowned weapon would take 100 ms off. An increase of 500 at
    // enchant 3 gives 800.
    if (e < 0) e = 0;
    sum = add32(sum, add32(weapon->nodieTimeIncrease, mul32(100, e)));
  }
  return sum;
}

}  // namespace fw
