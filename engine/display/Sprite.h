// The plain container of the display list: groups children, clips them, moves them as one.
#pragma once

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

class Sprite : public DisplayObjectContainer {};

}  // namespace engine
