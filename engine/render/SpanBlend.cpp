#include "engine/render/SpanBlend.h"

#include <immintrin.h>

#include <algorithm>

namespace engine {

namespace {

// Blending and adding leave the frame as it is under a texel of no alpha, or under a tint of
// none: such texels, and a whole span under such a tint, are passed over. Replacing writes them.
template <BlendMode Mode>
constexpr bool kSkipsClear = Mode != BlendMode::None;

template <BlendMode Mode>
void blendScalar(uint32_t* dst, const uint32_t* src, int n, const Tint& c) {
  if (kSkipsClear<Mode> && c.a == 0) return;
  for (int i = 0; i < n; ++i)
    if (!kSkipsClear<Mode> || (src[i] >> 24) != 0) SpanBlend::pixel(dst[i], src[i], c, Mode);
}

// Whether none of eight pixels has any alpha.
__attribute__((target("avx2"))) inline bool clear(__m256i s) {
  return _mm256_testz_si256(s, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Whether all eight pixels are fully opaque. Blended untinted at full alpha, such a texel comes
// out as itself (a = 255 leaves nothing of the frame), so it is stored as it is.
__attribute__((target("avx2"))) inline bool opaque(__m256i s) {
  const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  return _mm256_testc_si256(s, alpha);
}

// Eight texels that land as they are under this mode and tint when they are opaque.
template <BlendMode Mode, bool Colours>
constexpr bool kCopiesOpaque = Mode == BlendMode::Normal && !Colours;

// Four pixels in 16-bit lanes (B, G, R, A each). x / 255 rounded is (x + 128) * 257 >> 16.
__attribute__((target("avx2"))) inline __m256i div255x16(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

template <BlendMode Mode, bool Colours>
__attribute__((target("avx2"))) inline __m256i blendQuad(__m256i s16, __m256i d16, __m256i tint, __m256i alphaMod) {
  // The tint's alpha lane is 255, so the picture's alpha passes through it unchanged.
  if constexpr (Colours) s16 = div255x16(_mm256_mullo_epi16(s16, tint));
  __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, 0xFF), 0xFF);
  a = div255x16(_mm256_mullo_epi16(a, alphaMod));
  const __m256i rgb = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
  if constexpr (Mode == BlendMode::None)
    return _mm256_or_si256(_mm256_and_si256(s16, rgb), _mm256_andnot_si256(rgb, a));
  if constexpr (Mode == BlendMode::Add) {
    // Packing saturates at 255, which is the add's clamp; alpha gets nothing added.
    return _mm256_add_epi16(d16, _mm256_and_si256(div255x16(_mm256_mullo_epi16(s16, a)), rgb));
  }
  // The alpha lane's source counts as 255: a + dstA * (1 - a).
  const __m256i alpha255 = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
  s16 = _mm256_or_si256(_mm256_and_si256(s16, rgb), alpha255);
  const __m256i na = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
  return div255x16(_mm256_add_epi16(_mm256_mullo_epi16(s16, a), _mm256_mullo_epi16(d16, na)));
}

// Eight source pixels `s` blended into dst[0, n); past n (n < 8) nothing is read or written.
template <BlendMode Mode, bool Colours>
__attribute__((target("avx2"))) inline void blendEight(uint32_t* dst, __m256i s, int n, __m256i tint,
                                                       __m256i alphaMod) {
  const __m256i zero = _mm256_setzero_si256();
  const bool whole = n >= 8;
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0));
  // Unpacking and packing both work within 128-bit halves, so pixel order comes out unchanged.
  __m256i out;
  if constexpr (Mode == BlendMode::None) {
    out = _mm256_packus_epi16(blendQuad<Mode, Colours>(_mm256_unpacklo_epi8(s, zero), zero, tint, alphaMod),
                              blendQuad<Mode, Colours>(_mm256_unpackhi_epi8(s, zero), zero, tint, alphaMod));
  } else {
    const __m256i d = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst))
                            : _mm256_maskload_epi32(reinterpret_cast<const int*>(dst), mask);
    out = _mm256_packus_epi16(
        blendQuad<Mode, Colours>(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), tint, alphaMod),
        blendQuad<Mode, Colours>(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), tint, alphaMod));
  }
  if (whole)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), out);
  else
    _mm256_maskstore_epi32(reinterpret_cast<int*>(dst), mask, out);
}

