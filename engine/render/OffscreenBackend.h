// Draws frames on the CPU into an SDL surface in memory: screenshots and golden images. Needs no
// window and no video driver. Its own rasteriser, because SDL's software renderer drops texture
// coordinates that fall between pixels (a gauge filled to 60 % shows 50 %).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Surface;

namespace engine {

class OffscreenBackend : public RenderBackend {
 public:
  explicit OffscreenBackend(int width = 320, int height = 568);
  ~OffscreenBackend() override;
  OffscreenBackend(const OffscreenBackend&) = delete;
  OffscreenBackend& operator=(const OffscreenBackend&) = delete;

  bool ok() const { return surface_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  void beginFrame(float stageWidth, float stageHeight, uint32_t rgb) override;
  void draw(const RenderBatch& batch) override;
  void endFrame() override;

  // Unscaled upright copies take a fast path unless turned off (to compare with the triangles).
  void setDirectCopies(bool on) { directCopies_ = on; }

  // 0xAARRGGBB of the last frame.
  uint32_t pixel(int x, int y) const;
  std::vector<uint32_t> pixels() const;
  // Writes the last frame; logs and returns false on failure.
  bool savePng(const std::string& path) const;

 private:
  // Draws an unscaled upright copy, many pixels at a time; false when the quad is not one.
  bool blitDirect(const RenderBatch& batch, size_t first);
  void triangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, const TextureData* tex,
                BlendMode mode);
  uint32_t* row(int y) const;

  int width_, height_;
  float scaleX_ = 1, scaleY_ = 1;
  bool unitScale_ = true;
  bool directCopies_ = true;
  int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;
  SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
