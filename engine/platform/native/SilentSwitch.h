// Makes the game's sound follow the device's silent switch.
#pragma once

#include "engine/platform/native/NativeService.h"

namespace engine {

class SilentSwitch : public NativeService {
 public:
  using ServiceType = SilentSwitch;
  SilentSwitch() : NativeService("silent switch") {}
  virtual void apply() { missing("apply"); }
};

}  // namespace engine
