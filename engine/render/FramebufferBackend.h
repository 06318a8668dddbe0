// The window where no GPU draws: frames are drawn on the CPU by the offscreen backend, faster
// than SDL's own software drawing, and shown through one streaming texture of the window's
// renderer, stretched over its output.
#pragma once

#include <memory>

#include "engine/render/Letterbox.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class FramebufferBackend : public RenderBackend {
 public:
  // Whether `renderer` draws on the CPU: SDL's software renderer, or GL on a software driver
  // (Mesa's llvmpipe or softpipe).
  static bool drawsOnCpu(SDL_Renderer* renderer);

  // Does not own `renderer`; destroy this backend before it.
  explicit FramebufferBackend(SDL_Renderer* renderer);
  ~FramebufferBackend() override;
  FramebufferBackend(const FramebufferBackend&) = delete;
  FramebufferBackend& operator=(const FramebufferBackend&) = delete;

  void beginFrame(float stageWidth, float stageHeight, uint32_t rgb) override;
  void draw(const RenderBatch& batch) override;
  void endFrame() override;
  void invalidateTextures() override;

 private:
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<OffscreenBackend> frame_;
  int failures_ = 0;
  Letterbox box_;  // where the stage sits in the window this frame
};

}  // namespace engine
