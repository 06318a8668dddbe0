#include "engine/render/Rasteriser.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/SpanBlend.h"

namespace engine {

namespace {

constexpr int64_t kSub = 256;  // sub-pixel steps in a pixel
constexpr int64_t kHalf = kSub / 2;
// Corners farther out than this (in pixels) are cut off first, so the fixed-point edge sums
// (differences of up to 2^29 steps, multiplied) never leave 64 bits.
constexpr float kGuard = 1 << 20;
// Attributes are 32.32 fixed point. A sliver's gradients can be enormous: held to these, the sums
// over a frame of up to 8192 pixels a side stay within 64 bits.
constexpr double kOne = 4294967296.0;             // 2^32
constexpr double kMaxStep = 281474976710656.0;    // 2^48
constexpr double kMaxValue = 4503599627370496.0;  // 2^52
constexpr int kChunk = 256;

// floor(a / m) and its remainder in [0, m), for m > 0.
int64_t floorDiv(int64_t a, int64_t m, int64_t& rem) {
  int64_t q = a / m;
  rem = a % m;
  if (rem < 0) {
    --q;
    rem += m;
  }
  return q;
}

int64_t floorDiv(int64_t a, int64_t m) {
  int64_t rem;
  return floorDiv(a, m, rem);
}

uint32_t channel(int64_t q) {
  return static_cast<uint32_t>(std::clamp<int64_t>((q + (int64_t{1} << 31)) >> 32, 0, 255));
}

alignas(32) constexpr uint32_t kWhite[kChunk] = {
#define FW_W8 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu
#define FW_W64 FW_W8, FW_W8, FW_W8, FW_W8, FW_W8, FW_W8, FW_W8, FW_W8
    FW_W64, FW_W64, FW_W64, FW_W64
#undef FW_W64
#undef FW_W8
};

}  // namespace

// One triangle in fixed point, shared by the spans and the per-pixel rule.
struct Rasteriser::Setup {
  // An attribute in 32.32 at the centre of pixel (x, y): q0 + dx * (x - ox) + dy * (y - oy).
  struct Plane {
    int64_t q0 = 0, dx = 0, dy = 0;
  };
  int n;  // corners
  int64_t X[4], Y[4];
  bool topLeft[4];
  int x0, x1, y0, y1;     // the pixel box, inclusive, within the clip
  int ox, oy;             // where the planes are taken: the box's first pixel within the target, so
                          // that the same triangle gives the same pixels under any clip
  Plane u, v, colour[4];  // u, v in the atlas's texels
  bool flat;
  Tint tint;
  // The stored pixels in the atlas's texels (pixels null: plain colour), and the picture's
  // frame, to which a coordinate is clamped first: fx0 <= x <= fx1, fy0 <= y <= fy1.
  SpanBlend::Texels texels;
  int fx0, fy0, fx1, fy1;
  bool windowed;  // the stored pixels are less than the frame
  bool inside;    // every pixel of the box takes a stored texel: nothing to clamp or cut
  bool cut;       // windowed and not inside: each span is cut to the pixels whose texels are stored
  int skip;       // with cut, the edges (bit k: corner k to k + 1) that the stored pixels' sides stand for
  BlendMode mode;
  SpanBlend::Kernel kernel;
  SpanBlend::FetchKernel fetch;

  int64_t at(const Plane& p, int x, int y) const { return p.q0 + p.dx * (x - ox) + p.dy * (y - oy); }
  Tint tintAt(int x, int y) const {
    if (flat) return tint;
    return {channel(at(colour[0], x, y)), channel(at(colour[1], x, y)), channel(at(colour[2], x, y)),
            channel(at(colour[3], x, y))};
  }
  uint32_t texelAt(int x, int y) const {
    if (!texels.pixels) return 0xFFFFFFFFu;
    const int64_t tx = std::clamp<int64_t>(at(u, x, y) >> 32, fx0, fx1);
    const int64_t ty = std::clamp<int64_t>(at(v, x, y) >> 32, fy0, fy1);
    if (tx < texels.x0 || tx > texels.x1 || ty < texels.y0 || ty > texels.y1) return 0;  // not stored: transparent
    return texels.pixels[ty * texels.stride + tx];
  }
};

void Rasteriser::setTarget(uint32_t* pixels, int pitch, int width, int height) {
  pixels_ = pixels;
  pitch_ = pitch;
  width_ = width;
  height_ = height;
  setClip(0, 0, width, height);
}

void Rasteriser::setClip(int x0, int y0, int x1, int y1) {
  clipX0_ = std::max(0, x0);
  clipY0_ = std::max(0, y0);
  clipX1_ = std::min(width_, x1);
  clipY1_ = std::min(height_, y1);
}

Rasteriser::Source Rasteriser::whole(const TextureData* picture) {
  Source s;
  if (!picture) return s;
  s.pixels = picture->pixels.data();
  s.count = static_cast<int64_t>(picture->pixels.size());
  s.stride = s.tw = s.wx1 = picture->width;
  s.th = s.wy1 = picture->height;
  return s;
}

void Rasteriser::triangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, float scaleX,
                          float scaleY, const TextureData* picture, BlendMode mode) {
  triangle(a, b, c, scaleX, scaleY, whole(picture), mode);
}

