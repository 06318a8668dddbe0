/*
 * Checks six indices in stages (corner order, then positions, texture coordinates and colour, then
 * source edges) and writes the result only after the last check, so a false return leaves it
 * untouched.
 */
#include "engine/render/QuadCopy.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool QuadCopy::find(const RenderBatch& batch, size_t first, int tw, int th, QuadCopy& c) {
  if (first + 6 > batch.indices.size()) return false;
  const int* ix = batch.indices.data() + first;
  const int base = ix[0];
  // Corners must run 0, 1, 2 then 1, 3, 2 from the base; the range check keeps the four vertex
  // reads below in bounds.
  if (ix[1] != base + 1 || ix[2] != base + 2 || ix[3] != base + 1 || ix[4] != base + 3 || ix[5] != base + 2 ||
      base < 0 || base + 3 >= static_cast<int>(batch.vertices.size()))
    return false;
  const RenderVertex* v = batch.vertices.data() + base;
  if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[2].x || v[1].x != v[3].x) return false;
  if (v[0].v != v[1].v || v[2].v != v[3].v || v[0].u != v[2].u || v[1].u != v[3].u) return false;
  for (int k = 1; k < 4; ++k)
    if (v[k].r != v[0].r || v[k].g != v[0].g || v[k].b != v[0].b || v[k].a != v[0].a) return false;
  const float u0 = std::min(v[0].u, v[1].u) * tw, u1 = std::max(v[0].u, v[1].u) * tw;
  const float v0 = std::min(v[0].v, v[2].v) * th, v1 = std::max(v[0].v, v[2].v) * th;
  // Copies take whole source pixels; a mapping between pixels stays triangles.
  auto whole = [](float f) { return std::fabs(f - std::round(f)) < 0.01f; };
  // With tw = 64, u from 0.25 to 0.75 gives edges 16 and 48, so srcX 16 and srcWidth 32; an edge
  // at 16.5 is refused.
  if (!whole(u0) || !whole(u1) || !whole(v0) || !whole(v1) || u1 - u0 < 1 || v1 - v0 < 1) return false;
  c.srcX = static_cast<int>(std::lround(u0));
  c.srcY = static_cast<int>(std::lround(v0));
  c.srcWidth = static_cast<int>(std::lround(u1 - u0));
  c.srcHeight = static_cast<int>(std::lround(v1 - v0));
  c.dstX = std::min(v[0].x, v[1].x);
  c.dstY = std::min(v[0].y, v[2].y);
  c.dstWidth = std::fabs(v[1].x - v[0].x);
  c.dstHeight = std::fabs(v[2].y - v[0].y);
  // The minimums above lost the direction: a quad reversed in both position and texture is not
  // flipped, one reversed in just one is.
  c.flipX = (v[1].x < v[0].x) != (v[1].u < v[0].u);
  c.flipY = (v[2].y < v[0].y) != (v[2].v < v[0].v);
  c.r = v[0].r, c.g = v[0].g, c.b = v[0].b, c.a = v[0].a;
  return true;
}

}  // namespace engine
