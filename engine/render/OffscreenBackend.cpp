#include "engine/render/OffscreenBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/QuadCopy.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// x / 255, rounded, for x up to 255 * 255 + 127: every step fits 16 bits, so rows vectorise
// with plain SSE2.
inline uint16_t div255(uint16_t x) {
  x = static_cast<uint16_t>(x + 128);
  return static_cast<uint16_t>((x + (x >> 8)) >> 8);
}

// Straight alpha as SDL's blend mode: out = src * a + dst * (1 - a), alpha likewise. Pixels are
// ARGB8888 words, that is B, G, R, A bytes in memory.
template <bool Tinted>
inline void blendRow(uint32_t* __restrict dstWords, const uint32_t* __restrict srcWords, int n, const QuadCopy& c) {
  auto* __restrict d = reinterpret_cast<uint8_t*>(dstWords);
  const auto* __restrict s = reinterpret_cast<const uint8_t*>(srcWords);
  const uint16_t modB = c.b, modG = c.g, modR = c.r, modA = c.a;
  for (int i = 0; i < n; ++i) {
    uint8_t* dp = d + 4 * i;
    const uint8_t* sp = s + 4 * i;
    const uint16_t a = div255(static_cast<uint16_t>(sp[3] * modA));
    const uint16_t na = static_cast<uint16_t>(255 - a);
    uint16_t sb = sp[0], sg = sp[1], sr = sp[2];
    if constexpr (Tinted) {
      sb = div255(static_cast<uint16_t>(sb * modB));
      sg = div255(static_cast<uint16_t>(sg * modG));
      sr = div255(static_cast<uint16_t>(sr * modR));
    }
    dp[0] = static_cast<uint8_t>(div255(static_cast<uint16_t>(sb * a + dp[0] * na)));
    dp[1] = static_cast<uint8_t>(div255(static_cast<uint16_t>(sg * a + dp[1] * na)));
    dp[2] = static_cast<uint8_t>(div255(static_cast<uint16_t>(sr * a + dp[2] * na)));
    dp[3] = static_cast<uint8_t>(a + div255(static_cast<uint16_t>(dp[3] * na)));
  }
}

inline __m128i div255x8(__m128i x) {
  x = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels in 16-bit lanes: the same sums as blendRow, with the alpha lane's source set to 255
// so that it comes out as a + dstA * (1 - a).
template <bool Tinted>
inline __m128i blendPair(__m128i s16, __m128i d16, __m128i tint, __m128i alphaMod) {
  if constexpr (Tinted) s16 = div255x8(_mm_mullo_epi16(s16, tint));
  __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
  a = div255x8(_mm_mullo_epi16(a, alphaMod));
  const __m128i rgbMask = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i alpha255 = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  s16 = _mm_or_si128(_mm_and_si128(s16, rgbMask), alpha255);
  const __m128i na = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return div255x8(_mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, na)));
}

template <bool Tinted>
void blendRowSse2(uint32_t* dst, const uint32_t* src, int n, const QuadCopy& c) {
  // The tint leaves alpha alone (255); the alpha factor applies to every lane.
  const __m128i tint = _mm_set_epi16(255, c.r, c.g, c.b, 255, c.r, c.g, c.b);
  const __m128i alphaMod = _mm_set1_epi16(c.a);
  const __m128i zero = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
    const __m128i lo = blendPair<Tinted>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), tint, alphaMod);
    const __m128i hi = blendPair<Tinted>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), tint, alphaMod);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
  }
  if (i < n) blendRow<Tinted>(dst + i, src + i, n - i, c);
}

__attribute__((target("avx2"))) inline __m256i div255x16(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

// The same as blendPair on four pixels at once.
template <bool Tinted>
__attribute__((target("avx2"))) inline __m256i blendQuad(__m256i s16, __m256i d16, __m256i tint, __m256i alphaMod) {
  if constexpr (Tinted) s16 = div255x16(_mm256_mullo_epi16(s16, tint));
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
  a = div255x16(_mm256_mullo_epi16(a, alphaMod));
  const __m256i rgbMask = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
  const __m256i alpha255 = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
  s16 = _mm256_or_si256(_mm256_and_si256(s16, rgbMask), alpha255);
  const __m256i na = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_mullo_epi16(d16, na)));
}

