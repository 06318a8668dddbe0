// One achievement or leaderboard of the game-services platform and its unlock state there.
#pragma once

#include <cstdint>
#include <string>

namespace fw {

struct STRUCT_ACHIEVEMENT {
  int32_t idx = 0;
  std::string id;
  int32_t state = 0;  // 0 unlocked (or not yet known), else not unlocked yet
  int32_t rankIdx = 0;
};

}  // namespace fw
