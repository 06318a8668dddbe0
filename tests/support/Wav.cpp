/*
 * Builds a canonical PCM WAV in a byte vector. The three lambdas append little-endian numbers and
 * four-letter tags, so the order of calls is the file layout.
 */
#include "support/Wav.h"

#include <cmath>

namespace testsupport {

std::vector<uint8_t> wav(double ms, int rate, int channels, double hz) {
  // The fraction is dropped: 10 ms at 22050 Hz is 220.5, so 220 frames and 440 mono data bytes.
  const auto frames = static_cast<uint32_t>(ms * rate / 1000.0);
  const uint32_t dataBytes = frames * channels * 2;
  std::vector<uint8_t> w;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    w.push_back(static_cast<uint8_t>(v));
    w.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // Size of what follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header, then
  // the samples.
  put32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  put32(16);
  put16(1);
  put16(static_cast<uint16_t>(channels));
  put32(static_cast<uint32_t>(rate));
  put32(static_cast<uint32_t>(rate * channels * 2));
  put16(static_cast<uint16_t>(channels * 2));
  put16(16);
  tag("data");
  put32(dataBytes);
  for (uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      put16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz * i / rate))));
  return w;
}

}  // namespace testsupport
