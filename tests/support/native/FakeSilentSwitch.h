// Recording fake of the silent switch for tests.
#pragma once

#include "engine/platform/native/SilentSwitch.h"
#include "support/native/CallRecorder.h"

namespace engine {

class FakeSilentSwitch : public SilentSwitch, public CallRecorder {
 public:
  void apply() override { record("apply"); }
};

}  // namespace engine
