/*
 * Switches the player's weapon and stages the pick-up that goes with it. setWeapon hides the old
 * icon, stores the gun or the extra grenade in LevelMgr, shows one icon and starts the sparkle
 * through onGetEffect; frameGetEff then shakes the icons each frame and hides them after a second.
 * onGetEffect2 runs a second, longer sparkle in the same way. The pictures exist once init has run
 * on the stage, so the methods reached before that test for null.
 */
#include "objects/GunMgr.h"

#include <string>

#include "AssetResource/AssetPackManager.h"
#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "LevelMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/assets/BitmapFont.h"
#include "engine/display/Event.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/TextField.h"
#include "engine/sound/Sound.h"
#include "engine/util/Clock.h"
#include "log.h"
#include "screens/InGame/InGame.h"

namespace fw {

namespace {

int32_t now() { return engine::Clock::instance().nowMsInt(); }

std::shared_ptr<engine::Image> icon(std::shared_ptr<engine::Texture> tex) {
  auto image = std::make_shared<engine::Image>(std::move(tex));
  Assets::setCenterImage(image.get());
  image->setY(-80);
  image->setVisible(false);
  image->setTouchable(false);
  return image;
}

std::shared_ptr<engine::MovieClip> sparkle() {
  auto mc = std::make_shared<engine::MovieClip>(Assets::mAssetMgr->getTextures("총먹는 이펙트"), 30.f);
  Assets::setCenterImage(mc.get());
  mc->setY(-80);
  mc->setVisible(false);
  mc->setTouchable(false);
  mc->stop();
  // The clip stays on the default clock in its stopped state, so a pick-up just has to play it.
  engine::Juggler::defaultJuggler()->add(mc);
  return mc;
}

void play(const char* name) {
  if (const auto s = Assets::getSound(name)) s->play();
}

}  // namespace

GunMgr::GunMgr() {
  setTouchable(false);
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &GunMgr::init);
}

void GunMgr::init() {
  // ADDED_TO_STAGE can come again when a parent is put back on the stage, and a second build would
  // double the icons.
  if (_built) return;
  _built = true;
  gun_machine = icon(Assets::mAssetMgr->getTexture("머신건"));
  gun_shot = icon(Assets::mAssetMgr->getTexture("샷건"));
  granade_normal = icon(Assets::getAtlasGameCoinUI()->getTexture("수류탄UI아이콘"));
  gun_missile = icon(Assets::mAssetMgr->getTexture("바추카포"));
  getEffect = sparkle();
  getEffect2 = sparkle();
  for (const auto& o : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
           gun_machine, gun_shot, granade_normal, gun_missile, getEffect, getEffect2})
    addChild(o);
  // The doubling badge moves with the icons but is never put on the display.
  img_double = icon(Assets::mAssetTitleMenuMgr->getTexture("상점 결재OX-X"));
  img_double->setY(-120);
  const auto font = Assets::getComboNumberFont();
  img_doubleText =
      std::make_shared<engine::TextField>(100, 100, "2", font ? font->name() : std::string("Verdana"), 13.f);
  img_doubleText->setX(-5);
  img_doubleText->setY(-90);
}

void GunMgr::visibleWeapon(bool v) {
  for (const auto& o : {gun_machine, gun_shot, granade_normal, gun_missile})
    if (o) o->setVisible(v);
  visibleDoubleDamage(v);
  if (getEffect) getEffect->setVisible(v);
}

