#include "objects/PlayerCar/CommonChar.h"

#include "Assets.h"
#include "CarMgr.h"
#include "StageMgr.h"
#include "engine/display/MovieClip.h"
#include "engine/util/Num.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/Pat.h"
#include "objects/PlayerCar/SubWeapon/SubWeapon.h"

namespace fw {

void CommonChar::init() {
  // The faces are pictures of the player-car atlas; they are made when the car's art is drawn.
}

bool CommonChar::addGunLevel(int32_t& level, int32_t add) {
  if (level >= MAX_GUN_STAT) return false;
  level = engine::num::add32(level, add);
  if (level > MAX_GUN_STAT) level = MAX_GUN_STAT;
  return true;
}

void CommonChar::addSpecialLevel(int32_t& level, int32_t add) {
  level = engine::num::add32(level, add);
  if (level > MAX_SPECIAL_ITEM_STATE) level = MAX_SPECIAL_ITEM_STATE;
}

bool CommonChar::addPistoalGunStat(int32_t add) { return addGunLevel(price_CurLevel_PistolGun, add); }
bool CommonChar::addGranadeStat(int32_t add) { return addGunLevel(price_CurLevel_Granade, add); }
bool CommonChar::addShotGunStat(int32_t add) { return addGunLevel(price_CurLevel_ShotGun, add); }
bool CommonChar::addMachineGunStat(int32_t add) { return addGunLevel(price_CurLevel_MachineGun, add); }

void CommonChar::addExpIncreaseStat(int32_t add) { addSpecialLevel(expIncrease_Level, add); }
void CommonChar::addAmmorStat(int32_t add) { addSpecialLevel(ammor_Level, add); }
void CommonChar::addHpDropSlowStat(int32_t add) { addSpecialLevel(hpDropSlow_Level, add); }
void CommonChar::addHpIncreaseStat(int32_t add) { addSpecialLevel(hpIncrease_Level, add); }
void CommonChar::addCriticalStat(int32_t add) { addSpecialLevel(critical_Level, add); }

namespace {

void show(const std::shared_ptr<engine::DisplayObject>& layer, bool v) {
  if (layer) layer->setVisible(v);
}

// Takes the side's current weapon off the car and destroys it.
void dropWeapon(std::shared_ptr<SubWeapon>& weapon) {
  if (!weapon) return;
  weapon->removeFromParent(true);
  weapon->destroy();
}

}  // namespace

void CommonChar::changeSubWeapon(int32_t LeftId, int32_t RightId) {
  const auto& car = CarMgr::curSelectCar;
  if (!car || !car->subWeaponLeftLayer) return;
  show(car->subWeaponLeftLayer, false);
  show(car->subWeaponRightLayer, false);
  if (LeftId != 0) {
    dropWeapon(SubWeapon::g_pCurLeftWeapon);
    show(car->subWeaponLeftLayer, true);
  }
  if (RightId != 0) {
    dropWeapon(SubWeapon::g_pCurRightWeapon);
    show(car->subWeaponRightLayer, true);
  }
  for (const int32_t id : {LeftId, RightId}) {
    auto weapon = SubWeapon::create(id);
    Assets::setCenterImage(weapon.get());
  }
}

void CommonChar::changePat(int32_t patNum) {
  const auto& car = CarMgr::curSelectCar;
  if (!car || !car->PatLayer || StageMgr::dic_patItemIdx.empty()) return;
  m_curPatNum = patNum;
  PatStatMgr::g_curPatID = engine::num::lookup(StageMgr::dic_patItemIdx, patNum);
  if (m_pat) {
    m_pat->setVisible(false);
    m_pat->removeFromParent(true);
    m_pat->destroy();
    m_pat.reset();
  }
  if (patNum != 0) {
    m_pat = std::make_shared<Pat>(patNum);
    Assets::setCenterImage(m_pat.get());
  }
  if (patNum == 0) {
    const int32_t id = car->carID;
    const bool plain = id == 101 || id == 102 || id == 109;
    show(car->PatLayer, false);
    show(car->car_moneybag_bright, !plain);
    show(car->car_taxi_bright, !plain);
  } else {
    show(car->car_moneybag_bright, false);
    show(car->car_taxi_bright, false);
    show(car->PatLayer, true);
  }
}

void CommonChar::UpdatePat() {
  if (m_pat) m_pat->update();
}

}  // namespace fw
