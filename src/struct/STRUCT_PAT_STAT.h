// One slot of the pet inventory: the item id (0 = empty), its 0-based enchant and its index.
#pragma once

#include <cstdint>

namespace fw {

struct STRUCT_PAT_STAT {
  int32_t enchant = -1;  // -1 while the slot is empty
  int32_t idx = 0;
  int32_t id = 0;
};

}  // namespace fw