struct Avx2Tint {
  __m256i tint, alphaMod;
  __attribute__((target("avx2"))) explicit Avx2Tint(const Tint& c) {
    const auto r = static_cast<short>(c.r), g = static_cast<short>(c.g), b = static_cast<short>(c.b);
    tint = _mm256_set_epi16(255, r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b);
    alphaMod = _mm256_set1_epi16(static_cast<short>(c.a));
  }
};

template <BlendMode Mode, bool Colours>
__attribute__((target("avx2"))) void blendAvx2(uint32_t* dst, const uint32_t* src, int n, const Tint& c) {
  if (kSkipsClear<Mode> && c.a == 0) return;
  const Avx2Tint t(c);
  const bool fullAlpha = c.a == 255;
  for (int i = 0; i < n; i += 8) {
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0));
    const __m256i s = i + 8 <= n ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i))
                                 : _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
    // Past n the masked load reads zeros, which count as clear.
    if (kSkipsClear<Mode> && clear(s)) continue;
    if (kCopiesOpaque<Mode, Colours> && fullAlpha && i + 8 <= n && opaque(s)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
      continue;
    }
    blendEight<Mode, Colours>(dst + i, s, n - i, t.tint, t.alphaMod);
  }
}

template <BlendMode Mode>
void fetchBlendScalar(uint32_t* dst, const SpanBlend::Texels& t, int64_t u, int64_t du, int64_t v, int64_t dv, int n,
                      const Tint& c) {
  if (kSkipsClear<Mode> && c.a == 0) return;
  for (int i = 0; i < n; ++i, u += du, v += dv) {
    const int64_t tx = std::clamp<int64_t>(u >> 32, t.x0, t.x1), ty = std::clamp<int64_t>(v >> 32, t.y0, t.y1);
    const uint32_t texel = t.pixels[ty * t.stride + tx];
    if (!kSkipsClear<Mode> || (texel >> 24) != 0) SpanBlend::pixel(dst[i], texel, c, Mode);
  }
}

// The whole texels of eight 32.32 coordinates held in two registers of four: their high halves.
__attribute__((target("avx2"))) inline __m256i wholeParts(__m256i first, __m256i second) {
  const __m256i odd = _mm256_set_epi32(7, 5, 3, 1, 7, 5, 3, 1);
  return _mm256_permute2x128_si256(_mm256_permutevar8x32_epi32(first, odd), _mm256_permutevar8x32_epi32(second, odd),
                                   0x20);
}

