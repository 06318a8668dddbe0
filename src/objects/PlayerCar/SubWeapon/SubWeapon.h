// A sub-weapon mounted on one side of the player car, made from its catalogue record.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"

namespace fw {

class SubWeapon : public engine::Sprite {
 public:
  // The weapon mounted on each side in a run, or null.
  static inline std::shared_ptr<SubWeapon> g_pCurLeftWeapon;
  static inline std::shared_ptr<SubWeapon> g_pCurRightWeapon;

  // Copies the record's values. A weapon with a body (5004 to 5009) then mounts itself on the
  // current car's side that its record names and becomes that side's weapon; any other stays empty.
  static std::shared_ptr<SubWeapon> create(int32_t id);
  explicit SubWeapon(int32_t id);
  void destroy();

  int32_t m_itemid = 0;
  int32_t m_isLeft = 0;
  int32_t m_isRight = 0;
  int32_t subGranadeHaveStart = 0;  // not 0: the weapon adds starting grenades
  int32_t nodieTimeIncrease = 0;    // ms of extra invincibility after each throw
  bool m_fireState = false;         // a shot of this weapon waits for the enemy manager
};

}  // namespace fw
