/*
 * Finds and upgrades pets in a shared list of slots that never grows here; id 0 marks an empty
 * slot.
 */
#include "objects/PatStat/PatStatMgr.h"

#include "StageMgr.h"
#include "engine/util/Num.h"

namespace fw {

void PatStatMgr::resetState() {
  g_vecPetInvenID.clear();
  g_curPatID = 400;
  g_savePatID = 400;
  g_curPatEnchantVal = 0;
  g_coinGetEasySkill = 0;
  g_c4easyDestroy = 0;
  g_carSpeed = 0;
}

int32_t PatStatMgr::getPetEnchantNum(int32_t patid) {
  for (const auto& slot : g_vecPetInvenID) {
    if (slot.id == patid) {
      g_curPatEnchantVal = engine::num::add32(slot.enchant, 1);
      return g_curPatEnchantVal;
    }
  }
  // A pet that is not owned leaves g_curPatEnchantVal at its last value.
  return -1;
}

// Uses the value cached by getPetEnchantNum, so that must have run for the mounted pet.
int32_t PatStatMgr::getC4DestroyEnchant() { return g_c4easyDestroy != 0 ? g_curPatEnchantVal : 0; }

int32_t PatStatMgr::getCurPetCnt() {
  int32_t n = 0;
  for (const auto& slot : g_vecPetInvenID)
    if (slot.id != 0 && slot.id != 400) ++n;
  return n;
}

int32_t PatStatMgr::getPatIdxFromId(int32_t id) {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(id);
  return item ? item->idx : 0;
}

void PatStatMgr::addPet(int32_t id) {
  // Owned pets are looked for first, so none takes two slots. With no empty slot, a new pet is
  // dropped.
  for (auto& slot : g_vecPetInvenID) {
    if (slot.id == id) {
      if (slot.enchant < MAX_PET_LEVEL) ++slot.enchant;
      return;
    }
  }
  for (auto& slot : g_vecPetInvenID) {
    if (slot.id == 0) {
      slot.id = id;
      slot.enchant = 0;
      return;
    }
  }
}

}  // namespace fw
