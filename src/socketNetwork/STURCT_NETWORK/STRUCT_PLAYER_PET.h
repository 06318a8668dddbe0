// A pet as the server might describe it; the pet rows on the wire are written from the pet
// inventory directly, so nothing fills this holder.
#pragma once

#include <cstdint>

namespace fw {

struct STRUCT_PLAYER_PET {
  int32_t petIdx = 0;
  int32_t Idx = 0;
  int32_t enchant = 0;
  int32_t char_ = 0;  // `char` on the server's side; a reserved word here
};

}  // namespace fw
