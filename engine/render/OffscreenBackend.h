// Draws frames with SDL's software renderer into a picture in memory: screenshots and golden
// images. Needs no window and no video driver.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SdlBackend.h"

struct SDL_Surface;

namespace engine {

class OffscreenBackend : public RenderBackend {
 public:
  explicit OffscreenBackend(int width = 320, int height = 568);
  ~OffscreenBackend() override;
  OffscreenBackend(const OffscreenBackend&) = delete;
  OffscreenBackend& operator=(const OffscreenBackend&) = delete;

  bool ok() const { return backend_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  void beginFrame(float stageWidth, float stageHeight, uint32_t rgb) override;
  void draw(const RenderBatch& batch) override;
  void endFrame() override;

  // 0xAARRGGBB of the last frame.
  uint32_t pixel(int x, int y) const;
  std::vector<uint32_t> pixels() const;
  // Writes the last frame; logs and returns false on failure.
  bool savePng(const std::string& path) const;

 private:
  int width_, height_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlBackend> backend_;
};

}  // namespace engine
