// What a sound output must do for SoundSystem: start, stop and shape channels, and say whether each
// still sounds. All calls come from the frame-loop thread.
#pragma once

namespace engine {

class SoundChannel;

class SoundBackend {
 public:
  virtual ~SoundBackend() = default;
  virtual const char* name() const = 0;
  // Begins playback of a new channel (its clock has just started). False when it cannot play.
  virtual bool start(SoundChannel& channel) = 0;
  // Halts the channel's output and frees what the backend holds for it.
  virtual void stop(SoundChannel& channel) = 0;
  virtual void applyTransform(SoundChannel& channel) = 0;
  virtual bool stillPlaying(const SoundChannel& channel) const = 0;
};

}  // namespace engine
