// A player car model: the roster and every car preview create this class.
#pragma once

#include <cstdint>

#include "objects/PlayerCar/BasicCar1.h"

namespace fw {

class Car1 : public BasicCar1 {
 public:
  explicit Car1(int32_t type = 0) { setType(type); }
};

}  // namespace fw
