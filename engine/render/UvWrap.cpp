/*
 * Cuts a triangle whose texture coordinates run over several repeats into pieces that each lie in
 * one copy, and appends them as indexed triangles. triangle finds the range of copies with cells,
 * clips the triangle to a column in u and then to each cell in v, and passes every piece through
 * toPicture, which maps it into the texture's region of the atlas picture. Position and colour are
 * interpolated along with the coordinates, so the cuts do not show.
 */
#include "engine/render/UvWrap.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using Polygon = std::vector<WrapVertex>;

// Every field is mixed linearly, so a new corner on a seam has the position and colour the uncut
// edge had there.
WrapVertex lerp(const WrapVertex& a, const WrapVertex& b, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  return {mix(a.x, b.x), mix(a.y, b.y), mix(a.r, b.r), mix(a.g, b.g),
          mix(a.b, b.b), mix(a.a, b.a), mix(a.u, b.u), mix(a.v, b.v)};
}

// Keeps the part of `in` where the coordinate (u when `useU`) lies on the kept side of `limit`.
void clip(const Polygon& in, bool useU, float limit, bool keepAbove, Polygon& out) {
  // `out` is emptied before `in` is read, so the two must be different polygons.
  out.clear();
  const size_t n = in.size();
  for (size_t i = 0; i < n; ++i) {
    const WrapVertex& a = in[i];
    const WrapVertex& b = in[(i + 1) % n];
    const float ca = (useU ? a.u : a.v) - limit, cb = (useU ? b.u : b.v) - limit;
    const bool ina = keepAbove ? ca >= 0 : ca <= 0;
    const bool inb = keepAbove ? cb >= 0 : cb <= 0;
    if (ina) out.push_back(a);
    if (ina != inb) {
      // The ends lie on different sides, so the divisor is not zero. From u = 0.5 to u = 2 with
      // limit 1: ca = -0.5, cb = 1, t = 1/3. The coordinate is then set to the limit exactly, so
      // rounding leaves no gap between neighbours.
      const float t = ca / (ca - cb);
      WrapVertex m = lerp(a, b, t);
      if (useU)
        m.u = limit;
      else
        m.v = limit;
      out.push_back(m);
    }
  }
}

// Inclusive range of repeated copies the coordinates touch.
void cells(float lo, float hi, int& first, int& last) {
  // The margin keeps an edge lying on a seam from claiming the next copy: 0..1 gives only copy 0,
  // and 0.5..2 gives 0 and 1. A flat range such as 1..1 gives first 1 and last 0, which is raised
  // to 1.
  constexpr float eps = 1e-4f;
  first = static_cast<int>(std::floor(lo + eps));
  last = static_cast<int>(std::ceil(hi - eps)) - 1;
  if (last < first) last = first;
}

}  // namespace

// For a turned picture u runs down the stored region and v runs from right to left. With region x
// 10, y 20, 30 by 40 in a 100 by 100 picture, (0.25, 0.5) lands at (0.25, 0.3).
void UvWrap::toPicture(const Texture& texture, float u, float v, float& pu, float& pv) {
  u = std::clamp(u, 0.f, 1.f);
  v = std::clamp(v, 0.f, 1.f);
  const auto& d = texture.data();
  const float w = d && d->width > 0 ? static_cast<float>(d->width) : 1.f;
  const float h = d && d->height > 0 ? static_cast<float>(d->height) : 1.f;
  const Rect& r = texture.region();
  if (texture.rotated()) {
    // Stored turned a quarter clockwise in the atlas.
    pu = (r.x + (1 - v) * r.width) / w;
    pv = (r.y + u * r.height) / h;
  } else {
    pu = (r.x + u * r.width) / w;
    pv = (r.y + v * r.height) / h;
  }
  pu = std::clamp(pu, 0.f, 1.f);
  pv = std::clamp(pv, 0.f, 1.f);
}

void UvWrap::triangle(const WrapVertex& p0, const WrapVertex& p1, const WrapVertex& p2, const Texture& texture,
                      std::vector<RenderVertex>& out, std::vector<int>& indices) {
  int u0, u1, v0, v1;
  cells(std::min({p0.u, p1.u, p2.u}), std::max({p0.u, p1.u, p2.u}), u0, u1);
  cells(std::min({p0.v, p1.v, p2.v}), std::max({p0.v, p1.v, p2.v}), v0, v1);
  // A wildly scrolled mapping would cut into thousands of pieces; past this it is drawn squeezed.
  constexpr int kMaxCells = 64;
  const Polygon tri = {p0, p1, p2};
  Polygon column, a, b;
  auto emit = [&](const Polygon& piece, int cu, int cv) {
    if (piece.size() < 3) return;
    const int base = static_cast<int>(out.size());
    for (const WrapVertex& w : piece) {
      RenderVertex rv;
      rv.x = w.x;
      rv.y = w.y;
      rv.r = static_cast<uint8_t>(std::clamp(std::lround(w.r), 0L, 255L));
      rv.g = static_cast<uint8_t>(std::clamp(std::lround(w.g), 0L, 255L));
      rv.b = static_cast<uint8_t>(std::clamp(std::lround(w.b), 0L, 255L));
      rv.a = static_cast<uint8_t>(std::clamp(std::lround(w.a), 0L, 255L));
      toPicture(texture, w.u - static_cast<float>(cu), w.v - static_cast<float>(cv), rv.u, rv.v);
      out.push_back(rv);
    }
    // Clipping a triangle by straight lines leaves a convex piece, so a fan from its first corner
    // covers it: five corners give (0,1,2), (0,2,3), (0,3,4).
    for (size_t i = 1; i + 1 < piece.size(); ++i) {
      indices.push_back(base);
      indices.push_back(base + static_cast<int>(i));
      indices.push_back(base + static_cast<int>(i) + 1);
    }
  };
  if ((u1 - u0 + 1) * (v1 - v0 + 1) > kMaxCells) {
    // Coordinates outside the first copy are clamped to its edge by toPicture.
    emit(tri, u0, v0);
    return;
  }
  for (int cu = u0; cu <= u1; ++cu) {
    // `a` is only scratch space; the finished column has its own polygon because the inner loop
    // overwrites `a`.
    clip(tri, true, static_cast<float>(cu), true, a);
    clip(a, true, static_cast<float>(cu + 1), false, column);
    if (column.size() < 3) continue;
    for (int cv = v0; cv <= v1; ++cv) {
      clip(column, false, static_cast<float>(cv), true, a);
      clip(a, false, static_cast<float>(cv + 1), false, b);
      emit(b, cu, cv);
    }
  }
}

}  // namespace engine
