// The one sound output of the program: picks the SDL_mixer or the silent backend, starts channels,
// and once a frame finds the channels that ended and reports their completion.
#pragma once

#include <memory>
#include <vector>

#include "engine/sound/SoundBackend.h"
#include "engine/sound/SoundChannel.h"

namespace engine {

class SoundSystem {
 public:
  static SoundSystem& instance();

  // Picks the backend if none is chosen yet: silent in headless runs, else SDL_mixer, else silent
  // after one log line. play() calls it, so calling it is only needed to choose early.
  void ensureBackend();
  // Switches to SDL_mixer; on failure logs one line, uses the silent backend and returns false.
  bool useMixer();
  void useSilent();
  const char* backendName();

  // Starts a channel. `loops` counts the passes from startMs to the end; 0 and 1 both play once.
  // Null only when the sound is null.
  std::shared_ptr<SoundChannel> play(std::shared_ptr<const SoundData> sound, double startMs, int loops,
                                     SoundTransform transform);
  // Finds ended channels and runs their completion callbacks. Registered with FrameHooks.
  void pump();
  void stopAll();
  // Stops everything and closes the device (the program's end; a later play reopens).
  void shutdown();
  size_t activeChannels() const { return active_.size(); }

 private:
  friend class SoundChannel;
  SoundSystem() = default;
  ~SoundSystem();
  void install(std::unique_ptr<SoundBackend> backend);
  void release(SoundChannel& channel);

  std::unique_ptr<SoundBackend> backend_;
  std::vector<std::shared_ptr<SoundChannel>> active_;
  int hookId_ = 0;
};

}  // namespace engine
