// One player car of the garage roster: its garage record (id, level, experience, enchant) and model number.
#pragma once

#include <cstdint>

namespace fw {

class BasicCar1 {
 public:
  BasicCar1() = default;
  virtual ~BasicCar1() = default;

  // Garage record; the saves store it as one row per roster slot.
  int32_t carID = 0;  // item id (100..114); 0 = empty slot
  int32_t carIdx = 0;
  int32_t curCarLevel = 1;
  int32_t inLevelUpEXP = 0;
  int32_t nextCarLevelExp = 0;
  int32_t enchant = -1;  // 0-based; -1 = none
  int32_t _nType = 0;    // model number 1..15

  // The enchant number that screens show and formulas use.
  int32_t getEnchant() const { return enchant + 1; }
  void setType(int32_t type) { _nType = type; }
  // True once the car's picture layers are built for a garage or run scene.
  virtual bool hasLayers() const { return false; }

  // The three looks of a car and what one look switch shows of it.
  enum class Look { Normal, Broken, Dark };
  struct LookVisibility {
    bool body = false;      // bonnet, interior, headlights (and the tunnel tyres in the dark look)
    bool moneyBag = false;  // the look's money bag
    bool taxi = false;      // the look's taxi sign
    bool operator==(const LookVisibility&) const = default;
  };
  // Sets the layers of one look; nothing happens while the layers are not built.
  virtual void applyLook(Look /*look*/, const LookVisibility& /*v*/) {}
};

}  // namespace fw
