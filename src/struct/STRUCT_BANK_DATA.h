// The coin bank of one stage: coins left to take out, and the stage's level range.
#pragma once

#include <cstdint>

namespace fw {

struct STRUCT_BANK_DATA {
  int32_t bankNumber = 0;
  int32_t coinLoadage = 0;
  int32_t level = 0;
  int32_t maxlevel = 0;
  int32_t minlevel = 0;
};

}  // namespace fw
