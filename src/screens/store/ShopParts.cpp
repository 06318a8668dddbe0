/*
 * Shared helpers for shop pictures and live cars. buildLiveCar() makes a new car that shakes
 * itself while the shop is visible, and releaseLiveCar() takes it apart again.
 */
#include "screens/store/ShopParts.h"

#include "Assets.h"
#include "CarMgr.h"
#include "StageMgr.h"
#include "engine/display/Image.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/store/Shop.h"

namespace fw {

std::shared_ptr<engine::Texture> ShopParts::title(const std::string& name) {
  return Assets::mAssetTitleMenuMgr->getTexture(name);
}

std::shared_ptr<engine::Image> ShopParts::centred(const std::shared_ptr<engine::Texture>& texture, float x, float y) {
  auto image = std::make_shared<engine::Image>(texture);
  Assets::setCenterImage(image.get());
  image->setX(x);
  image->setY(y);
  return image;
}

// Returns null when the item has no catalogue record, so callers must check.
std::shared_ptr<Car1> ShopParts::buildLiveCar(engine::DisplayObjectContainer& host, int32_t itemID, float y,
                                              bool shadow, float scale) {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(itemID);
  if (!item) return nullptr;
  // Car1 takes a number one above the catalogue's idx: idx 0 builds car 1.
  auto car = std::make_shared<Car1>(item->idx + 1);
  car->initSprite(CarMgr::curCommonCarData);
  car->setX(0);
  car->setY(y);
  car->setScale(scale);
  car->setVisible(true);
  // A picture only: the row's buttons around it take the touches.
  car->setTouchable(false);
  car->addLayer();
  if (shadow) car->storeInit();
  car->checkSkinFromRepair();
  host.addChild(car);
  // The handler lives on the car and goes with it.
  Car1* raw = car.get();
  // Captures the raw pointer because a shared_ptr stored in the car's own listener would keep the
  // car alive forever.
  car->addEventListener(engine::Event::ENTER_FRAME, raw, [raw](engine::Event&) {
    if (Assets::inShop && !Assets::inShop->visible()) return;
    if (raw->bodyBuilt()) raw->updateShake();
  });
  return car;
}

// Takes the pointer by reference and nulls it, so a second call returns at once.
void ShopParts::releaseLiveCar(std::shared_ptr<Car1>& car) {
  if (!car) return;
  car->setVisible(false);
  car->removeCarSprite();
  car->delLayer();
  car->storeDel();
  car->removeEventListeners();
  car->removeFromParent(true);
  car = nullptr;
}

}  // namespace fw
