// One car-key slot as a reply carries it (an int16 on the wire).
#pragma once

#include <cstdint>

namespace fw {

struct STRUCT_PLAYER_KEY {
  int32_t slot = 0;
  int32_t keyValue = 0;  // 0 empty, 10 to 40 a normal key, 50 a gold key
};

}  // namespace fw
