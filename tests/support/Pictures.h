// Small PNG pictures made in the test, for the decoders, the atlases and the picture loader.
// Header-only: only tests that make pictures need SDL_image.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// Encodes width x height ARGB pixels, row by row, as a PNG (through a scratch file, as SDL_image
// saves to files).
inline std::vector<uint8_t> png(int width, int height, const std::vector<uint32_t>& argb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = argb[static_cast<size_t>(y * width + x)];
  // The process id keeps test programs that run side by side off each other's scratch files.
  const std::string path = ::testing::TempDir() + "testpicture_" + std::to_string(::getpid()) + "_" +
                           std::to_string(width) + "x" + std::to_string(height) + "_" +
                           std::to_string(reinterpret_cast<uintptr_t>(s)) + ".png";
  EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return bytes;
}

// One colour all over.
inline std::vector<uint8_t> png(int width, int height, uint32_t fill = 0xFF336699) {
  return png(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), fill));
}

}  // namespace testsupport
