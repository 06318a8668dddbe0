// Draws frames on the CPU into an SDL surface in memory: screenshots, golden images, and the
// window where no GPU is. Needs no window and no video driver. Its own rasteriser, because SDL's
// software renderer drops texture coordinates that fall between pixels (a gauge filled to 60 %
// shows 50 %), and because spans of whole rows blend many pixels at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/BandWorkers.h"
#include "engine/render/Rasteriser.h"
#include "engine/render/RenderBackend.h"

struct SDL_Surface;

namespace engine {

class OffscreenBackend : public RenderBackend {
 public:
  // `threads` share out each frame's rows (0: as many as each frame's work pays for, up to the
  // processor's count and 8). Any number draws the same pixels.
  explicit OffscreenBackend(int width = 320, int height = 568, int threads = 0);
  ~OffscreenBackend() override;
  OffscreenBackend(const OffscreenBackend&) = delete;
  OffscreenBackend& operator=(const OffscreenBackend&) = delete;

  bool ok() const { return surface_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }

  void beginFrame(float stageWidth, float stageHeight, uint32_t rgb) override;
  void draw(const RenderBatch& batch) override;
  void endFrame() override;

  // Tests every pixel of each triangle's box on its own instead of filling spans: the rule the
  // fast path must match byte for byte.
  void setReference(bool on) { reference_ = on; }
  // The last frame's pixels: `height` rows of `pitch` words.
  const uint32_t* frame() const;
  int pitch() const;
  SDL_Surface* surface() const { return surface_; }
  // The bands the last frame was drawn in.
  int lastBands() const { return lastBands_; }

  // 0xAARRGGBB of the last frame (drawn by endFrame).
  uint32_t pixel(int x, int y) const;
  std::vector<uint32_t> pixels() const;
  // Writes the last frame; logs and returns false on failure.
  bool savePng(const std::string& path) const;

 private:
  // A batch kept until the frame ends, its clip in pixels.
  struct Pending {
    const TextureData* texture;
    BlendMode blend;
    int x0, y0, x1, y1;
    size_t firstVertex, firstIndex, indices;
    size_t firstPicture, pictures;
  };
  uint32_t* row(int y) const;
  void drawBand(int band);

  int width_, height_;
  float scaleX_ = 1, scaleY_ = 1;
  bool reference_ = false;
  SDL_Surface* surface_ = nullptr;
  std::vector<Pending> pending_;
  std::vector<RenderVertex> vertices_;
  std::vector<int> indices_;
  std::vector<PictureQuad> pictures_;
  std::unique_ptr<BandWorkers> workers_;
  bool fixedBands_ = false;  // as many bands as asked, whatever the work
  double work_ = 0;          // the frame's drawn area in pixels, overdraw counted
  int lastBands_ = 1;
};

}  // namespace engine