bool Rasteriser::quad(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, const RenderVertex& d,
                      float scaleX, float scaleY, const TextureData* picture, BlendMode mode) {
  return quad(a, b, c, d, scaleX, scaleY, whole(picture), mode);
}

void Rasteriser::picture(const PictureQuad& p, const RenderVertex& a, const RenderVertex& b, const RenderVertex& c,
                         const RenderVertex& d, float scaleX, float scaleY, const TextureData& atlas, BlendMode mode) {
  Source s;
  s.pixels = atlas.pixels.data();
  s.count = static_cast<int64_t>(atlas.pixels.size());
  s.stride = atlas.width;
  s.tw = p.width;
  s.th = p.height;
  // The stored pixels as far as the frame and the atlas hold them.
  s.wx0 = std::clamp(p.storedX, 0, p.width);
  s.wy0 = std::clamp(p.storedY, 0, p.height);
  s.offX = p.atlasX - p.storedX;
  s.offY = p.atlasY - p.storedY;
  s.wx1 = std::clamp(p.storedX + p.storedWidth, s.wx0, p.width);
  s.wy1 = std::clamp(p.storedY + p.storedHeight, s.wy0, p.height);
  s.wx0 = std::max(s.wx0, -s.offX), s.wy0 = std::max(s.wy0, -s.offY);
  s.wx1 = std::min(s.wx1, atlas.width - s.offX);
  s.wy1 = std::min(s.wy1, atlas.height - s.offY);
  if (s.tw <= 0 || s.th <= 0 || s.count < static_cast<int64_t>(atlas.width) * atlas.height) return;
  if (s.wx0 >= s.wx1 || s.wy0 >= s.wy1) {
    if (mode != BlendMode::None) return;
    s = Source{};  // nothing stored: the frame is all transparent, which replacing writes
  }
  RenderVertex v[4] = {a, b, c, d};
  for (int k = 0; k < 4; ++k) {
    v[k].x = p.x[k];
    v[k].y = p.y[k];
    v[k].u = static_cast<float>(k % 2);
    v[k].v = static_cast<float>(k / 2);
  }
  if (!s.pixels && mode == BlendMode::None)
    for (RenderVertex& k : v) k.r = k.g = k.b = k.a = 0;
  if (s.pixels && (s.wx0 > 0 || s.wy0 > 0 || s.wx1 < s.tw || s.wy1 < s.th)) {
    // Where the stored pixels lie in the target: the frame's corners carried to the window's.
    const double ax = double(v[0].x) * scaleX, ay = double(v[0].y) * scaleY;
    const double ux = (double(v[1].x) * scaleX - ax) / s.tw, uy = (double(v[1].y) * scaleY - ay) / s.tw;
    const double vx = (double(v[2].x) * scaleX - ax) / s.th, vy = (double(v[2].y) * scaleY - ay) / s.th;
    double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
    for (const int wx : {s.wx0, s.wx1})
      for (const int wy : {s.wy0, s.wy1}) {
        const double x = ax + ux * wx + vx * wy, y = ay + uy * wx + vy * wy;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)) {
      s.inkBox = true;
      s.box[0] = static_cast<float>(x0), s.box[1] = static_cast<float>(y0);
      s.box[2] = static_cast<float>(x1), s.box[3] = static_cast<float>(y1);
    }
  }
  if (quad(v[0], v[1], v[2], v[3], scaleX, scaleY, s, mode)) return;
  triangle(v[0], v[1], v[2], scaleX, scaleY, s, mode);
  triangle(v[1], v[3], v[2], scaleX, scaleY, s, mode);
}

