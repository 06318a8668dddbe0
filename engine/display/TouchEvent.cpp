/*
 * Picks out the event's touches by phase and target, in their stored order.
 */
#include "engine/display/TouchEvent.h"

namespace engine {

// The result points into touches_, so it must not be used after the event is gone.
const Touch* TouchEvent::getTouch(const DisplayObject& target, std::optional<TouchPhase> phase) const {
  for (const Touch& t : touches_)
    if ((!phase || t.phase == *phase) && t.isTouching(target)) return &t;
  return nullptr;
}

std::vector<Touch> TouchEvent::getTouches(const DisplayObject& target, std::optional<TouchPhase> phase) const {
  std::vector<Touch> out;
  for (const Touch& t : touches_)
    if ((!phase || t.phase == *phase) && t.isTouching(target)) out.push_back(t);
  return out;
}

}  // namespace engine
