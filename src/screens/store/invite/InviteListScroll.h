// The drag and coast rules the invitation lists share: a list pulled down stops 6 px past its top,
// and a released list coasts at its last speed, slowing by 0.2 px a frame.
#pragma once

namespace fw::inviteScroll {

inline constexpr float MAX_PULL_DOWN = 6;
inline constexpr float FRICTION = 0.2f;

inline float slowDown(float speed) {
  if (speed > FRICTION)
    speed -= FRICTION;
  else if (speed < -FRICTION)
    speed += FRICTION;
  if (speed > -FRICTION && speed < FRICTION) speed = 0;
  return speed;
}

// The frame step's clamp: the top first, the lower bound only when the top did not apply.
inline float clampCoast(float offset, float lowest) {
  if (offset > MAX_PULL_DOWN) return MAX_PULL_DOWN;
  if (offset < lowest) return lowest;
  return offset;
}

// The drag's clamp: both tests are made in turn.
inline float clampDrag(float offset, float lowest) {
  if (offset > MAX_PULL_DOWN) offset = MAX_PULL_DOWN;
  if (offset < lowest) offset = lowest;
  return offset;
}

}  // namespace fw::inviteScroll