void Rasteriser::triangle(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, float scaleX,
                          float scaleY, const Source& picture, BlendMode mode) {
  if (!pixels_ || clipX0_ >= clipX1_ || clipY0_ >= clipY1_) return;
  if (outsideClip(std::min({a.x, b.x, c.x}) * scaleX, std::min({a.y, b.y, c.y}) * scaleY,
                  std::max({a.x, b.x, c.x}) * scaleX, std::max({a.y, b.y, c.y}) * scaleY))
    return;
  const Corner v[3] = {corner(a, scaleX, scaleY), corner(b, scaleX, scaleY), corner(c, scaleX, scaleY)};
  bool inside = true;
  for (int k = 0; k < 3; ++k) {
    if (!std::isfinite(v[k].x) || !std::isfinite(v[k].y)) return;
    inside = inside && std::fabs(v[k].x) <= kGuard && std::fabs(v[k].y) <= kGuard;
  }
  if (inside) {
    fill(v, 3, picture, mode);
    return;
  }
  // Cut to the guard square, then draw the piece as a fan.
  Corner buf[2][9];
  int n = 3;
  std::copy(v, v + 3, buf[0]);
  int cur = 0;
  for (int side = 0; side < 4 && n >= 3; ++side) {
    auto dist = [side](const Corner& p) {
      const float q = side < 2 ? p.x : p.y;
      return side % 2 == 0 ? q + kGuard : kGuard - q;  // >= 0 inside
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const Corner& p = buf[cur][i];
      const Corner& q = buf[cur][(i + 1) % n];
      const float dp = dist(p), dq = dist(q);
      if (dp >= 0) buf[1 - cur][m++] = p;
      if ((dp >= 0) != (dq >= 0)) {
        const float t = dp / (dp - dq);
        auto mix = [t](float x, float y) { return x + (y - x) * t; };
        buf[1 - cur][m++] = {mix(p.x, q.x), mix(p.y, q.y), mix(p.r, q.r), mix(p.g, q.g),
                             mix(p.b, q.b), mix(p.a, q.a), mix(p.u, q.u), mix(p.v, q.v)};
      }
    }
    n = m;
    cur = 1 - cur;
  }
  for (int i = 1; i + 1 < n; ++i) {
    const Corner piece[3] = {buf[cur][0], buf[cur][i], buf[cur][i + 1]};
    fill(piece, 3, picture, mode);
  }
}

Rasteriser::Corner Rasteriser::corner(const RenderVertex& p, float scaleX, float scaleY) {
  return {p.x * scaleX, p.y * scaleY, float(p.r), float(p.g), float(p.b), float(p.a), p.u, p.v};
}

bool Rasteriser::outsideClip(float minX, float minY, float maxX, float maxY) const {
  // A pixel's centre is half a pixel in: a margin of one keeps the test on the safe side.
  return maxX < static_cast<float>(clipX0_) - 1 || minX > static_cast<float>(clipX1_) + 1 ||
         maxY < static_cast<float>(clipY0_) - 1 || minY > static_cast<float>(clipY1_) + 1;
}

