// The boss's attack controller, one per enemy car (only bosses use it): the minion cycle that calls
// in type-1 cars with a type-6 middle boss at every seventh call, and the boss's attack, a grenade
// volley on even stage indexes or an announced bullet burst on odd ones. Its per-frame volley step
// runs as the controller's own frame handler, a child of its car.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"

namespace fw {

class Monster;

class bossAI : public engine::Sprite {
 public:
  explicit bossAI(const std::shared_ptr<Monster>& _mon);

  bool getActionState() const { return mActionState; }
  // Lowering it marks the end of an attack: the next one is timed from now.
  void setActionState(bool v);
  void onAttackAction();
  void spawnMonster();
  void destroy();
  // Never called or started in the game; kept for what the boss carries.
  void update() {}
  void onBulletFireAction();
  void frameDrillUpdate() {}

  // Grenades of a volley by stage level, and the gap between them in ms.
  static int32_t volleySize(int32_t level);
  static int32_t volleyGap(int32_t level);
  // The minion type of a cycle step: the middle boss at step 6, type 1 otherwise.
  static int32_t minionType(int32_t step) { return step == 6 ? 6 : 1; }

  int32_t mActionTime = 0;
  int32_t granadeShootCnt = 0;
  bool granadeFirstFire = false;
  int32_t createMonsterTypeCnt = 0;

 private:
  void frameGranadeVolley();

  std::weak_ptr<Monster> mon;
  bool mActionState = false;
  int32_t granadeShootTime = 0;
};

}  // namespace fw
