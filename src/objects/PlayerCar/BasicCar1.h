// One player car of the garage roster: a display container with its garage record and its picture layers.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class DisplayObject;
class Image;
class MovieClip;
class TextField;
}  // namespace engine

namespace fw {

class BasicCar1 : public engine::Sprite {
 public:
  BasicCar1() = default;

  // Garage record; the saves store it as one row per roster slot.
  int32_t carID = 0;  // item id (100..114); 0 = empty slot
  int32_t carIdx = 0;
  int32_t curCarLevel = 1;
  int32_t inLevelUpEXP = 0;
  int32_t nextCarLevelExp = 0;
  int32_t enchant = -1;  // 0-based; -1 = none
  int32_t _nType = 0;    // model number 1..15

  // The enchant number that screens show and formulas use.
  int32_t getEnchant() const { return enchant + 1; }
  void setType(int32_t type) { _nType = type; }

  // Picture layers the look switches and mounts use; every one is null until the car's layers
  // are built for a garage or run scene.
  std::shared_ptr<engine::MovieClip> car_moneybag_bright;
  std::shared_ptr<engine::Image> car_moneybag_dark;
  std::shared_ptr<engine::Image> car_moneybag_broken;
  std::shared_ptr<engine::MovieClip> car_taxi_bright;
  std::shared_ptr<engine::Image> car_taxi_dark;
  std::shared_ptr<engine::Image> car_taxi_broken;
  std::shared_ptr<engine::DisplayObject> car_tire_dark;  // an image, or a clip on one model
  std::shared_ptr<engine::DisplayObject> car_tire_dark_back;
  std::shared_ptr<engine::TextField> text_coinLoadage;  // the coin label over the car in a run
  std::shared_ptr<engine::Sprite> subWeaponLeftLayer;
  std::shared_ptr<engine::Sprite> subWeaponRightLayer;
  std::shared_ptr<engine::Sprite> PatLayer;
};

}  // namespace fw
