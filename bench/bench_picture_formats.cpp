// Decoding the pictures of the title's first frame (the locale, title and shared car and effect
// sheets, the real generated art) in each format we weighed for the stored art: PNG through
// SDL_image (what the game read before), PNG through libspng, QOI, and the LZ4-compressed pixels
// the game stores now. Counters: the set's encoded size and decoded size in MB.
//
// Then the title's two sheets decoded ahead (its own and the language's, as its start does) and let
// go: at once, as a quit just after the start of the title's load does, and after their first use
// has taken the pixels, which waits for the whole decode on the helpers; the most a quit while
// they decode waits for them, since a picture's end and the exit wait for its helper.
#include <benchmark/benchmark.h>
#include <spng.h>

#define QOI_IMPLEMENTATION
#include <qoi.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/PictureDecoder.h"
#include "engine/assets/PictureFormat.h"
#include "engine/assets/Texture.h"
#include "engine/util/Log.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
};

constexpr const char* kTitleSet[] = {"art/packs/english",      "art/packs/titlemenu",     "art/packs/logo",
                                     "art/atlases/PlayerCar0", "art/atlases/EffectSpark", "art/atlases/CoinUI"};

const std::vector<Picture>& titleSet() {
  static const std::vector<Picture> set = [] {
    std::vector<Picture> out;
    for (const char* base : kTitleSet) {
      const auto data = engine::PictureDecoder::decode(engine::PictureDecoder::findEmbedded(base), base);
      if (data) out.push_back({data->width, data->height, data->pixels});
    }
    return out;
  }();
  return set;
}

std::vector<uint8_t> rgba(const Picture& p) {
  std::vector<uint8_t> out(p.argb.size() * 4);
  for (size_t i = 0; i < p.argb.size(); ++i) {
    const uint32_t v = p.argb[i];
    out[i * 4] = uint8_t(v >> 16);
    out[i * 4 + 1] = uint8_t(v >> 8);
    out[i * 4 + 2] = uint8_t(v);
    out[i * 4 + 3] = uint8_t(v >> 24);
  }
  return out;
}

std::vector<uint8_t> encodePng(const Picture& p) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = uint32_t(p.width);
  ihdr.height = uint32_t(p.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &ihdr);
  const auto px = rgba(p);
  spng_encode_image(ctx, px.data(), px.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  size_t size = 0;
  int error = 0;
  auto* buf = static_cast<uint8_t*>(spng_get_png_buffer(ctx, &size, &error));
  std::vector<uint8_t> out(buf, buf + (error ? 0 : size));
  free(buf);
  spng_ctx_free(ctx);
  return out;
}

std::vector<uint8_t> encodeQoi(const Picture& p) {
  // the pixels' own byte order; QOI is lossless whatever the channels mean
  const qoi_desc desc{unsigned(p.width), unsigned(p.height), 4, QOI_SRGB};
  int size = 0;
  auto* buf = static_cast<uint8_t*>(qoi_encode(p.argb.data(), &desc, &size));
  std::vector<uint8_t> out(buf, buf + size);
  free(buf);
  return out;
}

enum Format { kPngSdlImage, kPngSpng, kQoi, kStored };

void report(benchmark::State& state, const std::vector<std::vector<uint8_t>>& files) {
  size_t encoded = 0, decoded = 0;
  for (const auto& f : files) encoded += f.size();
  for (const auto& p : titleSet()) decoded += p.argb.size() * 4;
  state.counters["encoded_MB"] = double(encoded) / 1e6;
  state.counters["decoded_MB"] = double(decoded) / 1e6;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(decoded));
}

void BM_DecodeTitleSet(benchmark::State& state) {
  engine::Log::setQuiet(true);
  const auto format = static_cast<Format>(state.range(0));
  std::vector<std::vector<uint8_t>> files;
  if (format != kStored) {
    for (const auto& p : titleSet()) files.push_back(format == kQoi ? encodeQoi(p) : encodePng(p));
  } else {
    for (const char* base : kTitleSet) {
      const auto bytes = engine::PictureDecoder::findEmbedded(base);
      files.emplace_back(bytes.begin(), bytes.end());
    }
  }
  for (auto _ : state) {
    for (size_t i = 0; i < files.size(); ++i) {
      const auto& f = files[i];
      switch (format) {
        case kPngSdlImage:
        case kStored:
          benchmark::DoNotOptimize(engine::PictureDecoder::decode(f, "picture"));
          break;
        case kPngSpng: {
          spng_ctx* ctx = spng_ctx_new(0);
          spng_set_png_buffer(ctx, f.data(), f.size());
          size_t size = 0;
          spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
          std::vector<uint8_t> out(size);
          spng_decode_image(ctx, out.data(), size, SPNG_FMT_RGBA8, 0);
          spng_ctx_free(ctx);
          benchmark::DoNotOptimize(out.data());
          break;
        }
        case kQoi: {
          qoi_desc desc;
          void* px = qoi_decode(f.data(), int(f.size()), &desc, 4);
          benchmark::DoNotOptimize(px);
          free(px);
          break;
        }
      }
    }
  }
  report(state, files);
}
BENCHMARK(BM_DecodeTitleSet)
    ->ArgName("format")
    ->Arg(kPngSdlImage)
    ->Arg(kPngSpng)
    ->Arg(kQoi)
    ->Arg(kStored)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_DecodeAheadLetGo(benchmark::State& state) {
  engine::Log::setQuiet(true);
  const bool used = state.range(0) != 0;
  const char* sheets[] = {"art/packs/titlemenu", "art/packs/english"};
  for (auto _ : state) {
    std::vector<std::shared_ptr<engine::TextureData>> ahead;
    for (const char* base : sheets) {
      ahead.push_back(engine::PictureDecoder::decodeOnUse(engine::PictureDecoder::findEmbedded(base), base));
      ahead.back()->decodeAhead();
    }
    if (used)
      for (const auto& d : ahead) benchmark::DoNotOptimize(d->usePixels());
    ahead.clear();
  }
}
BENCHMARK(BM_DecodeAheadLetGo)->ArgName("used")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
