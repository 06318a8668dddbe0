// A player car model: the shared layers of BasicCar1 plus the model's own body (bonnet, interior and
// headlights in the normal, tunnel and broken looks, and the flash light over the bonnet), read from
// the model's pack in the car asset manager. The roster and every car preview create this class.
#pragma once

#include <cstdint>
#include <memory>

#include "objects/PlayerCar/BasicCar1.h"

namespace fw {

class AssetPackManager;

class Car1 : public BasicCar1 {
 public:
  explicit Car1(int32_t type = 0) { setType(type); }

  // Builds the shared layers, then the model body. The model's pack must be loaded in the car
  // asset manager first.
  void initSprite(const std::shared_ptr<CommonChar>& Ref);
  // Releases the model body; safe to repeat and in any order with delLayer and storeDel.
  void removeCarSprite() { releaseBody(); }
  void initData() {}

  // Where the model body's pictures come from: the garage's car asset manager unless set (the
  // reward pop-up loads its won car into a manager of its own).
  std::shared_ptr<AssetPackManager> bodyTextures;

 private:
  void initCarSprite();
};

}  // namespace fw
