// The player car's weapon switch: the weapon kinds of a run, and setWeapon, which sets the gun,
// adds a grenade or loads the missile special, shows the pick-up icon with its sparkle and plays
// the pick-up sound. The player car makes it its first child when its art is built.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class Image;
class MovieClip;
class TextField;
}  // namespace engine

namespace fw {

class GunMgr : public engine::Sprite {
 public:
  static constexpr int32_t E_GUN_NORMAL = 0;
  static constexpr int32_t E_GUN_MACHINE = 1;
  static constexpr int32_t E_GUN_SHOT = 2;
  static constexpr int32_t E_GRANADE_NORMAL = 3;
  static constexpr int32_t E_GUN_MISSILE = 4;
  static constexpr int32_t E_WEAPON_MAX = 5;
  static constexpr std::array<int32_t, 6> ShakePower = {0, -1, -2, 2, 1, 0};

  GunMgr();

  void setWeapon(int32_t WeaponNum);
  void onGetEffect();
  void onGetEffect2();

  std::shared_ptr<engine::Image> gun_machine, gun_shot, granade_normal, gun_missile, img_double;
  std::shared_ptr<engine::TextField> img_doubleText;
  std::shared_ptr<engine::MovieClip> getEffect, getEffect2;
  int32_t EffectTime = 0, EffectTime2 = 0;
  int32_t ShakeIdx = 0, ShakeIdx2 = 0;

 private:
  void init();
  void visibleWeapon(bool v);
  void visibleDoubleDamage(bool v) { _doubleVisible = v; }
  void frameGetEff();
  void frameGetEff2();
  void updateShakePos(const std::shared_ptr<engine::MovieClip>& sparkle, int32_t& idx);

  bool _built = false;
  bool _doubleVisible = false;
};

}  // namespace fw
