// Walks the display list and turns it into batches for a backend: quads that share a picture,
// a blend mode and a clip rectangle go into one batch.
#pragma once

#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Painter.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderBatch.h"

namespace engine {

class Stage;

class Renderer : public Painter {
 public:
  // Draws the whole stage as one frame.
  void renderStage(Stage& stage, RenderBackend& backend);
  // Draws `root` (with its own transform) into a frame already begun on `backend`.
  void render(DisplayObject& root, RenderBackend& backend);

  void drawQuad(const Texture* texture, const QuadVertex (&v)[4], const Matrix& m, float alpha,
                BlendMode blend) override;
  void pushClip(const Rect& stageRect) override;
  void popClip() override;

  // Draw calls made in the last frame (for the benchmark's report).
  int drawCalls() const { return drawCalls_; }

 private:
  void flush();
  RenderBatch& batchFor(const TextureData* texture, BlendMode blend);

  RenderBackend* backend_ = nullptr;
  RenderBatch batch_;
  bool batchOpen_ = false;
  std::vector<Rect> clips_;
  int drawCalls_ = 0;
};

}  // namespace engine
