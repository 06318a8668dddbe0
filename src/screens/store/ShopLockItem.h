// The overlay the shop page builds beside each row, hidden: a divider, the "sold out" mark and, for
// a car, the veil that could cover the garage's car of that model.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class BasicCar1;

class ShopLockItem : public engine::Sprite {
 public:
  explicit ShopLockItem(int32_t itemID);

  // Borrows the garage's car object of the item's model and shows it under the veil.
  void initCarLayer();
  void delCarShakeListener();
  void destroy();

  int32_t m_ItemID = 0;
  std::shared_ptr<BasicCar1> m_pBasiCar;

 private:
  void frameShake();
  std::shared_ptr<engine::Image> whiteLayer;
};

}  // namespace fw
