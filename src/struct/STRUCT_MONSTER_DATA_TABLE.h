// One monster type's base stats, handed to every enemy car of that type.
#pragma once

#include <cstdint>

namespace fw {

struct STRUCT_MONSTER_DATA_TABLE {
  int32_t monType = 0;
  int32_t attackPower = 0;
  int32_t energy = 0;
  double granadeShotSpeed = 0;  // seconds; fractions occur
  int32_t bulletPower = 0;
  int32_t moveFrequently = 0;
  int32_t moveSpeed = 0;
  int32_t moveContinueTime = 0;
};

}  // namespace fw
