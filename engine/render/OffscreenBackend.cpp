#include "engine/render/OffscreenBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/util/Log.h"

namespace engine {

OffscreenBackend::OffscreenBackend(int width, int height) : width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    Log::write(std::string("render: cannot make an offscreen picture: ") + SDL_GetError());
    return;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Log::write(std::string("render: no software renderer: ") + SDL_GetError());
    return;
  }
  backend_ = std::make_unique<SdlBackend>(renderer_);
  backend_->setPresents(false);
}

OffscreenBackend::~OffscreenBackend() {
  backend_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenBackend::beginFrame(float stageWidth, float stageHeight, uint32_t rgb) {
  if (backend_) backend_->beginFrame(stageWidth, stageHeight, rgb);
}

void OffscreenBackend::draw(const RenderBatch& batch) {
  if (backend_) backend_->draw(batch);
}

void OffscreenBackend::endFrame() {
  // The software renderer queues its work; pixels are only there after a flush.
  if (backend_) backend_->endFrame();
}

uint32_t OffscreenBackend::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
  uint32_t p;
  std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
  return p;
}

std::vector<uint32_t> OffscreenBackend::pixels() const {
  std::vector<uint32_t> out(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out[static_cast<size_t>(y) * width_ + x] = pixel(x, y);
  return out;
}

bool OffscreenBackend::savePng(const std::string& path) const {
  if (!surface_ || IMG_SavePNG(surface_, path.c_str()) != 0) {
    Log::write("render: cannot write screenshot " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
