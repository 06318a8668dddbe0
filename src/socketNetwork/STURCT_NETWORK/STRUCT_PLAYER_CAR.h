// One car of the garage roster as it travels on the wire (a 14-byte row: int32 id, five int16).
#pragma once

#include <cstdint>

namespace fw {

// On the wire the id comes first and the catalogue index second; the roster's own fields name
// them the other way round (there `carID` is the id and `carIdx` the index).
struct STRUCT_PLAYER_CAR {
  int32_t carIdx = 0;  // the car's item id; 0 marks an empty roster slot
  int32_t Idx = 0;     // the car's index within its kind in the item catalogue
  int32_t level = 0;
  int32_t curExp = 0;
  int32_t nextExp = 0;
  int32_t enchant = 0;
};

}  // namespace fw
