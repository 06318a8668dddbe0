// Synthesises the game's sounds (effects, engine and siren loops, jingles, music) as 16-bit mono WAV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Manifest.h"

namespace artgen {

class SoundSynth {
 public:
  // Exactly sound.sampleCount() samples in [-1, 1].
  static std::vector<float> render(const Sound& sound);
  static std::string wav(const std::vector<float>& samples, int sampleRate);
  static void build(const Sound& sound, const std::string& outDir);
};

}  // namespace artgen
