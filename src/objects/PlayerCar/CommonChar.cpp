#include "objects/PlayerCar/CommonChar.h"

#include "CarMgr.h"
#include "StageMgr.h"
#include "engine/util/Num.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/Pat.h"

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

void CommonChar::changeSubWeapon(int32_t /*LeftId*/, int32_t /*RightId*/) {
  // Sub-weapons hang on the current car's mount layers; until that car's layers are built
  // there is nothing to mount them on.
  if (!CarMgr::curSelectCar || !CarMgr::curSelectCar->hasLayers()) return;
}

void CommonChar::changePat(int32_t patNum) {
  if (!CarMgr::curSelectCar || !CarMgr::curSelectCar->hasLayers() || StageMgr::dic_patItemIdx.empty()) return;
  m_curPatNum = patNum;
  PatStatMgr::g_curPatID = engine::num::lookup(StageMgr::dic_patItemIdx, patNum);
  if (m_pat) {
    m_pat->destroy();
    m_pat.reset();
  }
  if (patNum != 0) m_pat = std::make_shared<Pat>(patNum);
}

void CommonChar::UpdatePat() {
  if (m_pat) m_pat->update();
}

}  // namespace fw
