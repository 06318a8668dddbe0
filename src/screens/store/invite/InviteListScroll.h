// The drag and coast rules the invitation lists share: a list pulled down stops 6 px past its top,
// and a released list coasts at its last speed, slowing by 0.2 px a frame.
#pragma once

#include "engine/display/TouchEvent.h"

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

// A touch on a visible list host: a new touch stops the coasting, a move drags the list (the host's
// dragBy) and a release lets it coast again.
template <class Host>
void onTouch(Host& host, engine::Event& event) {
  if (!host.visible()) return;
  auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&event);
  if (!touchEvent) return;
  const engine::Touch* touch = touchEvent->getTouch(host);
  if (!touch) return;
  if (touch->phase == engine::TouchPhase::Began) host.lastMovedY = 0;
  if (touch->phase == engine::TouchPhase::Moved) host.dragBy(touch->globalY - touch->previousGlobalY);
  if (touch->phase == engine::TouchPhase::Ended) host.touchState = false;
}

}  // namespace fw::inviteScroll
