// The pickup kinds and the item box's art: the box clip that plays out ahead of the car and the
// break clip shown where a box is taken. Only the item box is built and spawned.
#pragma once

#include <cstdint>

#include "objects/Item/Item.h"

namespace fw {

class Coin : public Item {
 public:
  static constexpr uint32_t E_COIN_SILVER = 0;
  static constexpr uint32_t E_ITEM_BOX = 1;
  static constexpr uint32_t E_ITEM_BOOSTER = 2;
  static constexpr uint32_t E_COIN_BIG_GOLD = 3;
  static constexpr uint32_t E_TURNEL_ITEM = 4;

  void init(uint32_t coinType);
  // The break clip at the box's x and y 183, restarted and shown; it hides when it ends.
  void onBrokeBox();
};

}  // namespace fw
