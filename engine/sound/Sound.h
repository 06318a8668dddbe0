// A sound the game can play: made from WAV bytes (usually embedded as "art/sounds/<key>.wav"),
// with its length in ms and play() that starts a channel.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/sound/SoundChannel.h"
#include "engine/sound/SoundData.h"
#include "engine/sound/SoundTransform.h"

namespace engine {

class Sound {
 public:
  explicit Sound(std::shared_ptr<const SoundData> data) : data_(std::move(data)) {}
  // The embedded file of that name; null (with one log line) when it is missing or not a WAV.
  // Sounds made from one file share its bytes, which are read where they are embedded, not copied.
  static std::shared_ptr<Sound> fromEmbedded(std::string_view name);
  // Copies the bytes; null (with one log line) when they are not a WAV.
  static std::shared_ptr<Sound> fromWav(std::span<const uint8_t> wav, std::string name);

  double length() const { return data_->lengthMs(); }
  const std::string& name() const { return data_->name(); }
  const std::shared_ptr<const SoundData>& data() const { return data_; }

  // Starts at `startMs` into the sound and plays `loops` passes from there (0 and 1 both play once;
  // every further pass starts again at startMs). Never null.
  std::shared_ptr<SoundChannel> play(double startMs = 0, int loops = 0, SoundTransform transform = {}) const;

 private:
  std::shared_ptr<const SoundData> data_;
};

}  // namespace engine
