// One spawn entry of a wave: a monster type and how many of it.
#pragma once

#include <cstdint>

namespace fw {

struct STRUCT_MONSTER_CREATE_TABLE {
  int32_t type = 0;
  int32_t cnt = 0;
};

}  // namespace fw
