// Item kinds and the one classifier of item ids, the reward-box kinds and grade pools, and the
// rules that grant a reward, raise an owned item by one enchant level and open a reward box.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace fw {

class gachaMgr {
 public:
  gachaMgr() = delete;

  // ---- Item kinds ----
  static constexpr int32_t coin = 1;
  static constexpr int32_t assist = 2;
  static constexpr int32_t car = 3;
  static constexpr int32_t driver = 4;
  static constexpr int32_t pet = 5;
  static constexpr int32_t item = 6;
  static constexpr int32_t key = 7;
  static constexpr int32_t gachabox = 8;
  static constexpr int32_t diamond = 9;
  static constexpr int32_t gun = 10;
  static constexpr int32_t eventItem = 11;
  static constexpr int32_t subWeapon = 12;

  // ---- Box kinds; the count of kind k is g_vecHaveGachaBox[k - 1] ----
  static constexpr int32_t Gold = 1;
  static constexpr int32_t Silver = 2;
  static constexpr int32_t Bronze = 3;
  // Car keys an opening costs.
  static constexpr int32_t USE_GOLD_GACHA_NEEDKEY = 0;
  static constexpr int32_t USE_SILVER_GACHA_NEEDKEY = 0;
  static constexpr int32_t USE_BRONZE_GACHA_NEEDKEY = 0;

  // ---- Pools and boxes ----
  static inline std::vector<int32_t> g_GradeCItemID;
  static inline std::vector<int32_t> g_GradeBItemID;
  static inline std::vector<int32_t> g_GradeAItemID;
  static inline std::vector<int32_t> g_vecItemTypeIsCarID;
  static inline std::vector<int32_t> g_vecHaveGachaBox;  // unopened gold, silver, bronze boxes
  static inline std::vector<int32_t> g_rewardBox;        // box kinds rolled by a stage clear, 0 none

  // What the grants ask of the screens; each is optional, and a screen that is not built leaves
  // its part empty.
  struct Screens {
    // The bottom bar: refresh of coins, diamonds and keys.
    std::function<void()> updatePriceText;
    // The bottom bar: spends one car key.
    std::function<void()> useGameTicket;
    // The reward pop-up on the gacha box screen, else on the shop's box row ("-99" or "1007").
    std::function<void(int32_t itemType, int32_t itemId, int32_t itemCnt)> popWindowRewardGacha;
    // The shop's box badges.
    std::function<void()> updateGachaBadge;
  };
  static inline Screens screens;

  // A box prize: kind, item id and count.
  struct Prize {
    int32_t itemType = -1;
    int32_t itemID = 0;
    int32_t itemCnt = 0;
    bool operator==(const Prize&) const = default;
  };

  // Every field back to its value at process start (tables and inventories empty until init).
  static void resetState();
  static void init();
  // The kind of an item id, or -1.
  static int32_t getItemType(int32_t itemId);
  // Grants a reward and saves the profile: 0, 500 when the item is already owned (nothing
  // changes); 0 with a log line and nothing changed or saved when the catalogue has no such item.
  static int32_t itemGet(int32_t itemType, int32_t itemID, int32_t itemCnt);
  // Raises an owned item by one level and saves the profile: 0, or -1 without a catalogue record.
  static int32_t itemEnchantUp(int32_t itemType, int32_t itemID, int32_t itemCnt);
  // The enchant or level the upgrade screens show for an item.
  static int32_t getEnchatVal(int32_t itemid);
  // Grants a box prize; an owned one becomes 800 to 1199 coins. Shows the reward pop-up.
  static void resultGachaOpen(int32_t itemType, int32_t itemID, int32_t itemCnt);
  static int32_t getTotalgachaCnt();
  // Opens one box of the kind: takes it, draws the prize and grants it (when resultOpenPopUp).
  static void openGacha(int32_t boxType, bool resultOpenPopUp = true);
  // Takes one box and answers the drawn item id without granting it.
  static int32_t openGachaIngame(int32_t boxType);
  // The prize of a box kind for the draw number r in [0, 100); picks within a pool come from the
  // game's random source. An empty pool gives coins.
  static Prize drawPrize(int32_t boxType, double r);

 private:
  static void queue(int32_t protocolNum);
  static Prize pick(const std::vector<int32_t>& pool, const char* what);
  static bool takeBox(int32_t boxType);
};

}  // namespace fw