template <bool Tinted>
__attribute__((target("avx2"))) void blendRowAvx2(uint32_t* dst, const uint32_t* src, int n, const QuadCopy& c) {
  const __m256i tint = _mm256_set_epi16(255, c.r, c.g, c.b, 255, c.r, c.g, c.b, 255, c.r, c.g, c.b, 255, c.r, c.g, c.b);
  const __m256i alphaMod = _mm256_set1_epi16(c.a);
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  // Unpacking and packing both work within 128-bit halves, so pixel order comes out unchanged.
  for (; i + 8 <= n; i += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
    const __m256i lo = blendQuad<Tinted>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), tint, alphaMod);
    const __m256i hi = blendQuad<Tinted>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), tint, alphaMod);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
  }
  if (i < n) blendRowSse2<Tinted>(dst + i, src + i, n - i, c);
}

void blendRowBest(uint32_t* dst, const uint32_t* src, int n, const QuadCopy& c) {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  const bool tinted = c.r != 255 || c.g != 255 || c.b != 255;
  if (avx2)
    tinted ? blendRowAvx2<true>(dst, src, n, c) : blendRowAvx2<false>(dst, src, n, c);
  else
    tinted ? blendRowSse2<true>(dst, src, n, c) : blendRowSse2<false>(dst, src, n, c);
}

// One pixel of `mode`: src already carries its tint; straight alpha like SDL's blend modes.
inline void blendPixel(uint32_t& d, uint32_t r, uint32_t g, uint32_t b, uint32_t a, BlendMode mode) {
  if (mode == BlendMode::None) {
    d = (a << 24) | (r << 16) | (g << 8) | b;
    return;
  }
  const uint32_t dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF, da = d >> 24;
  if (mode == BlendMode::Add) {
    const uint32_t nr = std::min<uint32_t>(255, dr + div255(static_cast<uint16_t>(r * a)));
    const uint32_t ng = std::min<uint32_t>(255, dg + div255(static_cast<uint16_t>(g * a)));
    const uint32_t nb = std::min<uint32_t>(255, db + div255(static_cast<uint16_t>(b * a)));
    d = (da << 24) | (nr << 16) | (ng << 8) | nb;
    return;
  }
  if (a == 0) return;
  const uint32_t na = 255 - a;
  const uint32_t nr = div255(static_cast<uint16_t>(r * a + dr * na));
  const uint32_t ng = div255(static_cast<uint16_t>(g * a + dg * na));
  const uint32_t nb = div255(static_cast<uint16_t>(b * a + db * na));
  const uint32_t nA = a + div255(static_cast<uint16_t>(da * na));
  d = (nA << 24) | (nr << 16) | (ng << 8) | nb;
}

inline float edgeRaw(float ax, float ay, float bx, float by, float px, float py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// Evaluated in one fixed order of the two ends, so that two triangles sharing an edge get exactly
// opposite values on it: no pixel falls between them or belongs to both.
inline float edge(float ax, float ay, float bx, float by, float px, float py) {
  if (ax < bx || (ax == bx && ay < by)) return edgeRaw(ax, ay, bx, by, px, py);
  return -edgeRaw(bx, by, ax, ay, px, py);
}

}  // namespace

OffscreenBackend::OffscreenBackend(int width, int height) : width_(width), height_(height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) Log::write(std::string("render: cannot make an offscreen picture: ") + SDL_GetError());
}

OffscreenBackend::~OffscreenBackend() {
  if (surface_) SDL_FreeSurface(surface_);
}

uint32_t* OffscreenBackend::row(int y) const {
  return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) +
                                     static_cast<size_t>(y) * surface_->pitch);
}

void OffscreenBackend::beginFrame(float stageWidth, float stageHeight, uint32_t rgb) {
  scaleX_ = stageWidth > 0 ? static_cast<float>(width_) / stageWidth : 1;
  scaleY_ = stageHeight > 0 ? static_cast<float>(height_) / stageHeight : 1;
  unitScale_ = scaleX_ == 1 && scaleY_ == 1;
  if (!surface_) return;
  const uint32_t fill = 0xFF000000u | (rgb & 0xFFFFFF);
  for (int y = 0; y < height_; ++y) std::fill(row(y), row(y) + width_, fill);
}

