// One playing (or finished) sound: stop it, read its play position, change its volume and pan, and
// learn when it completes. Completion is reported on the frame loop, never from the audio thread.
#pragma once

#include <functional>
#include <memory>

#include "engine/sound/SoundData.h"
#include "engine/sound/SoundTransform.h"

namespace engine {

class SoundBackend;

class SoundChannel {
 public:
  // Made by SoundSystem::play. `plays` is the number of passes from `startMs` to the end (>= 1).
  SoundChannel(std::shared_ptr<const SoundData> sound, double startMs, double plays, SoundTransform transform);

  // Stops playback; the position stays where it was stopped and no completion is reported.
  void stop();
  // Play position in ms inside the sound: starts at the start offset and runs to the sound's length;
  // each further pass starts again at the start offset. After completion it reads the length.
  double position() const;
  SoundTransform soundTransform() const { return transform_; }
  void setSoundTransform(const SoundTransform& t);
  // True until the last pass has ended or the channel was stopped.
  bool playing() const;
  // Called once, on the frame loop, when the last pass ends by itself (not after stop()).
  void setOnComplete(std::function<void()> onComplete) { onComplete_ = std::move(onComplete); }

  const SoundData& sound() const { return *sound_; }
  const std::shared_ptr<const SoundData>& soundData() const { return sound_; }
  double startMs() const { return startMs_; }
  double plays() const { return plays_; }

  // For backends.
  double elapsedMs() const;
  // Planned playing time of all passes, in ms.
  double durationMs() const;
  bool clockSaysDone() const { return elapsedMs() >= durationMs(); }
  int voice() const { return voice_; }
  void setVoice(int v) { voice_ = v; }
  bool active() const { return backend_ != nullptr; }

 private:
  friend class SoundSystem;
  void attach(SoundBackend* backend);
  // Ends the channel; returns the completion callback to run when the end was natural.
  std::function<void()> finish(bool natural);
  double positionAt(double elapsed) const;

  std::shared_ptr<const SoundData> sound_;
  double startMs_;
  double plays_;
  SoundTransform transform_;
  double startedAt_ = 0;
  double finalPosition_ = 0;
  int voice_ = -1;
  SoundBackend* backend_ = nullptr;
  std::function<void()> onComplete_;
};

}  // namespace engine
