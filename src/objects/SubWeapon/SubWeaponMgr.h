// The sub-weapon inventory, the two mounted sub-weapons and their stat formulas.
#pragma once

#include <cstdint>
#include <vector>

#include "struct/STRUCT_SUBWEAPON_STAT.h"

namespace fw {

class SubWeaponMgr {
 public:
  SubWeaponMgr() = delete;

  static constexpr int32_t MAX_SUB_WEAPON = 10;
  // The highest stored enchant an upgrade gives: the upgrade screens raise a sub-weapon while its
  // stored enchant is at most 9.
  static constexpr int32_t MAX_ENCHANT = 10;

  static inline std::vector<STRUCT_SUBWEAPON_STAT> g_haveSubWeapon;  // empty until init
  static inline int32_t g_curSubLeftID = 0;
  static inline int32_t g_curSubRightID = 0;
  // Random starting grenades by stored enchant: a fixed part and the range of the random part.
  static inline const std::vector<int32_t> g_arrAddMinGranade = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  static inline const std::vector<int32_t> g_arrAddMaxGranade = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

  // Every field back to its value at process start (tables and inventories empty until init).
  static void resetState();
  static void init();
  // The stored enchant of the first slot holding the id; -1 when none.
  static int32_t getEnchant(int32_t id);
  static void setEnchant(int32_t id, int32_t enchant);
  static int32_t getSubWeaponID(int32_t idx);
  static void changeSubWeapon(int32_t changeLeftId = 0, int32_t changeRightId = 0);
  static void putInvenSubWeapon(int32_t id);
  static int32_t getPower(int32_t id, bool notHave = false);
  static int32_t getSpeed(int32_t id, bool notHave = false);
  static int32_t getGranadeHaveStart();
  static int32_t getStatGranadeHaveStart(int32_t id);
  static int32_t getGranadeSuperEffectTime();

 private:
  static bool isSubWeapon(int32_t id) { return id >= 5004 && id <= 5010; }
};

}  // namespace fw