bool Rasteriser::quad(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, const RenderVertex& d,
                      float scaleX, float scaleY, const Source& picture, BlendMode mode) {
  if (!pixels_ || clipX0_ >= clipX1_ || clipY0_ >= clipY1_) return true;
  if (outsideClip(std::min({a.x, b.x, c.x, d.x}) * scaleX, std::min({a.y, b.y, c.y, d.y}) * scaleY,
                  std::max({a.x, b.x, c.x, d.x}) * scaleX, std::max({a.y, b.y, c.y, d.y}) * scaleY))
    return true;
  // Around the outline: a, b, d, c.
  const Corner v[4] = {corner(a, scaleX, scaleY), corner(b, scaleX, scaleY), corner(d, scaleX, scaleY),
                       corner(c, scaleX, scaleY)};
  for (const Corner& k : v)
    if (!std::isfinite(k.x) || !std::isfinite(k.y) || std::fabs(k.x) > kGuard || std::fabs(k.y) > kGuard) return false;
  // d must be b + c - a in place, texture and colour, or the two triangles differ.
  auto off = [](float pa, float pb, float pc, float pd) { return std::fabs(pb + pc - pa - pd); };
  const float tw = static_cast<float>(picture.tw), th = static_cast<float>(picture.th);
  const Corner &A = v[0], &B = v[1], &D = v[2], &C = v[3];
  if (off(A.x, B.x, C.x, D.x) > 1e-3f || off(A.y, B.y, C.y, D.y) > 1e-3f) return false;
  if (off(A.u, B.u, C.u, D.u) * tw > 1e-3f || off(A.v, B.v, C.v, D.v) * th > 1e-3f) return false;
  if (off(A.r, B.r, C.r, D.r) > 1e-2f || off(A.g, B.g, C.g, D.g) > 1e-2f || off(A.b, B.b, C.b, D.b) > 1e-2f ||
      off(A.a, B.a, C.a, D.a) > 1e-2f)
    return false;
  return fill(v, 4, picture, mode);
}