// Texels fetched eight at a time and blended straight from the registers.
template <BlendMode Mode, bool Colours>
__attribute__((target("avx2"))) void fetchBlendAvx2(uint32_t* dst, const SpanBlend::Texels& pic, int64_t u, int64_t du,
                                                    int64_t v, int64_t dv, int n, const Tint& c) {
  if (kSkipsClear<Mode> && c.a == 0) return;
  const Avx2Tint t(c);
  const bool fullAlpha = c.a == 255;
  const uint32_t* picture = pic.pixels;
  __m256i u0 = _mm256_set_epi64x(u + 3 * du, u + 2 * du, u + du, u);
  __m256i v0 = _mm256_set_epi64x(v + 3 * dv, v + 2 * dv, v + dv, v);
  const __m256i four_u = _mm256_set1_epi64x(4 * du), four_v = _mm256_set1_epi64x(4 * dv);
  const __m256i eight_u = _mm256_set1_epi64x(8 * du), eight_v = _mm256_set1_epi64x(8 * dv);
  __m256i u1 = _mm256_add_epi64(u0, four_u), v1 = _mm256_add_epi64(v0, four_v);
  const __m256i minX = _mm256_set1_epi32(pic.x0), minY = _mm256_set1_epi32(pic.y0);
  const __m256i maxX = _mm256_set1_epi32(pic.x1), maxY = _mm256_set1_epi32(pic.y1),
                width = _mm256_set1_epi32(pic.stride);
  const auto* base = reinterpret_cast<const int*>(picture);
  // Along one picture row, magnified or one to one (every image in a window a little larger than
  // the stage): a group's eight texels lie within eight of the row, so one load and a permute
  // put them in place instead of a gather.
  // The row is the same for every lane of every group (whatever a hair of slope float corners
  // leave in dv) when it is at the span's two ends, the last group's lanes past n included.
  const int64_t firstRow = std::clamp<int64_t>(v >> 32, pic.y0, pic.y1);
  const int64_t lastRow = std::clamp<int64_t>((v + dv * (((n + 7) & ~7) - 1)) >> 32, pic.y0, pic.y1);
  const bool oneRow = firstRow == lastRow && du >= 0 && du <= (int64_t{1} << 32);
  const int64_t rowStart = firstRow * pic.stride;
  const int64_t pictureEnd = pic.count;
  // The last group reaches past n too: its indices are clamped into the picture all the same.
  for (int i = 0; i < n; i += 8) {
    const __m256i tx = _mm256_min_epi32(_mm256_max_epi32(wholeParts(u0, u1), minX), maxX);
    __m256i s;
    // Lane 0 holds the group's first and least texel.
    const int64_t first = rowStart + _mm256_cvtsi256_si32(tx);
    if (oneRow && first + 8 <= pictureEnd) {
      const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(picture + first));
      s = _mm256_permutevar8x32_epi32(eight, _mm256_sub_epi32(tx, _mm256_set1_epi32(_mm256_cvtsi256_si32(tx))));
    } else {
      const __m256i ty = _mm256_min_epi32(_mm256_max_epi32(wholeParts(v0, v1), minY), maxY);
      s = _mm256_i32gather_epi32(base, _mm256_add_epi32(_mm256_mullo_epi32(ty, width), tx), 4);
    }
    // Lanes past n hold real texels here; a clear group is passed over only when they are too,
    // which changes nothing past n either.
    if (kCopiesOpaque<Mode, Colours> && fullAlpha && i + 8 <= n && opaque(s))
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
    else if (!kSkipsClear<Mode> || !clear(s))
      blendEight<Mode, Colours>(dst + i, s, n - i, t.tint, t.alphaMod);
    u0 = _mm256_add_epi64(u0, eight_u), u1 = _mm256_add_epi64(u1, eight_u);
    v0 = _mm256_add_epi64(v0, eight_v), v1 = _mm256_add_epi64(v1, eight_v);
  }
}

bool hasAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
}

template <BlendMode Mode>
SpanBlend::Kernel pick(bool colours) {
  if (!hasAvx2()) return blendScalar<Mode>;
  return colours ? blendAvx2<Mode, true> : blendAvx2<Mode, false>;
}

template <BlendMode Mode>
SpanBlend::FetchKernel pickFetch(bool colours) {
  if (!hasAvx2()) return fetchBlendScalar<Mode>;
  return colours ? fetchBlendAvx2<Mode, true> : fetchBlendAvx2<Mode, false>;
}

}  // namespace

SpanBlend::Kernel SpanBlend::kernel(BlendMode mode, bool colours) {
  if (mode == BlendMode::None) return pick<BlendMode::None>(colours);
  if (mode == BlendMode::Add) return pick<BlendMode::Add>(colours);
  return pick<BlendMode::Normal>(colours);
}

SpanBlend::FetchKernel SpanBlend::fetchKernel(BlendMode mode, bool colours) {
  if (mode == BlendMode::None) return pickFetch<BlendMode::None>(colours);
  if (mode == BlendMode::Add) return pickFetch<BlendMode::Add>(colours);
  return pickFetch<BlendMode::Normal>(colours);
}

}  // namespace engine
