// A pickup on the road: a display container with the pool fields, the pickup clip and its break
// clip, and the sideways drift toward the car while the clip plays out.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class MovieClip;
}  // namespace engine

namespace fw {

class Item : public engine::Sprite {
 public:
  // Pool contract: the slot recorded at the first take, and true while taken.
  int32_t poolIndex = 0;
  bool poolEmpty = false;

  bool getCreateState() const { return _createState; }
  void setCreateState(bool b) { _createState = b; }
  int32_t getKind() const { return _kind; }
  void setPos(double x, double y);
  double getPosX() const;
  void setStarting(double x) { _startX = x; }
  double getStarting() const { return _startX; }
  void setCurveVal(int32_t v) { _curveVal = v; }
  // Active, drift offset 0, clip shown and restarted from its first frame.
  void reset();
  int32_t getCurrentFrame() const;
  int32_t getCollFrame() const;
  double getCollisionBox() const { return _collisionWidth; }
  // One frame of the drift toward the car at carX.
  void update(double carX);
  void stopAndShow();
  void stopAndHide();
  const std::shared_ptr<engine::MovieClip>& clip() const { return _clip; }
  const std::shared_ptr<engine::MovieClip>& breakClip() const { return _breakClip; }

 protected:
  int32_t _kind = 0;
  bool _createState = false;
  std::shared_ptr<engine::MovieClip> _clip, _breakClip;
  double _collisionWidth = 0;
  double _startX = 0;
  double _moveOffset = 0;
  int32_t _curveVal = 0;
};

}  // namespace fw
