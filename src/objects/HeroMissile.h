// One missile of the player car: it leaves from beside the car, climbs out of the top of the play
// area along a fixed path, comes back down and blasts every enemy car within 110 px of its x. The
// play screen builds five once and launches them in turn.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class Image;
class MovieClip;
}  // namespace engine

namespace fw {

class HeroMissile : public engine::Sprite {
 public:
  static constexpr int32_t MAX_MISSILE_SMOKE_CNT = 10;
  static constexpr int32_t PATH_LEN = 70;
  // Pixels added to y, one entry a frame: the climb, the turn at the top and the fall.
  static const std::array<int32_t, PATH_LEN> _arrHelicopterMissilePosY;

  HeroMissile();

  void init();
  void create(double _x, double _y, int32_t SubWeaponId = 0);
  void update();
  void onMissileBomb(double x, double y);
  bool getCreateState() const { return createState; }

  std::shared_ptr<engine::Image> missile;
  std::array<std::shared_ptr<engine::MovieClip>, MAX_MISSILE_SMOKE_CNT> MissileSmoke1{}, MissileSmoke2{};
  std::shared_ptr<engine::MovieClip> mvMissileBombBack;
  bool createState = false;
  int32_t curFrame = 0;
  int32_t smokeFrameCnt = 0;
  int32_t m_SubWeaponId = 0;

 private:
  void onAddedToStage();
  bool _built = false;
};

}  // namespace fw