bool Rasteriser::fill(const Corner* corner, int n, const Source& picture, BlendMode mode) {
  Setup s;
  s.n = n;
  const Corner* p[4];
  for (int k = 0; k < n; ++k) {
    p[k] = &corner[k];
    s.X[k] = std::llround(static_cast<double>(p[k]->x) * kSub);
    s.Y[k] = std::llround(static_cast<double>(p[k]->y) * kSub);
  }
  auto cross = [&](int k) {  // turn at corner k+1 of edges k and k+1
    const int j = (k + 1) % n, i = (k + 2) % n;
    return (s.X[j] - s.X[k]) * (s.Y[i] - s.Y[j]) - (s.Y[j] - s.Y[k]) * (s.X[i] - s.X[j]);
  };
  int64_t area = 0;
  for (int k = 0; k < n; ++k) area += s.X[k] * s.Y[(k + 1) % n] - s.X[(k + 1) % n] * s.Y[k];
  if (area == 0) return n == 3;
  if (area < 0) {
    std::reverse(p, p + n);
    std::reverse(s.X, s.X + n);
    std::reverse(s.Y, s.Y + n);
  }
  if (n == 4)
    for (int k = 0; k < 4; ++k)
      if (cross(k) <= 0) return false;
  // Pixels on an edge shared by two triangles belong to exactly one: the top and left edges.
  for (int k = 0; k < n; ++k) {
    const int j = (k + 1) % n;
    const int64_t dx = s.X[j] - s.X[k], dy = s.Y[j] - s.Y[k];
    s.topLeft[k] = (dy == 0 && dx > 0) || dy < 0;
  }
  // Pixels whose centres (x * 256 + 128) may lie inside.
  const int64_t minX = *std::min_element(s.X, s.X + n), maxX = *std::max_element(s.X, s.X + n);
  const int64_t minY = *std::min_element(s.Y, s.Y + n), maxY = *std::max_element(s.Y, s.Y + n);
  const int64_t firstX = floorDiv(minX - kHalf + kSub - 1, kSub), firstY = floorDiv(minY - kHalf + kSub - 1, kSub);
  s.ox = static_cast<int>(std::clamp<int64_t>(firstX, 0, width_ - 1));
  s.oy = static_cast<int>(std::clamp<int64_t>(firstY, 0, height_ - 1));
  s.x0 = static_cast<int>(std::max<int64_t>(clipX0_, firstX));
  s.x1 = static_cast<int>(std::min<int64_t>(clipX1_ - 1, floorDiv(maxX - kHalf, kSub)));
  s.y0 = static_cast<int>(std::max<int64_t>(clipY0_, firstY));
  s.y1 = static_cast<int>(std::min<int64_t>(clipY1_ - 1, floorDiv(maxY - kHalf, kSub)));
  if (picture.inkBox && mode != BlendMode::None) {
    // Nothing shows outside the stored pixels but transparency, which blending leaves alone:
    // only the pixels whose centres lie in their box are visited, give or take far more than
    // float error (the box and the planes come from the same corners).
    constexpr float kSlack = 1.f / 64;
    auto first = [](float edge) {
      return static_cast<int>(std::clamp(std::ceil(edge - 0.5f - kSlack), -kGuard, kGuard));
    };
    auto last = [](float edge) {
      return static_cast<int>(std::clamp(std::floor(edge - 0.5f + kSlack), -kGuard, kGuard));
    };
    const float* b = picture.box;
    s.x0 = std::max(s.x0, first(b[0]));
    s.y0 = std::max(s.y0, first(b[1]));
    s.x1 = std::min(s.x1, last(b[2]));
    s.y1 = std::min(s.y1, last(b[3]));
  }
  if (s.x0 > s.x1 || s.y0 > s.y1) return true;

  // Attribute planes through the corners as given (not snapped, so a picture's texels land where
  // its corners say), taken at the centre of pixel (ox, oy): through corners 0, 1 and the
  // last, which for a parallelogram are its two sides from one corner.
  const Corner* q[3] = {p[0], p[1], p[n - 1]};
  const double ax = double(q[1]->x) - q[0]->x, ay = double(q[1]->y) - q[0]->y;
  const double bx = double(q[2]->x) - q[0]->x, by = double(q[2]->y) - q[0]->y;
  const double det = ax * by - ay * bx;
  if (det == 0) return true;
  const double ox = s.ox + 0.5 - q[0]->x, oy = s.oy + 0.5 - q[0]->y;
  const double inv = 1.0 / det;
  auto plane = [&](double q0, double q1, double q2) {
    const double dX = ((q1 - q0) * by - (q2 - q0) * ay) * inv, dY = ((q2 - q0) * ax - (q1 - q0) * bx) * inv;
    return Setup::Plane{std::llround(std::clamp((q0 + dX * ox + dY * oy) * kOne, -kMaxValue, kMaxValue)),
                        std::llround(std::clamp(dX * kOne, -kMaxStep, kMaxStep)),
                        std::llround(std::clamp(dY * kOne, -kMaxStep, kMaxStep))};
  };
  s.texels = {picture.pixels,
              picture.count,
              picture.stride,
              picture.wx0 + picture.offX,
              picture.wy0 + picture.offY,
              picture.wx1 - 1 + picture.offX,
              picture.wy1 - 1 + picture.offY};
  s.fx0 = picture.offX, s.fy0 = picture.offY;
  s.fx1 = picture.tw - 1 + picture.offX, s.fy1 = picture.th - 1 + picture.offY;
  s.windowed =
      picture.pixels && (picture.wx0 > 0 || picture.wy0 > 0 || picture.wx1 < picture.tw || picture.wy1 < picture.th);
  s.inside = false;
  if (picture.pixels) {
    const double tw = picture.tw, th = picture.th;
    s.u = plane(q[0]->u * tw, q[1]->u * tw, q[2]->u * tw);
    s.v = plane(q[0]->v * th, q[1]->v * th, q[2]->v * th);
    // In the atlas's texels from here.
    s.u.q0 += int64_t{picture.offX} << 32;
    s.v.q0 += int64_t{picture.offY} << 32;
  }
  if (picture.pixels) {
    // The coordinates move linearly, so the box's corners bound them: when all four take stored
    // texels (an upright picture away from its frame's edge and what its trim cut), so does
    // every pixel between, and no texel is clamped or cut.
    s.inside = true;
    for (const int y : {s.y0, s.y1})
      for (const int x : {s.x0, s.x1}) {
        const int64_t tx = s.at(s.u, x, y) >> 32, ty = s.at(s.v, x, y) >> 32;
        s.inside = s.inside && tx >= s.texels.x0 && tx <= s.texels.x1 && ty >= s.texels.y0 && ty <= s.texels.y1;
      }
  }
  s.cut = s.windowed && !s.inside;
  s.skip = 0;
  if (s.cut && n == 4 && mode != BlendMode::None && std::abs(s.u.q0) < kMaxValue && std::abs(s.v.q0) < kMaxValue) {
    // A side of the frame that its stored pixels keep clear of by far more than the corners'
    // snapping moves an edge (at least 1/64 of a pixel) bounds nothing their own side does not:
    // its edge is not walked. Replacing needs it, to write what lies between transparent.
    const SpanBlend::Texels& t = s.texels;
    const int64_t uStep = std::abs(s.u.dx) + std::abs(s.u.dy), vStep = std::abs(s.v.dx) + std::abs(s.v.dy);
    auto clear = [](int64_t margin, int64_t step) { return margin > 0 && (margin << 38) >= step; };
    const bool uLow = clear(t.x0 - s.fx0, uStep), uHigh = clear(s.fx1 - t.x1, uStep);
    const bool vLow = clear(t.y0 - s.fy0, vStep), vHigh = clear(s.fy1 - t.y1, vStep);
    for (int k = 0; k < 4; ++k) {
      const Corner &a = *p[k], &b = *p[(k + 1) % 4];
      const bool along = (a.u == 0 && b.u == 0 && uLow) || (a.u == 1 && b.u == 1 && uHigh) ||
                         (a.v == 0 && b.v == 0 && vLow) || (a.v == 1 && b.v == 1 && vHigh);
      if (along) s.skip |= 1 << k;
    }
  }
  s.flat = true;
  for (int k = 1; k < n; ++k)
    s.flat = s.flat && p[k]->r == p[0]->r && p[k]->g == p[0]->g && p[k]->b == p[0]->b && p[k]->a == p[0]->a;
  if (s.flat) {
    s.tint = {static_cast<uint32_t>(p[0]->r), static_cast<uint32_t>(p[0]->g), static_cast<uint32_t>(p[0]->b),
              static_cast<uint32_t>(p[0]->a)};
  } else {
    s.colour[0] = plane(q[0]->r, q[1]->r, q[2]->r);
    s.colour[1] = plane(q[0]->g, q[1]->g, q[2]->g);
    s.colour[2] = plane(q[0]->b, q[1]->b, q[2]->b);
    s.colour[3] = plane(q[0]->a, q[1]->a, q[2]->a);
  }
  s.mode = mode;
  s.kernel = SpanBlend::kernel(mode, s.tint.colours());
  s.fetch = SpanBlend::fetchKernel(mode, s.tint.colours());
  if (reference_)
    everyPixel(s);
  else
    spans(s);
  return true;
}

