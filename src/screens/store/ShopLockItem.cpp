/*
 * An overlay that can show a garage car under a translucent veil and shake it on each frame. The
 * car is shared with CarMgr::vecCars, so this class attaches and detaches it but does not dispose
 * of it.
 */
#include "screens/store/ShopLockItem.h"

#include "Assets.h"
#include "CarMgr.h"
#include "StageMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/store/Shop.h"

namespace fw {
namespace {

std::shared_ptr<engine::Image> centred(const std::string& name, float x, float y) {
  auto image = std::make_shared<engine::Image>(Assets::mAssetTitleMenuMgr->getTexture(name));
  Assets::setCenterImage(image.get());
  image->setX(x);
  image->setY(y);
  return image;
}

}  // namespace

ShopLockItem::ShopLockItem(int32_t itemID) : m_ItemID(itemID) {
  if (itemID != -99) {
    // The veil is only created here; initCarLayer() adds it after the car so that it is drawn on
    // top.
    whiteLayer = centred("상점차 흐리게", 0, 0);
    whiteLayer->setAlpha(0.8f);
  }
  addChild(centred("상정카테고리 나눔 라인", 80, 60));
  addChild(centred("sold out", 90, 0));
}

void ShopLockItem::initCarLayer() {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(m_ItemID);
  // A negative idx must be rejected before the cast to size_t, which would turn it into a huge
  // index.
  if (!item || item->idx < 0 || item->idx >= static_cast<int32_t>(CarMgr::vecCars.size())) return;
  m_pBasiCar = CarMgr::vecCars[static_cast<size_t>(item->idx)];
  if (!m_pBasiCar) return;
  m_pBasiCar->setVisible(true);
  m_pBasiCar->setX(0);
  m_pBasiCar->setY(0);
  m_pBasiCar->addLayer();
  addChild(m_pBasiCar);
  if (whiteLayer) addChild(whiteLayer);
  // Removing first keeps a single listener when this is called repeatedly.
  removeEventListener(engine::Event::ENTER_FRAME, this, &ShopLockItem::frameShake);
  addEventListener(engine::Event::ENTER_FRAME, this, &ShopLockItem::frameShake);
}

void ShopLockItem::frameShake() {
  if (Assets::inShop && !Assets::inShop->visible()) return;
  if (m_pBasiCar && m_pBasiCar->bodyBuilt()) m_pBasiCar->updateShake();
}

void ShopLockItem::delCarShakeListener() {
  removeEventListener(engine::Event::ENTER_FRAME, this, &ShopLockItem::frameShake);
}

void ShopLockItem::destroy() {
  delCarShakeListener();
  // A borrowed garage car only leaves this overlay.
  if (m_pBasiCar && m_pBasiCar->parent() == this) m_pBasiCar->removeFromParent();
  m_pBasiCar = nullptr;
  // This passes true, unlike the car's own removal, so the garage car has to be out before it
  // runs.
  removeChildren(0, -1, true);
}

}  // namespace fw
