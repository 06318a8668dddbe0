// Small pictures and frame pumping for the asset tests.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"

namespace assettest {

// Encodes width x height ARGB pixels as a PNG (through a scratch file, as SDL_image saves to files).
inline std::vector<uint8_t> png(int width, int height, const std::vector<uint32_t>& argb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = argb[static_cast<size_t>(y * width + x)];
  // The process id keeps test programs that run side by side off each other's scratch files.
  const std::string path = ::testing::TempDir() + "assettest_" + std::to_string(::getpid()) + "_" +
                           std::to_string(width) + "x" + std::to_string(height) + "_" +
                           std::to_string(reinterpret_cast<uintptr_t>(s)) + ".png";
  EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(path.c_str());
  return bytes;
}

inline std::vector<uint8_t> png(int width, int height, uint32_t fill = 0xFF336699) {
  return png(width, height, std::vector<uint32_t>(static_cast<size_t>(width * height), fill));
}

// The names of fetched textures, to compare fetch order.
inline std::vector<std::string> names(const std::vector<std::shared_ptr<engine::Texture>>& textures) {
  std::vector<std::string> out;
  for (const auto& t : textures) out.push_back(t->name());
  return out;
}

inline void frames(int n) {
  for (int i = 0; i < n; ++i) engine::FrameHooks::runAll(1000.0 / 60.0);
}

// Keeps test output readable and lets a test count the lines its own calls wrote.
class QuietLog : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setQuiet(true);
    engine::Log::clearRecent();
  }
  void TearDown() override { engine::Log::setQuiet(false); }
  static size_t logged(const std::string& needle) { return engine::Log::countContaining(needle); }
};

}  // namespace assettest
