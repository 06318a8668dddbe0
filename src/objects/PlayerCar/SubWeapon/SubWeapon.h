// A sub-weapon mounted on one side of the player car, made from its catalogue record: a body clip
// that animates while it fires and a still picture for the dark tunnel. Machine guns add hits to the
// enemy in the aim, shotguns launch a player missile; the invincibility and grenade kinds never shoot.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class Image;
class MovieClip;
}  // namespace engine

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
  // The fire timer, called once a frame while the main gun is asked to fire: a burst starts once the
  // weapon's interval (and, for a shotgun, a fresh 3000 to 5000 ms wait) has passed since the last.
  void update();
  // True shows the tunnel picture instead of the body.
  void setTurnelIn(bool visible);
  void destroy();

  int32_t m_itemid = 0;
  int32_t m_isLeft = 0;
  int32_t m_isRight = 0;
  int32_t subGranadeHaveStart = 0;  // not 0: the weapon adds starting grenades
  int32_t nodieTimeIncrease = 0;    // ms of extra invincibility after each throw
  int32_t m_fireTime = 0;           // end of the last burst
  int32_t m_fireCnt = 0;            // shots left in the running burst
  bool m_fireState = false;         // a shot of this weapon waits for the enemy manager
  bool m_isShotgun = false;
  bool m_isMahinegun = false;
  bool m_isNotNeedAnimControl = false;  // the invincibility kind: its clip loops for good
  std::shared_ptr<engine::MovieClip> m_mvBody;
  std::shared_ptr<engine::Image> m_imgTurnelBody;

 private:
  // At every cycle's end: a shot (or the burst's end, one cycle after the last shot).
  void endFireAnim();
};

}  // namespace fw
