// A player car model: the roster and every car preview create this class.
#pragma once

#include <cstdint>
#include <memory>

#include "objects/PlayerCar/BasicCar1.h"

namespace fw {

class Car1 : public BasicCar1 {
 public:
  explicit Car1(int32_t type = 0) { setType(type); }

  // The model's body in its three looks; null until built.
  std::shared_ptr<engine::Image> car_bonnet_bright;
  std::shared_ptr<engine::Image> car_bonnet_dark;
  std::shared_ptr<engine::Image> car_bonnet_broken;
  std::shared_ptr<engine::Image> car_in_bright;
  std::shared_ptr<engine::Image> car_in_dark;
  std::shared_ptr<engine::Image> car_in_broken;
  std::shared_ptr<engine::Image> car_light_bright;
  std::shared_ptr<engine::Image> car_light_dark;
  std::shared_ptr<engine::Image> car_light_broken;
};

}  // namespace fw
