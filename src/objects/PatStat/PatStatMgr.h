// The pet inventory, the mounted pet and the live skills it lends in a run.
#pragma once

#include <cstdint>
#include <vector>

#include "struct/STRUCT_PAT_STAT.h"

namespace fw {

class PatStatMgr {
 public:
  PatStatMgr() = delete;

  static constexpr int32_t MAX_PET_POOL = 30;
  static constexpr int32_t MAX_PET_LEVEL = 10;

  static inline std::vector<STRUCT_PAT_STAT> g_vecPetInvenID;  // created by LevelMgr::init
  static inline int32_t g_curPatID = 400;                      // 400 (and 0) = no pet
  static inline int32_t g_savePatID = 400;
  static inline int32_t g_curPatEnchantVal = 0;
  static inline int32_t g_coinGetEasySkill = 0;
  static inline int32_t g_c4easyDestroy = 0;
  static inline int32_t g_carSpeed = 0;

  // Every field back to its value at process start (tables and inventories empty until init).
  static void resetState();
  // Stored enchant + 1 of the first slot holding the pet (also kept in g_curPatEnchantVal); -1 when none.
  static int32_t getPetEnchantNum(int32_t patid);
  static int32_t getC4DestroyEnchant();
  static int32_t getCurPetCnt();
  static int32_t getPatIdxFromId(int32_t id);
  // Raises an owned pet's enchant by one up to MAX_PET_LEVEL, or puts a new pet into the first empty slot.
  static void addPet(int32_t id);
};

}  // namespace fw
