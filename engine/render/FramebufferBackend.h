// The window where no GPU draws: frames are drawn on the CPU by the offscreen backend, faster
// than SDL's own software drawing, and shown either through the window's surface (no renderer
// at all) or through one streaming texture of an SDL renderer, stretched over its output.
#pragma once

#include <memory>

#include "engine/render/Letterbox.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class FramebufferBackend : public RenderBackend {
 public:
  // Whether `renderer` draws on the CPU: SDL's software renderer, or GL on a software driver
  // (Mesa's llvmpipe or softpipe).
  static bool drawsOnCpu(SDL_Renderer* renderer);

  // Shown through `renderer`'s streaming texture. Does not own `renderer`; destroy this backend
  // before it.
  explicit FramebufferBackend(SDL_Renderer* renderer);
  // Shown through `window`'s surface. Does not own `window`.
  explicit FramebufferBackend(SDL_Window* window);
  ~FramebufferBackend() override;
  FramebufferBackend(const FramebufferBackend&) = delete;
  FramebufferBackend& operator=(const FramebufferBackend&) = delete;

  void beginFrame(float stageWidth, float stageHeight, uint32_t rgb) override;
  void draw(const RenderBatch& batch) override;
  void endFrame() override;
  bool presentAgain() override;
  void invalidateTextures() override;
  void exposed() override { shown_ = false; }

 private:
  // The window's output in pixels.
  void outputSize(int& w, int& h) const;
  void present();
  void presentToSurface();
  void presentToRenderer();

  SDL_Renderer* renderer_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<OffscreenBackend> frame_;
  int failures_ = 0;
  Letterbox box_;            // where the stage sits in the window this frame
  int outW_ = 0, outH_ = 0;  // the output the last frame was drawn for
  float stageW_ = 0, stageH_ = 0;
  bool drawn_ = false;  // the frame holds a whole drawing
  // The window surface shows the frame as it is: until the window is exposed, resized or given
  // a new surface, nothing needs to go to it again.
  bool shown_ = false;
  SDL_Surface* shownOn_ = nullptr;
};

}  // namespace engine