void GunMgr::setWeapon(int32_t WeaponNum) {
  // Hiding everything first lets a second pick-up replace the icon of the first while that is
  // still up. The normal gun and an unknown number leave it all hidden.
  visibleWeapon(false);
  std::shared_ptr<engine::Image> shown;
  switch (WeaponNum) {
    case E_GUN_NORMAL:
      LevelMgr::setGun(E_GUN_NORMAL);
      return;
    case E_GUN_MACHINE:
      play("brokenBox1");
      LevelMgr::setGun(E_GUN_MACHINE);
      shown = gun_machine;
      break;
    case E_GUN_SHOT:
      play("brokenBox4");
      LevelMgr::setGun(E_GUN_SHOT);
      shown = gun_shot;
      break;
    case E_GRANADE_NORMAL:
      play("brokenBox2");
      // A grenade does not call setGun: the gun in hand stays, and the grenade count goes up by
      // one below.
      shown = granade_normal;
      break;
    case E_GUN_MISSILE:
      play("brokenBox4");
      LevelMgr::setGun(E_GUN_MISSILE);
      shown = gun_missile;
      LevelMgr::g_MissileCnt = 4;
      break;
    default:
      log("null weapon");
      return;
  }
  if (shown) shown->setVisible(true);
  visibleDoubleDamage(true);
  onGetEffect();
  if (WeaponNum == E_GRANADE_NORMAL) LevelMgr::setGranadeCnt(LevelMgr::g_GranadeCnt + 1);
  // The play screen's boosters; they refuse once the car is destroyed.
  if (const auto& screen = Assets::inGame) {
    if (WeaponNum == E_GUN_MACHINE || WeaponNum == E_GUN_SHOT) screen->getGunItemBooster();
    if (WeaponNum == E_GRANADE_NORMAL) screen->getGunItemBooster(true);
    if (WeaponNum == E_GUN_MISSILE) screen->getItemEffectBooster3();
  }
}

void GunMgr::onGetEffect() {
  if (!getEffect) return;
  getEffect->stop();
  getEffect->play();
  getEffect->setVisible(true);
  // A new pick-up restarts the 1000 ms that frameGetEff measures, so the icon stays a full second
  // after the latest one.
  EffectTime = now();
  getEffect->addEventListener(engine::Event::ENTER_FRAME, this, &GunMgr::frameGetEff);
}

void GunMgr::onGetEffect2() {
  if (!getEffect2) return;
  getEffect2->stop();
  getEffect2->play();
  getEffect2->setVisible(true);
  EffectTime2 = now();
  getEffect2->addEventListener(engine::Event::ENTER_FRAME, this, &GunMgr::frameGetEff2);
}

void GunMgr::updateShakePos(const std::shared_ptr<engine::MovieClip>& sparkleClip, int32_t& idx) {
  // The six steps add up to zero. From -80 the icon goes to -81 and -83, then back by 2 and 1 to
  // -80. The index is kept between pick-ups, because a reset in mid-round would leave the icons
  // shifted for good.
  const auto step = static_cast<float>(ShakePower[static_cast<size_t>(idx)]);
  for (const auto& o : std::initializer_list<std::shared_ptr<engine::DisplayObject>>{
           sparkleClip, gun_machine, gun_shot, granade_normal, gun_missile, img_double})
    o->setY(o->y() + step);
  // The label shows the factor, not the level: a level of 1 is written as 2.
  img_doubleText->setText(std::to_string(LevelMgr::g_getItemDoubleEffect + 1));
  idx = idx >= 5 ? 0 : idx + 1;
}

void GunMgr::frameGetEff() {
  updateShakePos(getEffect, ShakeIdx);
  if (now() - EffectTime > 1000) {
    getEffect->removeEventListener(engine::Event::ENTER_FRAME, this, &GunMgr::frameGetEff);
    getEffect->stop();
    visibleWeapon(false);
  }
}

void GunMgr::frameGetEff2() {
  updateShakePos(getEffect2, ShakeIdx2);
  // This sparkle lasts 5 seconds, shakes by its own index and leaves the weapon icons' visibility
  // alone.
  if (now() - EffectTime2 > 5000) {
    getEffect2->removeEventListener(engine::Event::ENTER_FRAME, this, &GunMgr::frameGetEff2);
    getEffect2->setVisible(false);
    getEffect2->stop();
  }
}

}  // namespace fw
