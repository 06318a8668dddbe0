#include "objects/PlayerCar/SubWeapon/SubWeapon.h"

#include "CarMgr.h"
#include "StageMgr.h"
#include "objects/PlayerCar/Car1.h"

namespace fw {

SubWeapon::SubWeapon(int32_t id) : m_itemid(id) {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(id);
  if (item == nullptr) return;
  m_isLeft = item->subLeft;
  m_isRight = item->subRight;
  subGranadeHaveStart = item->granadeHaveStarting;
  nodieTimeIncrease = item->nodieTimeIncrease;
}

std::shared_ptr<SubWeapon> SubWeapon::create(int32_t id) {
  auto weapon = std::make_shared<SubWeapon>(id);
  const bool hasBody = id >= 5004 && id <= 5009 && StageMgr::getItemInfo(id) != nullptr;
  const auto& car = CarMgr::curSelectCar;
  if (!hasBody || !car) return weapon;
  if (weapon->m_isLeft == 1) {
    if (car->subWeaponLeftLayer) car->subWeaponLeftLayer->addChild(weapon);
    g_pCurLeftWeapon = weapon;
  }
  if (weapon->m_isRight == 1) {
    if (car->subWeaponRightLayer) car->subWeaponRightLayer->addChild(weapon);
    g_pCurRightWeapon = weapon;
  }
  return weapon;
}

void SubWeapon::destroy() { removeChildren(0, -1, true); }

}  // namespace fw
