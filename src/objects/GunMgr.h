// The player car's weapon kinds and the switch between them.
#pragma once

#include <cstdint>

namespace fw {

class GunMgr {
 public:
  static constexpr int32_t E_GUN_NORMAL = 0;
  static constexpr int32_t E_GUN_MACHINE = 1;
  static constexpr int32_t E_GUN_SHOT = 2;
  static constexpr int32_t E_GRANADE_NORMAL = 3;
  static constexpr int32_t E_GUN_MISSILE = 4;
  static constexpr int32_t E_WEAPON_MAX = 5;
};

}  // namespace fw