void Rasteriser::everyPixel(const Setup& s) {
  for (int y = s.y0; y <= s.y1; ++y) {
    uint32_t* out = row(y);
    const int64_t py = y * kSub + kHalf;
    for (int x = s.x0; x <= s.x1; ++x) {
      const int64_t px = x * kSub + kHalf;
      bool inside = true;
      for (int k = 0; k < s.n; ++k) {
        const int j = (k + 1) % s.n;
        const int64_t e = (s.X[j] - s.X[k]) * (py - s.Y[k]) - (s.Y[j] - s.Y[k]) * (px - s.X[k]);
        inside = inside && (e > 0 || (e == 0 && s.topLeft[k]));
      }
      if (inside) SpanBlend::pixel(out[x], s.texelAt(x, y), s.tintAt(x, y), s.mode);
    }
  }
}

namespace {

// Edge k passes pixel x of a row when D * x <= R, R growing by S a row. Its bound on x is
// floor(R / |D|), walked from row to row by quotient and remainder: no division per row.
struct Walk {
  int64_t d, r, step;  // D, R, S
  int64_t m = 0, q = 0, rem = 0, stepQ = 0, stepRem = 0;
  void start(int64_t dd, int64_t rr, int64_t ss) {
    d = dd, r = rr, step = ss;
    if (d != 0) {
      m = d > 0 ? d : -d;
      q = floorDiv(r, m, rem);
      stepQ = floorDiv(step, m, stepRem);
    }
  }
  // This row's bound on [lo, hi], then on to the next row.
  void narrow(int64_t& lo, int64_t& hi) {
    if (d == 0) {
      if (r < 0) hi = lo - 1;
      r += step;
      return;
    }
    if (d > 0)
      hi = std::min(hi, q);
    else
      lo = std::max(lo, -q);
    q += stepQ;
    rem += stepRem;
    if (rem >= m) {
      rem -= m;
      ++q;
    }
  }
};

}  // namespace

void Rasteriser::spans(const Setup& s) {
  if (s.cut)
    spansOf<true>(s);
  else
    spansOf<false>(s);
}

