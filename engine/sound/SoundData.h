// The decoded facts of one WAV file (format and length) and its bytes, shared by every Sound made
// from it and by the channels that play it. The samples stay as the file stores them (the game's
// are 22 kHz mono); an output converts them only where it must.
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
  // Copies the bytes.
  static std::shared_ptr<const SoundData> fromWav(std::span<const uint8_t> wav, std::string name);
  // Keeps a view of bytes that outlive it (an embedded file) instead of a copy.
  static std::shared_ptr<const SoundData> overWav(std::span<const uint8_t> wav, std::string name);

  const std::string& name() const { return name_; }
  // The whole WAV file.
  std::span<const uint8_t> bytes() const { return bytes_; }
  // Its samples as stored: integer PCM (`floatSamples` false) or 32-bit floats.
  std::span<const uint8_t> samples() const { return bytes_.subspan(dataOffset_, dataBytes_); }
  bool floatSamples() const { return float_; }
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

  SoundData(const SoundData&) = delete;
  SoundData& operator=(const SoundData&) = delete;

 private:
  SoundData() = default;
  static std::shared_ptr<const SoundData> parse(std::span<const uint8_t> wav, std::string name, bool copy);
  std::string name_;
  std::vector<uint8_t> owned_;
  std::span<const uint8_t> bytes_;
  size_t dataOffset_ = 0;
  size_t dataBytes_ = 0;
  bool float_ = false;
  int sampleRate_ = 0;
  int channels_ = 0;
  int bitsPerSample_ = 0;
  double lengthMs_ = 0;
  uint64_t serial_ = 0;
  mutable BackendCache cache_;
};

}  // namespace engine
