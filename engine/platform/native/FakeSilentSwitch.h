// Recording fake of the silent switch for tests.
#pragma once

#include "engine/platform/native/CallRecorder.h"
#include "engine/platform/native/SilentSwitch.h"

namespace engine {

class FakeSilentSwitch : public SilentSwitch, public CallRecorder {
 public:
  void apply() override { record("apply"); }
};

}  // namespace engine
