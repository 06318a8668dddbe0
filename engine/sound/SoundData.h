// The decoded facts of one WAV file (format and length) and its bytes, shared by every Sound made
// from it and by the channels that play it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class SoundData {
 public:
  // Parses a RIFF/WAVE file (PCM or float). Returns null when the bytes are not a usable WAV.
  static std::shared_ptr<const SoundData> fromWav(std::span<const uint8_t> wav, std::string name);

  const std::string& name() const { return name_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  int bitsPerSample() const { return bitsPerSample_; }
  // Length of the sound in milliseconds.
  double lengthMs() const { return lengthMs_; }
  // Unique per instance for the process, so backends can key caches without trusting addresses.
  uint64_t serial() const { return serial_; }

  // A backend keeps its decoded form here (tagged with the backend's generation, so a reopened
  // device never uses a chunk in an old format).
  struct BackendCache {
    uint64_t generation = 0;
    std::shared_ptr<void> handle;
  };
  BackendCache& backendCache() const { return cache_; }

 private:
  SoundData() = default;
  std::string name_;
  std::vector<uint8_t> bytes_;
  int sampleRate_ = 0;
  int channels_ = 0;
  int bitsPerSample_ = 0;
  double lengthMs_ = 0;
  uint64_t serial_ = 0;
  mutable BackendCache cache_;
};

}  // namespace engine
