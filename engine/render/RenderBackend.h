// Where a frame's batches are drawn: a window, or an offscreen picture for screenshots and tests.
#pragma once

#include <cstdint>

#include "engine/render/RenderBatch.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Starts a frame of a `stageWidth` x `stageHeight` stage cleared to `rgb`.
  virtual void beginFrame(float stageWidth, float stageHeight, uint32_t rgb) = 0;
  virtual void draw(const RenderBatch& batch) = 0;
  virtual void endFrame() = 0;
  // Shows the last frame once more without drawing it, for a stage on which nothing changed.
  // False when there is no such frame to show (none yet, the output changed size, the pictures
  // were lost): the frame must be drawn.
  virtual bool presentAgain() { return false; }
  // After the GPU lost its textures (device or target reset): upload everything again.
  virtual void invalidateTextures() {}
  // The window was uncovered: what it showed must be put back.
  virtual void exposed() {}
};

}  // namespace engine