void OffscreenBackend::draw(const RenderBatch& batch) {
  if (!surface_ || batch.indices.empty()) return;
  clipX0_ = 0, clipY0_ = 0, clipX1_ = width_, clipY1_ = height_;
  if (batch.clipped) {
    clipX0_ = std::max(clipX0_, static_cast<int>(std::floor(batch.clip.x * scaleX_ + 0.5f)));
    clipY0_ = std::max(clipY0_, static_cast<int>(std::floor(batch.clip.y * scaleY_ + 0.5f)));
    clipX1_ = std::min(clipX1_, static_cast<int>(std::floor((batch.clip.x + batch.clip.width) * scaleX_ + 0.5f)));
    clipY1_ = std::min(clipY1_, static_cast<int>(std::floor((batch.clip.y + batch.clip.height) * scaleY_ + 0.5f)));
  }
  if (clipX0_ >= clipX1_ || clipY0_ >= clipY1_) return;
  const TextureData* tex = batch.texture;
  if (tex && (tex->width <= 0 || tex->height <= 0 ||
              tex->pixels.size() < static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height)))
    return;
  const bool copies = directCopies_ && unitScale_ && tex && batch.blend == BlendMode::Normal;
  size_t i = 0;
  const size_t n = batch.indices.size();
  while (i + 3 <= n) {
    if (copies && i + 6 <= n && blitDirect(batch, i)) {
      i += 6;
      continue;
    }
    const RenderVertex& a = batch.vertices[batch.indices[i]];
    const RenderVertex& b = batch.vertices[batch.indices[i + 1]];
    const RenderVertex& c = batch.vertices[batch.indices[i + 2]];
    triangle(a, b, c, tex, batch.blend);
    i += 3;
  }
}

void OffscreenBackend::triangle(const RenderVertex& v0, const RenderVertex& v1, const RenderVertex& v2,
                                const TextureData* tex, BlendMode mode) {
  const RenderVertex* v[3] = {&v0, &v1, &v2};
  float px[3], py[3];
  for (int k = 0; k < 3; ++k) px[k] = v[k]->x * scaleX_, py[k] = v[k]->y * scaleY_;
  float area = edge(px[0], py[0], px[1], py[1], px[2], py[2]);
  if (!(std::fabs(area) > 1e-8f)) return;
  if (area < 0) {
    std::swap(v[1], v[2]);
    std::swap(px[1], px[2]);
    std::swap(py[1], py[2]);
    area = -area;
  }
  const int x0 = std::max(clipX0_, static_cast<int>(std::floor(std::min({px[0], px[1], px[2]}))));
  const int x1 = std::min(clipX1_, static_cast<int>(std::ceil(std::max({px[0], px[1], px[2]}))));
  const int y0 = std::max(clipY0_, static_cast<int>(std::floor(std::min({py[0], py[1], py[2]}))));
  const int y1 = std::min(clipY1_, static_cast<int>(std::ceil(std::max({py[0], py[1], py[2]}))));
  // Pixels on an edge shared by two triangles belong to exactly one: the top and left edges.
  bool topLeft[3];
  for (int k = 0; k < 3; ++k) {
    const int j = (k + 1) % 3;
    const float dx = px[j] - px[k], dy = py[j] - py[k];
    topLeft[k] = (dy == 0 && dx > 0) || dy < 0;
  }
  const int tw = tex ? tex->width : 0, th = tex ? tex->height : 0;
  for (int y = y0; y < y1; ++y) {
    uint32_t* out = row(y);
    const float cy = static_cast<float>(y) + 0.5f;
    for (int x = x0; x < x1; ++x) {
      const float cx = static_cast<float>(x) + 0.5f;
      // w[k]: the edge from vertex k to k+1; the weight of the vertex opposite it.
      const float w[3] = {edge(px[0], py[0], px[1], py[1], cx, cy), edge(px[1], py[1], px[2], py[2], cx, cy),
                          edge(px[2], py[2], px[0], py[0], cx, cy)};
      bool inside = true;
      for (int k = 0; k < 3 && inside; ++k) inside = w[k] > 0 || (w[k] == 0 && topLeft[k]);
      if (!inside) continue;
      const float l0 = w[1] / area, l1 = w[2] / area, l2 = w[0] / area;
      auto mix = [&](float a, float b, float c) { return a * l0 + b * l1 + c * l2; };
      uint32_t r = static_cast<uint32_t>(std::clamp(mix(v[0]->r, v[1]->r, v[2]->r) + 0.5f, 0.f, 255.f));
      uint32_t g = static_cast<uint32_t>(std::clamp(mix(v[0]->g, v[1]->g, v[2]->g) + 0.5f, 0.f, 255.f));
      uint32_t b = static_cast<uint32_t>(std::clamp(mix(v[0]->b, v[1]->b, v[2]->b) + 0.5f, 0.f, 255.f));
      uint32_t a = static_cast<uint32_t>(std::clamp(mix(v[0]->a, v[1]->a, v[2]->a) + 0.5f, 0.f, 255.f));
      if (tex) {
        // Nearest texel, as SDL samples turned and stretched pictures.
        const int tx = std::clamp(static_cast<int>(std::floor(mix(v[0]->u, v[1]->u, v[2]->u) * tw)), 0, tw - 1);
        const int ty = std::clamp(static_cast<int>(std::floor(mix(v[0]->v, v[1]->v, v[2]->v) * th)), 0, th - 1);
        const uint32_t t = tex->pixels[static_cast<size_t>(ty) * tw + tx];
        r = div255(static_cast<uint16_t>(((t >> 16) & 0xFF) * r));
        g = div255(static_cast<uint16_t>(((t >> 8) & 0xFF) * g));
        b = div255(static_cast<uint16_t>((t & 0xFF) * b));
        a = div255(static_cast<uint16_t>((t >> 24) * a));
      }
      blendPixel(out[x], r, g, b, a, mode);
    }
  }
}

