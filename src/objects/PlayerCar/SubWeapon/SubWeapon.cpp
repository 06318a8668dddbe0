/*
 * Builds a sub-weapon from its item record and a table of pictures, mounts it on the current car
 * and runs its firing as bursts of clip cycles. The update call starts the clip once the interval
 * has passed; endFireAnim then runs at each finished cycle and spends one shot of m_fireCnt, and
 * the cycle that finds the count at 0 ends the burst and restarts the timer. Interval and burst
 * length come from SubWeaponMgr, and the two static side pointers hold the mounted weapons until
 * destroy clears them.
 */
#include "objects/PlayerCar/SubWeapon/SubWeapon.h"

#include <array>
#include <string>

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "CarMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/InGame/InGame.h"

namespace fw {

namespace {

enum class Kind { None, Machine, Shield, Shotgun, Grenade };

struct Look {
  int32_t id;
  const char* body;  // clip prefix in the player-car atlas
  // Also sets the firing rhythm, since one finished cycle is one shot: at 15 a clip takes twice as
  // long per shot as one with as many frames at 30.
  float fps;
  const char* tunnel;
  Kind kind;
};

constexpr std::array<Look, 6> kLooks = {{
    {5004, "서브머신건L-", 30, "(터널)서브머신건L-1", Kind::Machine},
    {5005, "서브머신건R-", 30, "(터널)서브머신건R-1", Kind::Machine},
    {5006, "서브무적R-", 30, "(터널)서브무적R-1", Kind::Shield},
    {5007, "서브샷건L-", 15, "(터널)서브샷건L-1", Kind::Shotgun},
    {5008, "서브샷건R-", 15, "(터널)서브샷건R-1", Kind::Shotgun},
    {5009, "서브수류탄L", 30, "(터널)서브수류탄L", Kind::Grenade},
}};

const Look* lookOf(int32_t id) {
  for (const auto& look : kLooks)
    if (look.id == id) return &look;
  return nullptr;
}

int32_t now() { return engine::Clock::instance().nowMsInt(); }

}  // namespace

SubWeapon::SubWeapon(int32_t id) : m_itemid(id) {
  const STRUCT_ITEM_LIST* item = StageMgr::getItemInfo(id);
  if (item == nullptr) return;
  m_isLeft = item->subLeft;
  m_isRight = item->subRight;
  subGranadeHaveStart = item->granadeHaveStarting;
  nodieTimeIncrease = item->nodieTimeIncrease;
  m_fireTime = 0;
  const Look* look = lookOf(id);
  // An id without a row keeps its record's values but gets no body, and create then returns it
  // unmounted.
  if (look == nullptr) return;
  const auto atlas = Assets::getAtlasPlayerCar();
  if (!atlas) return;
  m_mvBody = std::make_shared<engine::MovieClip>(atlas->getTextures(look->body), look->fps);
  m_imgTurnelBody = std::make_shared<engine::Image>(atlas->getTexture(look->tunnel));
  m_isMahinegun = look->kind == Kind::Machine;
  m_isShotgun = look->kind == Kind::Shotgun;
  m_isNotNeedAnimControl = look->kind == Kind::Shield;
}

std::shared_ptr<SubWeapon> SubWeapon::create(int32_t id) {
  auto weapon = std::make_shared<SubWeapon>(id);
  if (weapon->m_imgTurnelBody) {
    weapon->m_imgTurnelBody->setVisible(false);
    weapon->addChild(weapon->m_imgTurnelBody);
  }
  if (!weapon->m_mvBody) return weapon;
  engine::Juggler::defaultJuggler()->add(weapon->m_mvBody);
  weapon->addChild(weapon->m_mvBody);
  if (weapon->m_isNotNeedAnimControl)
    weapon->m_mvBody->play();
  else
    weapon->m_mvBody->stop();
  // The side's pointer is set even when there is no car or layer to show the weapon on.
  const auto& car = CarMgr::curSelectCar;
  if (weapon->m_isLeft == 1) {
    if (car && car->subWeaponLeftLayer) car->subWeaponLeftLayer->addChild(weapon);
    g_pCurLeftWeapon = weapon;
  }
  if (weapon->m_isRight == 1) {
    if (car && car->subWeaponRightLayer) car->subWeaponRightLayer->addChild(weapon);
    g_pCurRightWeapon = weapon;
  }
  return weapon;
}

void SubWeapon::update() {
  if (m_isNotNeedAnimControl || !m_mvBody) return;
  // Drawn afresh on every call, so the wait ends early in its span more often than late.
  const int32_t extra = m_isShotgun ? static_cast<int32_t>(3000 + engine::Random::instance().next() * 2000) : 0;
  // The comparison is strict: with an interval of 500 ms and a burst that ended at 10000, 10500
  // still waits and 10501 fires. The isPlaying test keeps a running burst from being restarted and
  // given a second listener.
  if (now() - m_fireTime <= SubWeaponMgr::getSpeed(m_itemid) + extra || m_mvBody->isPlaying()) return;
  m_mvBody->play();
  m_mvBody->addEventListener(engine::Event::COMPLETE, this, &SubWeapon::endFireAnim);
  // Enchant 2 gives 3 shots: cycles 1 to 3 fire and cycle 4 ends the burst. The grenade kind
  // leaves the count at 0, so its clip plays one cycle without a shot.
  if (m_isMahinegun)
    m_fireCnt = 1 + SubWeaponMgr::getEnchant(m_itemid);
  else if (m_isShotgun)
    m_fireCnt = 1;
}

void SubWeapon::endFireAnim() {
  if (m_fireCnt <= 0) {
    m_fireCnt = 0;
    m_fireState = false;
    // The interval counts from here, the end of the burst, not from its start.
    m_fireTime = now();
    m_mvBody->removeEventListeners();
    m_mvBody->stop();
    return;
  }
  if (m_isShotgun && Assets::inGame) {
    if (m_isLeft == 1 && SubWeaponMgr::g_curSubLeftID != 0)
      Assets::inGame->createHeroMissile(true, m_itemid);
    else if (m_isRight == 1 && SubWeaponMgr::g_curSubRightID != 0)
      Assets::inGame->createHeroMissile(false, m_itemid);
  } else if (m_isMahinegun) {
    Assets::playSound("subMachine");
  }
  m_fireState = true;
  m_fireCnt -= 1;
}

void SubWeapon::setTurnelIn(bool visible) {
  if (m_imgTurnelBody) m_imgTurnelBody->setVisible(visible);
  if (m_mvBody) m_mvBody->setVisible(!visible);
}

void SubWeapon::destroy() {
  // The side's pointer may hold the last reference.
  const auto self = sharedFromThis();
  if (m_mvBody) {
    m_mvBody->removeEventListeners();
    engine::Juggler::defaultJuggler()->remove(m_mvBody.get());
    m_mvBody->removeFromParent(true);
    m_mvBody.reset();
  }
  // The pointer is compared first, so a weapon that has already been replaced does not clear its
  // successor. The side flags are reset only after these tests because the tests read them.
  if (m_isRight == 1 && g_pCurRightWeapon.get() == this) g_pCurRightWeapon.reset();
  if (m_isLeft == 1 && g_pCurLeftWeapon.get() == this) g_pCurLeftWeapon.reset();
  m_isLeft = m_isRight = 0;
  m_isShotgun = m_isMahinegun = m_isNotNeedAnimControl = false;
  m_fireState = false;
  removeChildren(0, -1, true);
  removeFromParent(true);
}

}  // namespace fw
