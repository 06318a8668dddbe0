// A 2D affine transform in the display list's convention: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#pragma once

#include <cmath>

#include "engine/assets/Texture.h"

namespace engine {

struct Point {
  float x = 0, y = 0;
};

struct Matrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Point apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
  Point apply(Point p) const { return apply(p.x, p.y); }

  // The transform that applies `first`, then `second`.
  static Matrix multiply(const Matrix& first, const Matrix& second) {
    return {first.a * second.a + first.b * second.c,
            first.a * second.b + first.b * second.d,
            first.c * second.a + first.d * second.c,
            first.c * second.b + first.d * second.d,
            first.tx * second.a + first.ty * second.c + second.tx,
            first.tx * second.b + first.ty * second.d + second.ty};
  }

  // A singular matrix (a zero scale) inverts to the identity rather than to infinities.
  Matrix inverted() const {
    const float det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return {};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
  }

  // The axis-aligned box around `r` after this transform.
  Rect transformRect(const Rect& r) const {
    const Point p[4] = {apply(r.x, r.y), apply(r.x + r.width, r.y), apply(r.x, r.y + r.height),
                        apply(r.x + r.width, r.y + r.height)};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Point& q : p) {
      minX = std::fmin(minX, q.x);
      maxX = std::fmax(maxX, q.x);
      minY = std::fmin(minY, q.y);
      maxY = std::fmax(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
  }
};

}  // namespace engine
