// Small 16-bit PCM WAV files built in memory: a sine tone of `ms` milliseconds, for the sound tests
// and for the stand-in sounds of the registry tests (whose lengths tell them apart).
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

std::vector<uint8_t> wav(double ms, int rate = 22050, int channels = 1, double hz = 440);

}  // namespace testsupport