void OffscreenBackend::endFrame() {}

bool OffscreenBackend::blitDirect(const RenderBatch& batch, size_t first) {
  const TextureData& tex = *batch.texture;
  QuadCopy c;
  if (!QuadCopy::find(batch, first, tex.width, tex.height, c)) return false;
  // Unscaled, unflipped and on whole pixels only; anything else keeps SDL's own sampling.
  auto whole = [](float f) { return std::fabs(f - std::round(f)) < 0.001f; };
  if (c.flipX || c.flipY || !whole(c.dstX) || !whole(c.dstY) || std::fabs(c.dstWidth - c.srcWidth) > 0.001f ||
      std::fabs(c.dstHeight - c.srcHeight) > 0.001f)
    return false;
  int x0 = static_cast<int>(std::lround(c.dstX)), y0 = static_cast<int>(std::lround(c.dstY));
  int x1 = x0 + c.srcWidth, y1 = y0 + c.srcHeight;
  const int cx0 = clipX0_, cy0 = clipY0_, cx1 = clipX1_, cy1 = clipY1_;
  const int sx = c.srcX - x0, sy = c.srcY - y0;  // source = destination + offset
  x0 = std::max(x0, cx0), y0 = std::max(y0, cy0), x1 = std::min(x1, cx1), y1 = std::min(y1, cy1);
  if (x0 >= x1 || y0 >= y1) return true;
  auto* dstBase = static_cast<uint8_t*>(surface_->pixels);
  for (int y = y0; y < y1; ++y) {
    auto* dst = reinterpret_cast<uint32_t*>(dstBase + static_cast<size_t>(y) * surface_->pitch);
    const uint32_t* src = tex.pixels.data() + static_cast<size_t>(y + sy) * tex.width + sx;
    blendRowBest(dst + x0, src + x0, x1 - x0, c);
  }
  return true;
}

uint32_t OffscreenBackend::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
  uint32_t p;
  std::memcpy(&p, row + static_cast<size_t>(x) * 4, 4);
  return p;
}

std::vector<uint32_t> OffscreenBackend::pixels() const {
  std::vector<uint32_t> out(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out[static_cast<size_t>(y) * width_ + x] = pixel(x, y);
  return out;
}

bool OffscreenBackend::savePng(const std::string& path) const {
  if (!surface_ || IMG_SavePNG(surface_, path.c_str()) != 0) {
    Log::write("render: cannot write screenshot " + path + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
