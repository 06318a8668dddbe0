/*
 * Converts a touch's stage position into an object's own space and tests by the parent chain what
 * it landed on.
 */
#include "engine/display/Touch.h"

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

Point Touch::getLocation(const DisplayObject& space) const { return space.globalToLocal({globalX, globalY}); }

Point Touch::getPreviousLocation(const DisplayObject& space) const {
  return space.globalToLocal({previousGlobalX, previousGlobalY});
}

// Both points are converted before subtracting, so the space's rotation and scale apply to the
// movement.
Point Touch::getMovement(const DisplayObject& space) const {
  const Point now = getLocation(space), before = getPreviousLocation(space);
  return {now.x - before.x, now.y - before.y};
}

bool Touch::isTouching(const DisplayObject& o) const {
  for (const DisplayObject* t = target; t; t = t->parent())
    if (t == &o) return true;
  return false;
}

}  // namespace engine
