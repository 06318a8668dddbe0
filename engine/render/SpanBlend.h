// How a run of source pixels lands on the frame: straight-alpha ARGB8888 pixels, tinted by one
// vertex colour, blended in one of the three modes. The one-pixel rule is the definition; the
// span kernels (AVX2 where the processor has it) give the same bytes many pixels at a time.
#pragma once

#include <cstdint>

#include "engine/display/BlendMode.h"

namespace engine {

// A vertex colour: 255 in every channel leaves the picture as it is.
struct Tint {
  uint32_t r = 255, g = 255, b = 255, a = 255;
  bool colours() const { return r != 255 || g != 255 || b != 255; }
};

class SpanBlend {
 public:
  // x / 255 rounded, for x up to 255 * 255 + 127.
  static uint32_t div255(uint32_t x) { return ((x + 128) * 257) >> 16; }

  // One pixel: `texel` tinted by `c`, then blended into `d` as SDL's blend modes do with straight
  // alpha (normal: src * a + dst * (1 - a), alpha likewise; add: dst + src * a, alpha kept;
  // none: src replaces dst).
  static void pixel(uint32_t& d, uint32_t texel, const Tint& c, BlendMode mode) {
    const uint32_t r = div255(((texel >> 16) & 0xFF) * c.r), g = div255(((texel >> 8) & 0xFF) * c.g),
                   b = div255((texel & 0xFF) * c.b), a = div255((texel >> 24) * c.a);
    if (mode == BlendMode::None) {
      d = (a << 24) | (r << 16) | (g << 8) | b;
      return;
    }
    const uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
    if (mode == BlendMode::Add) {
      auto add = [a](uint32_t dc, uint32_t sc) {
        const uint32_t v = dc + div255(sc * a);
        return v > 255 ? 255u : v;
      };
      d = (da << 24) | (add(dr, r) << 16) | (add(dg, g) << 8) | add(db, b);
      return;
    }
    const uint32_t na = 255 - a;
    d = ((a + div255(da * na)) << 24) | (div255(r * a + dr * na) << 16) | (div255(g * a + dg * na) << 8) |
        div255(b * a + db * na);
  }

  // Blends `n` pixels of `src` into `dst` with one tint; the same bytes as `pixel` on each.
  using Kernel = void (*)(uint32_t* dst, const uint32_t* src, int n, const Tint& c);
  static Kernel kernel(BlendMode mode, bool colours);

  // Where a span's texels come from: rows of `stride` words, `count` of them in all, each
  // coordinate clamped to x0..x1, y0..y1 (inclusive), the stored pixels of one picture.
  struct Texels {
    const uint32_t* pixels;
    int64_t count;
    int stride;
    int x0, y0, x1, y1;
  };
  // The same for texels fetched along a span: pixel i takes texel (tx, ty), tx = (u + i * du) >> 32
  // and ty likewise, each clamped to the rectangle of `t` (texture coordinates in 32.32 texels).
  using FetchKernel = void (*)(uint32_t* dst, const Texels& t, int64_t u, int64_t du, int64_t v, int64_t dv, int n,
                               const Tint& c);
  static FetchKernel fetchKernel(BlendMode mode, bool colours);
};

}  // namespace engine