template <bool Cut>
void Rasteriser::spansOf(const Setup& s) {
  Walk walk[4], side[4];
  int edges = 0;
  for (int k = 0; k < s.n; ++k) {
    if (Cut && (s.skip >> k & 1)) continue;
    const int j = (k + 1) % s.n;
    walk[edges++].start((s.Y[j] - s.Y[k]) * kSub,
                        (s.X[j] - s.X[k]) * (s.y0 * kSub + kHalf - s.Y[k]) + (s.Y[j] - s.Y[k]) * (s.X[k] - kHalf) +
                            (s.topLeft[k] ? 1 : 0) - 1,
                        (s.X[j] - s.X[k]) * kSub);
  }
  int sides = 0;
  if constexpr (Cut) {
    // A trimmed picture whose texels can leave its stored pixels: each side of them that lies
    // inside the frame is walked as one more edge, a texel coordinate's bound (u >= left is
    // -du/dx * x <= u(0, y) - left). The pixels past it take texels the trim cut away,
    // transparent, which replacing writes and blending leaves alone.
    const SpanBlend::Texels& t = s.texels;
    const int64_t u = s.u.q0 - s.u.dx * s.ox + s.u.dy * (s.y0 - s.oy);  // at x = 0 of the first row
    const int64_t v = s.v.q0 - s.v.dx * s.ox + s.v.dy * (s.y0 - s.oy);
    if (t.x0 > s.fx0) side[sides++].start(-s.u.dx, u - (int64_t{t.x0} << 32), s.u.dy);
    if (t.x1 < s.fx1) side[sides++].start(s.u.dx, (int64_t{t.x1 + 1} << 32) - 1 - u, -s.u.dy);
    if (t.y0 > s.fy0) side[sides++].start(-s.v.dx, v - (int64_t{t.y0} << 32), s.v.dy);
    if (t.y1 < s.fy1) side[sides++].start(s.v.dx, (int64_t{t.y1 + 1} << 32) - 1 - v, -s.v.dy);
  }
  for (int y = s.y0; y <= s.y1; ++y) {
    int64_t lo = s.x0, hi = s.x1;
    for (int k = 0; k < edges; ++k) walk[k].narrow(lo, hi);
    if constexpr (Cut) {
      const int64_t inLo = lo, inHi = hi;  // the triangle's span
      for (int k = 0; k < sides; ++k) side[k].narrow(lo, hi);
      if (s.mode == BlendMode::None && inLo <= inHi) {
        uint32_t* out = row(y);
        if (lo > hi) {
          std::fill(out + inLo, out + inHi + 1, 0u);
        } else {
          std::fill(out + inLo, out + lo, 0u);
          std::fill(out + hi + 1, out + inHi + 1, 0u);
        }
      }
    }
    if (lo > hi) continue;
    const int x = static_cast<int>(lo), n = static_cast<int>(hi - lo + 1);
    uint32_t* out = row(y) + x;
    if (!s.flat) {
      // Shaded corners: rare (backgrounds), one pixel at a time.
      for (int i = 0; i < n; ++i) SpanBlend::pixel(out[i], s.texelAt(x + i, y), s.tintAt(x + i, y), s.mode);
      continue;
    }
    if (!s.texels.pixels) {
      for (int i = 0; i < n; i += kChunk) s.kernel(out + i, kWhite, std::min(kChunk, n - i), s.tint);
      continue;
    }
    // One texel a pixel along one picture row (as an unscaled image at any position gives, its
    // steps a hair off one texel from float corners): blend straight from the picture. The
    // whole parts move monotonically, so the span's two ends tell.
    const SpanBlend::Texels& t = s.texels;
    const int64_t u = s.at(s.u, x, y), v = s.at(s.v, x, y);
    const int64_t lastU = u + s.u.dx * (n - 1), lastV = v + s.v.dx * (n - 1);
    const int64_t tx = u >> 32, ty = v >> 32;
    if ((lastU >> 32) - tx == n - 1 && ty == (lastV >> 32) &&
        (s.inside || (tx >= t.x0 && tx + n - 1 <= t.x1 && ty >= t.y0 && ty <= t.y1))) {
      s.kernel(out, t.pixels + ty * t.stride + tx, n, s.tint);
      continue;
    }
    // Any other mapping: texels fetched along the span, each clamped to the stored pixels (which,
    // past the frame's edge, is clamping to the frame).
    s.fetch(out, t, u, s.u.dx, v, s.v.dx, n, s.tint);
  }
}

}  // namespace engine
