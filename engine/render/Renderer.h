// Walks the display list and turns it into batches for a backend: quads that share a picture,
// a blend mode and a clip rectangle go into one batch.
#pragma once

#include <memory>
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
  // The window's frame: drawn as renderStage draws it, or, when nothing shown on the stage and
  // none of the pictures the last one drew changed since, the last frame shown again where
  // `backend` can. True when the frame was drawn.
  bool presentStage(Stage& stage, RenderBackend& backend);
  // Draws `root` (with its own transform) into a frame already begun on `backend`.
  void render(DisplayObject& root, RenderBackend& backend);

  void drawQuad(const Texture* texture, const QuadVertex (&v)[4], const Matrix& m, float alpha,
                BlendMode blend) override;
  void drawPicture(const Texture* texture, const QuadVertex (&v)[4], const Point (&frame)[4], const Matrix& m,
                   float alpha, BlendMode blend) override;
  void pushClip(const Rect& stageRect) override;
  void popClip() override;

  // Draw calls made in the last frame (for the benchmark's report).
  int drawCalls() const { return drawCalls_; }

 private:
  // A picture the last presented frame drew, as it was then.
  struct Drawn {
    std::weak_ptr<TextureData> data;
    const uint32_t* pixels;
    size_t size;
    uint64_t version;
  };
  bool picturesAsDrawn() const;
  void flush();
  RenderBatch& batchFor(const TextureData* texture, BlendMode blend);

  RenderBackend* backend_ = nullptr;
  RenderBatch batch_;
  bool batchOpen_ = false;
  std::vector<Rect> clips_;
  int drawCalls_ = 0;
  bool recording_ = false;
  std::vector<Drawn> drawn_;
  const RenderBackend* presentedOn_ = nullptr;
};

}  // namespace engine
