// Sound output through SDL_mixer. Channel ends are found by polling Mix_Playing once a frame; no
// mixer callback is used, so nothing runs on the audio thread. A start offset plays a view chunk
// over the samples.
//
// The mixer runs at the rate and layout the game's sounds are stored in (22 kHz mono, 16-bit), and
// the audio device converts its output as the hardware needs. A sound stored that way plays
// straight from its stored bytes, music included: nothing is decoded or copied, however long it
// is. Only a sound stored otherwise is converted, once, into a chunk of the mixer's format.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/sound/SoundBackend.h"

namespace engine {

class SoundData;

class MixerSoundBackend : public SoundBackend {
 public:
  // Opens the audio device. On failure returns null and sets `error` to the reason.
  static std::unique_ptr<MixerSoundBackend> open(std::string& error);
  ~MixerSoundBackend() override;
  MixerSoundBackend(const MixerSoundBackend&) = delete;
  MixerSoundBackend& operator=(const MixerSoundBackend&) = delete;

  const char* name() const override { return "SDL_mixer"; }
  bool start(SoundChannel& channel) override;
  void stop(SoundChannel& channel) override;
  void applyTransform(SoundChannel& channel) override;
  bool stillPlaying(const SoundChannel& channel) const override;

  int allocatedVoices() const { return static_cast<int>(voices_.size()); }
  static constexpr int kInitialVoices = 16;
  static constexpr int kMaxVoices = 256;
  static constexpr int kRate = 22050;
  static constexpr int kChannels = 1;

  // The samples a sound plays from: its stored bytes when they are in the mixer's format, else a
  // converted copy; null when SDL_mixer cannot read it.
  std::shared_ptr<Mix_Chunk> chunkFor(const SoundData& data);

 private:
  MixerSoundBackend(int frequency, int channels, uint16_t format, int frameBytes);
  struct Voice {
    SoundChannel* owner = nullptr;
    std::shared_ptr<Mix_Chunk> base;
    Mix_Chunk* view = nullptr;  // struct only over base->abuf; freed before base
    void release();
  };
  int takeVoice();

  int frequency_;
  int channels_;
  uint16_t format_;
  int frameBytes_;
  uint64_t generation_;
  std::vector<Voice> voices_;
  bool decodeFailureLogged_ = false;
};

}  // namespace engine
