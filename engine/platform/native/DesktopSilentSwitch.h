// The silent switch on the desktop: a desktop has none, so there is nothing to follow.
#pragma once

#include "engine/platform/native/SilentSwitch.h"

namespace engine {

class DesktopSilentSwitch : public SilentSwitch {
 public:
  void apply() override {}
};

}  // namespace engine
