// One finger's state in a touch event: its id, phase and where it is and was on the stage.
#pragma once

#include "engine/display/Matrix.h"

namespace engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Stationary, Ended, Hover };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  float globalX = 0, globalY = 0;
  float previousGlobalX = 0, previousGlobalY = 0;
  // The object hit when the finger went down; moves and the release go to it too. Valid while
  // the event is delivered.
  DisplayObject* target = nullptr;

  // Where the finger is, and was at the previous event, in `space`'s coordinates.
  Point getLocation(const DisplayObject& space) const;
  Point getPreviousLocation(const DisplayObject& space) const;
  Point getMovement(const DisplayObject& space) const;
  // Whether the target is `o` or lies inside it.
  bool isTouching(const DisplayObject& o) const;
};

}  // namespace engine
