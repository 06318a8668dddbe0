// A frame's pixels as one number (FNV-1a over their bytes): two trees that draw one frame alike
// print the same.
#pragma once

#include <cstdint>
#include <vector>

namespace benchsupport {

inline uint64_t pixelHash(const std::vector<uint32_t>& pixels) {
  uint64_t h = 14695981039346656037ull;
  for (const uint32_t p : pixels)
    for (int k = 0; k < 32; k += 8) h = (h ^ ((p >> k) & 0xFF)) * 1099511628211ull;
  return h;
}

}  // namespace benchsupport
