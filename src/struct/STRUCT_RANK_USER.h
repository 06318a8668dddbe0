// One row of a ranking (friends, school or world).
#pragma once

#include <cstdint>
#include <string>

namespace fw {

struct STRUCT_RANK_USER {
  int32_t idx = 0;
  std::string id;
  int32_t rank = 0;
  int32_t stage = 0;
  int32_t wave = 0;
  std::string name;
  std::string thImage;
  std::string nation = "4555";
  int32_t gainCoin = 0;
  int32_t time = 0;
};

}  // namespace fw
