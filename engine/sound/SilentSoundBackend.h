// Sound output with no device: channels run on the clock alone, so positions, loop ends and
// completions behave as on a device (headless runs, machines without audio).
#pragma once

#include "engine/sound/SoundBackend.h"

namespace engine {

class SilentSoundBackend : public SoundBackend {
 public:
  const char* name() const override { return "silent"; }
  bool start(SoundChannel&) override { return true; }
  void stop(SoundChannel&) override {}
  void applyTransform(SoundChannel&) override {}
  bool stillPlaying(const SoundChannel& channel) const override;
};

}  // namespace engine
