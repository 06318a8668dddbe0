/*
 * Keeps a size and four corners with their own colour and alpha, and hands the painter a copy with
 * positions filled in. Setters ignore bad corner numbers and call changed() only when the stored
 * value really differs.
 */
#include "engine/display/Quad.h"

#include <algorithm>

namespace engine {

Quad::Quad(float width, float height, uint32_t rgb) : quadWidth_(width), quadHeight_(height) {
  const float uv[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    vertices_[i].rgb = rgb & 0xFFFFFF;
    vertices_[i].u = uv[i][0];
    vertices_[i].v = uv[i][1];
  }
}

void Quad::setColor(uint32_t rgb) {
  for (int i = 0; i < 4; ++i) setVertexColor(i, rgb);
}

uint32_t Quad::vertexColor(int corner) const { return validCorner(corner) ? vertices_[corner].rgb : 0; }

void Quad::setVertexColor(int corner, uint32_t rgb) {
  if (!validCorner(corner) || vertices_[corner].rgb == (rgb & 0xFFFFFF)) return;
  vertices_[corner].rgb = rgb & 0xFFFFFF;
  changed();
}

float Quad::vertexAlpha(int corner) const { return validCorner(corner) ? vertices_[corner].alpha : 0; }

void Quad::setVertexAlpha(int corner, float alpha) {
  if (!validCorner(corner)) return;
  // Clamped before the comparison, so 1.5 on a corner already at 1 counts as no change.
  const float a = std::clamp(alpha, 0.f, 1.f);
  if (a == vertices_[corner].alpha) return;
  vertices_[corner].alpha = a;
  changed();
}

Rect Quad::getBounds(const DisplayObject* targetSpace) const {
  // The box is measured after the transform: a 10 by 20 quad turned a quarter has bounds 20 by 10.
  return getTransformationMatrix(targetSpace).transformRect({0, 0, quadWidth_, quadHeight_});
}

void Quad::render(Painter& painter, const Matrix& m, float alpha, BlendMode blend) {
  QuadVertex v[4] = {vertices_[0], vertices_[1], vertices_[2], vertices_[3]};
  // Only the right and bottom edges need setting; the other coordinates keep their default of 0.
  v[1].x = v[3].x = quadWidth_;
  v[2].y = v[3].y = quadHeight_;
  painter.drawQuad(nullptr, v, m, alpha, blend == BlendMode::Auto ? BlendMode::Normal : blend);
}

}  // namespace engine
