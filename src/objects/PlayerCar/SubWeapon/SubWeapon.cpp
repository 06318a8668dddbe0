#include "objects/PlayerCar/SubWeapon/SubWeapon.h"

#include "StageMgr.h"

namespace fw {

SubWeapon::SubWeapon(int32_t id) : m_itemid(id) {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(id);
  if (item == nullptr) return;
  m_isLeft = item->subLeft;
  m_isRight = item->subRight;
  subGranadeHaveStart = item->granadeHaveStarting;
  nodieTimeIncrease = item->nodieTimeIncrease;
}

void SubWeapon::destroy() {}

}  // namespace fw
