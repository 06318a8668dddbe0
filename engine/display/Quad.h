// A rectangle of colour: per-corner colour and alpha; the base of textured images.
#pragma once

#include <cstdint>

#include "engine/display/DisplayObject.h"
#include "engine/display/Painter.h"

namespace engine {

class Quad : public DisplayObject {
 public:
  Quad(float width, float height, uint32_t rgb = 0xFFFFFF);

  // Colour 0xRRGGBB of every corner (reads corner 0).
  uint32_t color() const { return vertices_[0].rgb; }
  void setColor(uint32_t rgb);
  // Corners: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right. Out-of-range ids are ignored.
  uint32_t vertexColor(int corner) const;
  void setVertexColor(int corner, uint32_t rgb);
  float vertexAlpha(int corner) const;
  void setVertexAlpha(int corner, float alpha);

  Rect getBounds(const DisplayObject* targetSpace) const override;
  void render(Painter& painter, const Matrix& m, float alpha, BlendMode blend) override;

 protected:
  static bool validCorner(int corner) { return corner >= 0 && corner < 4; }
  void setQuadSize(float w, float h) {
    if (w == quadWidth_ && h == quadHeight_) return;
    quadWidth_ = w;
    quadHeight_ = h;
    changed();
  }
  float quadWidth_;
  float quadHeight_;
  QuadVertex vertices_[4];
};

}  // namespace engine
