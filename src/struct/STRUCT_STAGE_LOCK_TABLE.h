// One stage lock: what opens a locked stage, and whether it is open.
#pragma once

#include <cstdint>

namespace fw {

struct STRUCT_STAGE_LOCK_TABLE {
  int32_t stage = 0;
  int32_t diamond = 0;
  int32_t coin = 0;
  int32_t inviteCnt = 0;
  int32_t isClear = 0;
};

}  // namespace fw
