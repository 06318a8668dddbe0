// What the display list draws through: textured or plain quads and nested clip rectangles. The
// render module implements it; display objects never talk to a backend directly.
#pragma once

#include <cstdint>

#include "engine/assets/Texture.h"
#include "engine/display/BlendMode.h"
#include "engine/display/Matrix.h"

namespace engine {

// One corner of a quad in the object's own space. `rgb` is 0xRRGGBB; u and v are coordinates
// in the texture (0..1 spans it; values outside repeat it).
struct QuadVertex {
  float x = 0, y = 0;
  uint32_t rgb = 0xFFFFFF;
  float alpha = 1;
  float u = 0, v = 0;
};

class Painter {
 public:
  virtual ~Painter() = default;
  // Corners in the order top-left, top-right, bottom-left, bottom-right; `m` takes them to the
  // stage. `texture` may be null for a plain coloured quad. `blend` is never Auto.
  virtual void drawQuad(const Texture* texture, const QuadVertex (&v)[4], const Matrix& m, float alpha,
                        BlendMode blend) = 0;
  // An atlas picture shown over its whole frame: `v` the quad of its stored pixels (all of the
  // frame, or less when the atlas trims it), `frame` its frame's corners in the same order and
  // space. A painter that draws exactly places the texels by the frame, so that a picture looks
  // the same however its atlas stores it; others may draw `v` as drawQuad does.
  virtual void drawPicture(const Texture* texture, const QuadVertex (&v)[4], const Point (&frame)[4], const Matrix& m,
                           float alpha, BlendMode blend) {
    (void)frame;
    drawQuad(texture, v, m, alpha, blend);
  }
  // Restricts drawing to `stageRect` (intersected with the current clip) until popClip.
  virtual void pushClip(const Rect& stageRect) = 0;
  virtual void popClip() = 0;
};

}  // namespace engine
