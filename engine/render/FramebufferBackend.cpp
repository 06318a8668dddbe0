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

FramebufferBackend::FramebufferBackend(SDL_Window* window) : window_(window) {}

FramebufferBackend::~FramebufferBackend() { invalidateTextures(); }

void FramebufferBackend::invalidateTextures() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  shown_ = false;
}

void FramebufferBackend::outputSize(int& w, int& h) const {
  w = h = 0;
  if (renderer_) {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  } else if (SDL_Surface* s = SDL_GetWindowSurface(window_)) {
    w = s->w;
    h = s->h;
  }
}

void FramebufferBackend::beginFrame(float stageWidth, float stageHeight, uint32_t rgb) {
  outputSize(outW_, outH_);
  stageW_ = stageWidth;
  stageH_ = stageHeight;
  drawn_ = false;
  // The stage keeps its shape: the frame is drawn at the letterboxed rectangle's size (at most
  // twice the stage) and shown in that rectangle between black bars.
  box_ = fitStage(outW_, outH_, stageWidth, stageHeight);
  int w = box_.width, h = box_.height;
  if (stageWidth > 0 && stageHeight > 0 && box_.scale > kMaxScale) {
    w = static_cast<int>(std::lround(stageWidth * kMaxScale));
    h = static_cast<int>(std::lround(stageHeight * kMaxScale));
  }
  w = std::max(1, w);
  h = std::max(1, h);
  if (!frame_ || frame_->width() != w || frame_->height() != h) {
    frame_ = std::make_unique<OffscreenBackend>(w, h);
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
  }
  frame_->beginFrame(stageWidth, stageHeight, rgb);
}

void FramebufferBackend::draw(const RenderBatch& batch) {
  if (frame_) frame_->draw(batch);
}

void FramebufferBackend::endFrame() {
  if (!frame_ || !frame_->ok()) return;
  frame_->endFrame();
  drawn_ = true;
  shown_ = false;
  present();
}

bool FramebufferBackend::presentAgain() {
  if (!frame_ || !frame_->ok() || !drawn_) return false;
  int w = 0, h = 0;
  outputSize(w, h);
  if (w != outW_ || h != outH_) return false;  // another size: drawn anew for it
  if (renderer_ && !texture_) return false;
  // The window surface still shows the frame unless the window lost it.
  if (window_ && shown_ && SDL_GetWindowSurface(window_) == shownOn_) return true;
  present();
  return true;
}

void FramebufferBackend::present() {
  if (window_)
    presentToSurface();
  else
    presentToRenderer();
}

void FramebufferBackend::presentToSurface() {
  SDL_Surface* out = SDL_GetWindowSurface(window_);
  if (!out) {
    if (failures_++ < 10)
      Log::write(std::string("render: the window has no surface to show the frame on: ") + SDL_GetError());
    return;
  }
  const SDL_Rect to{box_.x, box_.y, std::max(1, box_.width), std::max(1, box_.height)};
  // The bars around the stage.
  const SDL_Rect bars[4] = {{0, 0, out->w, to.y},
                            {0, to.y + to.h, out->w, out->h - to.y - to.h},
                            {0, to.y, to.x, to.h},
                            {to.x + to.w, to.y, out->w - to.x - to.w, to.h}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(out, &bar, SDL_MapRGB(out->format, 0, 0, 0));
  const SDL_PixelFormat* f = out->format;
  const bool sameLayout = f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
  const bool fits = to.x >= 0 && to.y >= 0 && to.x + to.w <= out->w && to.y + to.h <= out->h;
  if (sameLayout && fits && frame_->width() == to.w && frame_->height() == to.h) {
    // Our frame's rows as they are: the window ignores the alpha byte.
    if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
    const uint32_t* src = frame_->frame();
    for (int y = 0; y < to.h; ++y)
      std::memcpy(static_cast<uint8_t*>(out->pixels) + static_cast<size_t>(to.y + y) * out->pitch + to.x * 4,
                  src + static_cast<size_t>(y) * frame_->pitch(), static_cast<size_t>(to.w) * 4);
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  } else {
    SDL_Rect dst = to;
    SDL_SetSurfaceBlendMode(frame_->surface(), SDL_BLENDMODE_NONE);
    if (SDL_BlitScaled(frame_->surface(), nullptr, out, &dst) != 0 && failures_++ < 10)
      Log::write(std::string("render: cannot show the frame: ") + SDL_GetError());
  }
  if (SDL_UpdateWindowSurface(window_) != 0 && failures_++ < 10)
    Log::write(std::string("render: cannot show the frame: ") + SDL_GetError());
  shown_ = true;
  shownOn_ = out;
}

void FramebufferBackend::presentToRenderer() {
  if (!texture_) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame_->width(),
                                 frame_->height());
    if (!texture_) {
      if (failures_++ < 10) Log::write(std::string("render: cannot make the window's frame: ") + SDL_GetError());
      return;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    shown_ = false;
  }
  // The texture keeps the frame: showing it again needs no upload.
  if (!shown_) SDL_UpdateTexture(texture_, nullptr, frame_->frame(), frame_->pitch() * 4);
  shown_ = true;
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
