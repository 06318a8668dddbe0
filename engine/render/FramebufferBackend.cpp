#include "engine/render/FramebufferBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/util/Log.h"

namespace engine {

namespace {

// Frames are drawn at the window's size up to twice the stage's in each direction; a larger
// window stretches that picture. Twice the stage is what the busiest run frame draws well
// within a frame's time on one core.
constexpr float kMaxScale = 2;

}  // namespace

bool FramebufferBackend::drawsOnCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return true;
  if ((info.flags & SDL_RENDERER_SOFTWARE) || std::strcmp(info.name, "software") == 0) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  // The GL renderer's context is current once the renderer exists.
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (!name) return false;
  const std::string gl = name;
  return gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
         gl.find("Software Rasterizer") != std::string::npos;
}

FramebufferBackend::FramebufferBackend(SDL_Renderer* renderer) : renderer_(renderer) {}

FramebufferBackend::~FramebufferBackend() { invalidateTextures(); }

void FramebufferBackend::invalidateTextures() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

void FramebufferBackend::beginFrame(float stageWidth, float stageHeight, uint32_t rgb) {
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  // The stage keeps its shape: the frame is drawn at the letterboxed rectangle's size (at most
  // twice the stage) and shown in that rectangle between black bars.
  box_ = fitStage(outW, outH, stageWidth, stageHeight);
  int w = box_.width, h = box_.height;
  if (stageWidth > 0 && stageHeight > 0 && box_.scale > kMaxScale) {
    w = static_cast<int>(std::lround(stageWidth * kMaxScale));
    h = static_cast<int>(std::lround(stageHeight * kMaxScale));
  }
  w = std::max(1, w);
  h = std::max(1, h);
  if (!frame_ || frame_->width() != w || frame_->height() != h) {
    frame_ = std::make_unique<OffscreenBackend>(w, h);
    invalidateTextures();
  }
  frame_->beginFrame(stageWidth, stageHeight, rgb);
}

void FramebufferBackend::draw(const RenderBatch& batch) {
  if (frame_) frame_->draw(batch);
}

void FramebufferBackend::endFrame() {
  if (!frame_ || !frame_->ok()) return;
  frame_->endFrame();
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame_->width(),
                                 frame_->height());
    if (!texture_) {
      if (failures_++ < 10) Log::write(std::string("render: cannot make the window's frame: ") + SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
  }
  SDL_UpdateTexture(texture_, nullptr, frame_->frame(), frame_->pitch() * 4);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetScale(renderer_, 1, 1);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const SDL_Rect to{box_.x, box_.y, std::max(1, box_.width), std::max(1, box_.height)};
  SDL_RenderCopy(renderer_, texture_, nullptr, &to);
  SDL_RenderPresent(renderer_);
}

}  // namespace engine
