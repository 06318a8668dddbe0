/*
 * Builds the crew faces that cars borrow, raises the capped upgrade levels, and swaps the
 * sub-weapons and the pet on the garage's current car. Both swaps act on CarMgr::curSelectCar and
 * do nothing until its mounts exist, so the car has to be built first. Weapons live in two global
 * slots, while the pet is held by this record and ticked through UpdatePat. In either swap the old
 * object is destroyed before its successor is made.
 */
#include "objects/PlayerCar/CommonChar.h"

#include <string>

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "CarMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/util/Num.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/PatStat/PatStatMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/PlayerCar/Pat.h"
#include "objects/PlayerCar/SubWeapon/SubWeapon.h"

namespace fw {

void CommonChar::init() {
  const auto atlas = Assets::getAtlasPlayerCar();
  // Every face starts hidden with its pivot at its centre; a car shows the ones it needs.
  auto prepare = [](const std::shared_ptr<engine::Image>& image) {
    Assets::setCenterImage(image.get());
    image->setVisible(false);
    return image;
  };
  auto face = [&](const std::string& name) {
    return prepare(std::make_shared<engine::Image>(atlas->getTexture(name)));
  };
  car_char_bright = face("캐릭터-드라이버-기본얼굴");
  car_char_wink = face("캐릭터-드라이버-깜빡");
  car_char_ang = face("캐릭터-드라이버-찡그림");
  car_char_blackface1 = face("캐릭터-드라이버-탄얼굴1");
  car_char_blackface2 = face("캐릭터-드라이버-탄얼굴2");
  car_char_dark = face("캐릭터-드라이버-터널");
  car_char_asist_bright = face("캐릭터-보조석-기본얼굴");
  car_char_asist_blackface1 = face("캐릭터-보조석-탄얼굴1");
  car_char_smile = std::make_shared<engine::MovieClip>(atlas->getTextures("캐릭터-드라이버-총발사"), 30.f);
  prepare(car_char_smile);
  // The shooting face keeps running on the default juggler from here on, hidden or not, so a car
  // just has to make it visible.
  car_char_smile->play();
  engine::Juggler::defaultJuggler()->add(car_char_smile);

  // Skins are stored by inventory slot, so an index here matches the same index in the driver
  // lists. Slots 0, 1 and 2 get the suffixes 1, 1 and 2.
  vec_char_AsistSkin.clear();
  for (size_t n = 0; n < DriverStatMgr::g_arrAssistDriverCharID.size(); ++n)
    vec_char_AsistSkin.push_back(
        face("캐릭터-보조석-기본얼굴-아이템" + std::to_string(skinSuffix(static_cast<int32_t>(n)))));
  vec_char_MainSkin.clear();
  for (size_t n = 0; n < DriverStatMgr::g_arrMainDriverCharID.size(); ++n)
    vec_char_MainSkin.push_back(face("캐릭터-드라이버-아이템0" + std::to_string(skinSuffix(static_cast<int32_t>(n)))));
}

bool CommonChar::addGunLevel(int32_t& level, int32_t add) {
  if (level >= MAX_GUN_STAT) return false;
  // Level 9 plus 3 gives 12, is cut to 10 and still returns true; false means the level was at the
  // cap and stayed as it was.
  level = engine::num::add32(level, add);
  if (level > MAX_GUN_STAT) level = MAX_GUN_STAT;
  return true;
}

// Unlike the gun version this returns nothing, so a caller has to compare the level itself to
// learn whether it rose.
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
  // The parameter refers to the global slot itself, so this copy keeps the weapon alive through
  // destroy even if the slot is cleared meanwhile.
  const auto old = weapon;
  old->destroy();
  weapon.reset();
}

}  // namespace

void CommonChar::changeSubWeapon(int32_t LeftId, int32_t RightId) {
  const auto& car = CarMgr::curSelectCar;
  if (!car || !car->subWeaponLeftLayer) return;
  // Each side's old weapon goes, also when the side is emptied: one left mounted would keep firing.
  dropWeapon(SubWeapon::g_pCurLeftWeapon);
  dropWeapon(SubWeapon::g_pCurRightWeapon);
  show(car->subWeaponLeftLayer, LeftId != 0);
  show(car->subWeaponRightLayer, RightId != 0);
  for (const int32_t id : {LeftId, RightId}) {
    auto weapon = SubWeapon::create(id);
    Assets::setCenterImage(weapon.get());
  }
}

void CommonChar::changePat(int32_t patNum) {
  const auto& car = CarMgr::curSelectCar;
  // With an empty catalogue no item id can be found for the number, so the current pet and its
  // number stay untouched.
  if (!car || !car->PatLayer || StageMgr::dic_patItemIdx.empty()) return;
  m_curPatNum = patNum;
  PatStatMgr::g_curPatID = engine::num::lookup(StageMgr::dic_patItemIdx, patNum);
  // The old pet must go before the new one is constructed: its destroy purges the pack manager
  // that pets share and zeroes the run values, which would otherwise wipe out its successor's.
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
    // Without a pet the moneybag and taxi sign come back, except on these three cars; with a pet
    // both make way for it.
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
