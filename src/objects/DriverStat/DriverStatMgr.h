// The main-driver and assistant inventories, the selected crew's bonuses and the enchant price tables.
#pragma once

#include <cstdint>
#include <vector>

#include "struct/STRUCT_DRIVER_STAT.h"

namespace fw {

class DriverStatMgr {
 public:
  DriverStatMgr() = delete;

  static constexpr int32_t MAX_MAIN_DRIVER_POOL = 6;
  static constexpr int32_t MAX_ASSIST_DRIVER_POOL = 7;

  static inline std::vector<STRUCT_DRIVER_STAT> g_arrMainDriverCharID;    // by the driver item's idx
  static inline std::vector<STRUCT_DRIVER_STAT> g_arrAssistDriverCharID;  // by the assistant item's idx
  static inline int32_t g_haveAutoDrive = 0;
  static inline int32_t g_DriverHP = 0;
  static inline int32_t g_DriverAddExp = 0;
  static inline int32_t g_DriverAddGranadePower = 0;
  static inline int32_t g_AssistHP = 0;
  static inline int32_t g_AssistAddGranadePower = 0;
  static inline int32_t g_AssistPistolSpeed = 0;
  static inline int32_t g_AssistShotgunSpeed = 0;
  static inline int32_t g_AssistMachinegunSpeed = 0;
  // Enchant prices in coins for grades 1 (B), 2 (A), 3 (S), 4 (SS) and 5 (SSS), by enchant number.
  static inline std::vector<int32_t> g_EnchantPriceB;
  static inline std::vector<int32_t> g_EnchantPriceA;
  static inline std::vector<int32_t> g_EnchantPriceS;
  static inline std::vector<int32_t> g_EnchantPriceSS;
  static inline std::vector<int32_t> g_EnchantPriceSSS;

  // Every field back to its value at process start (tables and inventories empty until init).
  static void resetState();
  static void init();
  // Stored enchant + 1 of the first slot holding the id; -1 when no slot holds it.
  static int32_t getMainDriverEnchantNum(int32_t id);
  static int32_t getAssistDriverEnchantNum(int32_t id);
  static int32_t getMainDriverCurCnt();
  static int32_t getAssistDriverCurCnt();
  static int32_t getGranadePowerStat(int32_t itemid);
  static int32_t getLoadageStat(int32_t itemid);
  // Coins the next enchant costs; -1 for an unknown grade or an item not owned (enchant number below 0).
  static int32_t getEnchantPrice(int32_t enchantNum, int32_t itemClass);
};

}  // namespace fw
