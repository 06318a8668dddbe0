// Drawing speed of the offscreen (software) backend, each case beside its reference in the same run:
// - 2,000 atlas images on whole pixels, at sub-pixel positions, turned, and added as light;
// - a busy run frame (a scrolled road, 100 enemy cars, 200 bullets, 100 coins, 50 glows) drawn
//   by our backend, SDL's software renderer, pixman, and SDL's GL renderer on Mesa's llvmpipe,
//   against a plain copy of the same pixels (the memory limit) and at the window's 2x scale.
// `bench_render --draw CASE FRAMES` draws one recorded frame on one thread FRAMES times and
// prints its median time and a hash of its pixels; scripts/count-drawing runs it under callgrind
// for the instructions of the drawing alone, the figure a shared machine's load does not move.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#ifdef FW_BENCH_PIXMAN
#include <pixman.h>
#endif

#include "PixelHash.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"

namespace {

using engine::BlendMode;
using engine::Image;
using engine::Rect;
using engine::Stage;
using engine::Texture;

constexpr int kW = 320, kH = 568;

// Keeps a frame's batches so that backends can be timed on the drawing alone.
class Recorder : public engine::RenderBackend {
 public:
  void beginFrame(float, float, uint32_t) override { batches.clear(); }
  void draw(const engine::RenderBatch& b) override { batches.push_back(b); }
  void endFrame() override {}
  std::vector<engine::RenderBatch> batches;
};

// A stage's batches, recorded once so that backends can be timed on the drawing alone.
std::vector<engine::RenderBatch> record(Stage& stage) {
  Recorder rec;
  engine::Renderer renderer;
  renderer.renderStage(stage, rec);
  return rec.batches;
}

// A stage and its images in drawing order.
struct Scene {
  std::shared_ptr<Stage> stage;
  std::vector<std::shared_ptr<Image>> images;
};

void replay(const std::vector<engine::RenderBatch>& batches, engine::RenderBackend& out, bool end = true) {
  out.beginFrame(kW, kH, 0x204020);
  for (const auto& b : batches) out.draw(b);
  if (end) out.endFrame();
}

// ---- 2,000 images -------------------------------------------------------------------------

enum class Layout { Whole, SubPixel, Turned, Added };

Scene twoThousandImages(Layout layout) {
  // A 256 x 256 atlas of 64 cells of 32 x 32 with soft edges.
  static std::shared_ptr<Texture> atlas = [] {
    std::vector<uint32_t> px(256 * 256);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const int cx = x % 32, cy = y % 32;
        const uint32_t a = (cx == 0 || cy == 0 || cx == 31 || cy == 31) ? 0x40 : 0xFF;
        px[y * 256 + x] = (a << 24) | (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | 0x80;
      }
    return Texture::fromPixels(256, 256, std::move(px), "atlas");
  }();
  std::vector<std::shared_ptr<Texture>> cells;
  for (int i = 0; i < 64; ++i)
    cells.push_back(Texture::fromRegion(atlas, Rect{(i % 8) * 32.f, (i / 8) * 32.f, 32, 32}));
  Scene scene;
  scene.stage = std::make_shared<Stage>();
  const float off = layout == Layout::Whole ? 0.f : 0.37f;
  for (int i = 0; i < 2000; ++i) {
    auto img = std::make_shared<Image>(cells[i % 64]);
    img->setX(static_cast<float>((i * 37) % 300) + off);
    img->setY(static_cast<float>((i * 53) % 540) + off);
    img->setAlpha(0.5f + 0.5f * static_cast<float>(i % 5) / 5);
    if (layout == Layout::Turned) {
      img->setPivotX(16);
      img->setPivotY(16);
      img->setRotation(0.1f + static_cast<float>(i % 17) * 0.37f);
    }
    if (layout == Layout::Added) img->setBlendMode(BlendMode::Add);
    scene.stage->addChild(img);
    scene.images.push_back(img);
  }
  return scene;
}

void BM_Images(benchmark::State& state) {
  const auto layout = static_cast<Layout>(state.range(0));
  auto stage = twoThousandImages(layout).stage;
  engine::OffscreenBackend out(kW, kH, static_cast<int>(state.range(1)));
  engine::Renderer renderer;
  renderer.renderStage(*stage, out);
  for (auto _ : state) renderer.renderStage(*stage, out);
  state.counters["drawCalls"] = renderer.drawCalls();
  static const char* names[] = {"whole pixels (reference)", "sub-pixel", "turned", "added light"};
  state.SetLabel(std::string(names[state.range(0)]) + (state.range(1) == 1 ? ", one thread" : ", bands"));
}
// Second argument: threads (1, or 0 for the processor's).
BENCHMARK(BM_Images)->ArgsProduct({{0, 1, 2, 3}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same images on SDL's software renderer.
void BM_ImagesSdlSoftware(benchmark::State& state) {
  auto stage = twoThousandImages(static_cast<Layout>(state.range(0))).stage;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    engine::SdlBackend out(sdl);
    engine::Renderer renderer;
    renderer.renderStage(*stage, out);
    for (auto _ : state) renderer.renderStage(*stage, out);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_ImagesSdlSoftware)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// ---- the busy run frame -------------------------------------------------------------------

struct RunFrame {
  std::shared_ptr<Stage> stage;
  std::shared_ptr<Texture> road;
  std::vector<std::shared_ptr<Image>> images;  // road first
  double pixels = 0;                           // drawn, summed over every image
};

uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

RunFrame makeRunFrame() {
  // One sheet for the cars, bullets, coins and glows; the road on its own, repeated as it scrolls.
  constexpr int S = 512;
  std::vector<uint32_t> sheet(S * S, 0);
  auto fill = [&](int x0, int y0, int w, int h, auto colour) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) sheet[(y0 + y) * S + x0 + x] = colour(x, y, w, h);
  };
  fill(0, 0, 118, 110, [](int x, int y, int w, int h) {
    const bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
    return argb(edge ? 0x60 : 0xFF, 0x30 + x, 0x40 + y, 0xC0);
  });
  fill(128, 0, 12, 28, [](int x, int y, int, int) { return argb(0xFF, 0xFF, 0xE0 - y * 4, 0x20 + x * 8); });
  fill(144, 0, 36, 36, [](int x, int y, int, int) {
    const int dx = x - 18, dy = y - 18;
    return dx * dx + dy * dy < 17 * 17 ? argb(0xFF, 0xF0, 0xC0, 0x20) : 0u;
  });
  fill(184, 0, 48, 48, [](int x, int y, int, int) {
    const int dx = x - 24, dy = y - 24;
    const int a = std::max(0, 255 - (dx * dx + dy * dy) / 2);
    return argb(static_cast<uint32_t>(a), 0xFF, 0x80, 0x20);
  });
  auto atlas = Texture::fromPixels(S, S, std::move(sheet), "run sheet");
  auto enemy = Texture::fromRegion(atlas, Rect{0, 0, 118, 110});
  auto bullet = Texture::fromRegion(atlas, Rect{128, 0, 12, 28});
  auto coin = Texture::fromRegion(atlas, Rect{144, 0, 36, 36});
  auto glow = Texture::fromRegion(atlas, Rect{184, 0, 48, 48});
  std::vector<uint32_t> roadPx(324 * 464);
  for (int y = 0; y < 464; ++y)
    for (int x = 0; x < 324; ++x)
      roadPx[y * 324 + x] = (x > 158 && x < 166 && (y / 40) % 2) ? 0xFFF0F0F0 : argb(0xFF, 0x50, 0x50, 0x58 + y % 8);

  RunFrame f;
  f.road = Texture::fromPixels(324, 464, std::move(roadPx), "road");
  f.stage = std::make_shared<Stage>();
  auto add = [&](std::shared_ptr<Texture> t) {
    auto img = std::make_shared<Image>(std::move(t));
    f.stage->addChild(img);
    f.images.push_back(img);
    return img;
  };
  // The road fills the screen and has scrolled 0.37 of a copy.
  auto road = add(f.road);
  road->setWidth(kW);
  road->setHeight(kH);
  road->setTexCoords(0, 0, -0.37f);
  road->setTexCoords(1, 1, -0.37f);
  road->setTexCoords(2, 0, 0.63f);
  road->setTexCoords(3, 1, 0.63f);
  for (int i = 0; i < 100; ++i) {
    auto e = add(enemy);
    e->setX(static_cast<float>((i * 67) % 220) - 10 + 0.37f);
    e->setY(static_cast<float>((i * 131) % 520) - 20 + 0.61f);
  }
  for (int i = 0; i < 200; ++i) {
    auto b = add(bullet);
    b->setPivotX(6);
    b->setPivotY(14);
    b->setX(static_cast<float>((i * 29) % 320) + 0.25f);
    b->setY(static_cast<float>((i * 97) % 568) + 0.7f);
    b->setRotation(-0.6f + static_cast<float>(i % 13) * 0.1f);
  }
  for (int i = 0; i < 100; ++i) {
    auto c = add(coin);
    c->setPivotX(18);
    c->setX(static_cast<float>((i * 41) % 300) + 10.5f);
    c->setY(static_cast<float>((i * 89) % 530) + 0.3f);
    c->setScaleX(0.3f + 0.7f * std::fabs(std::cos(static_cast<float>(i))));
  }
  for (int i = 0; i < 50; ++i) {
    auto g = add(glow);
    g->setPivotX(24);
    g->setPivotY(24);
    g->setX(static_cast<float>((i * 53) % 320) + 0.4f);
    g->setY(static_cast<float>((i * 151) % 568) + 0.9f);
    g->setScale(1.25f);
    g->setAlpha(0.8f);
    g->setBlendMode(BlendMode::Add);
  }
  for (const auto& img : f.images) {
    const Rect b = img->getBounds(f.stage.get());
    const float w = std::min<float>(kW, b.x + b.width) - std::max(0.f, b.x);
    const float h = std::min<float>(kH, b.y + b.height) - std::max(0.f, b.y);
    if (w > 0 && h > 0) f.pixels += w * h;
  }
  return f;
}

void frameCounters(benchmark::State& state, const RunFrame& f, double scale = 1) {
  state.counters["Mpx"] = f.pixels * scale * scale / 1e6;
}

// Our backend, the whole frame: the display list walk and the drawing.
void BM_RunFrame(benchmark::State& state) {
  RunFrame f = makeRunFrame();
  const int scale = static_cast<int>(state.range(0));
  engine::OffscreenBackend out(kW * scale, kH * scale, static_cast<int>(state.range(1)));
  engine::Renderer renderer;
  renderer.renderStage(*f.stage, out);
  for (auto _ : state) renderer.renderStage(*f.stage, out);
  frameCounters(state, f, scale);
  state.counters["drawCalls"] = renderer.drawCalls();
  state.SetLabel(std::string(scale == 1 ? "stage size" : "window at 2x") +
                 (state.range(1) == 1 ? ", one thread" : ", bands"));
}
BENCHMARK(BM_RunFrame)->ArgsProduct({{1, 2}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

// Our backend, the drawing alone (the batches recorded once).
void BM_RunFrameDrawOnly(benchmark::State& state) {
  RunFrame f = makeRunFrame();
  const std::vector<engine::RenderBatch> batches = record(*f.stage);
  engine::OffscreenBackend out(kW, kH, static_cast<int>(state.range(0)));
  for (auto _ : state) replay(batches, out);
  frameCounters(state, f);
}
BENCHMARK(BM_RunFrameDrawOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The memory limit: each image's on-screen rows copied from its picture, no blending.
void BM_RunFrameMemcpy(benchmark::State& state) {
  RunFrame f = makeRunFrame();
  struct Copy {
    const uint32_t* src;
    int srcStride, srcRows, x, y, w, h;
  };
  std::vector<Copy> copies;
  for (const auto& img : f.images) {
    const Rect b = img->getBounds(f.stage.get());
    const int x0 = std::max(0, static_cast<int>(b.x)), y0 = std::max(0, static_cast<int>(b.y));
    const int x1 = std::min(kW, static_cast<int>(std::ceil(b.x + b.width)));
    const int y1 = std::min(kH, static_cast<int>(std::ceil(b.y + b.height)));
    if (x1 <= x0 || y1 <= y0) continue;
    img->texture()->data()->usePixels();
    const auto& d = *img->texture()->data();
    const Rect& r = img->texture()->region();
    const int w = std::min(x1 - x0, d.width);
    const int rows = std::max(1, static_cast<int>(r.height));
    copies.push_back({d.pixels.data() + static_cast<int>(r.y) * d.width + static_cast<int>(r.x), d.width,
                      std::min(rows, d.height - static_cast<int>(r.y)), x0, y0, w, y1 - y0});
  }
  std::vector<uint32_t> frame(kW * kH);
  for (auto _ : state) {
    for (const Copy& c : copies)
      for (int y = 0; y < c.h; ++y)
        std::memcpy(&frame[(c.y + y) * kW + c.x], c.src + (y % c.srcRows) * c.srcStride, c.w * 4);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  frameCounters(state, f);
  state.SetLabel("reference");
}
BENCHMARK(BM_RunFrameMemcpy)->Unit(benchmark::kMillisecond);

// The same number of pixels copied as one block from one buffer to another.
void BM_RunFrameMemcpyFlat(benchmark::State& state) {
  RunFrame f = makeRunFrame();
  const size_t n = static_cast<size_t>(f.pixels);
  std::vector<uint32_t> from(n, 0x80808080u), to(n);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), n * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  frameCounters(state, f);
  state.SetLabel("reference");
}
BENCHMARK(BM_RunFrameMemcpyFlat)->Unit(benchmark::kMillisecond);

// SDL's software renderer on the same batches.
void BM_RunFrameSdlSoftware(benchmark::State& state) {
  RunFrame f = makeRunFrame();
  const std::vector<engine::RenderBatch> batches = record(*f.stage);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    engine::SdlBackend out(sdl);
    replay(batches, out);
    for (auto _ : state) replay(batches, out);
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  frameCounters(state, f);
}
BENCHMARK(BM_RunFrameSdlSoftware)->Unit(benchmark::kMillisecond);

// SDL's GL renderer in SDL's offscreen video driver: Mesa's llvmpipe where no GPU is.
void BM_RunFrameSdlGl(benchmark::State& state) {
  RunFrame f = makeRunFrame();
  const std::vector<engine::RenderBatch> batches = record(*f.stage);
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  SDL_RendererInfo info{};
  if (!sdl || SDL_GetRendererInfo(sdl, &info) != 0 || std::strcmp(info.name, "opengl") != 0) {
    state.SkipWithError((std::string("no GL renderer: ") + SDL_GetError()).c_str());
    if (sdl) SDL_DestroyRenderer(sdl);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  using GetString = const unsigned char* (*)(unsigned);
  using Finish = void (*)();
  auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  auto glFinish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"));
  {
    engine::SdlBackend out(sdl);
    replay(batches, out, false);
    SDL_RenderFlush(sdl);
    glFinish();
    for (auto _ : state) {
      replay(batches, out, false);
      SDL_RenderFlush(sdl);
      glFinish();
    }
  }
  const unsigned kGlRenderer = 0x1F01;
  state.SetLabel(reinterpret_cast<const char*>(glGetString(kGlRenderer)));
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  frameCounters(state, f);
}
BENCHMARK(BM_RunFrameSdlGl)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef FW_BENCH_PIXMAN
// pixman (cairo's compositing library) drawing a stage's images: each image one composite through
// its inverse transform, nearest sampling, its alpha a solid mask. With `road`, the first image is
// the run frame's road, its picture stretched over the screen and scrolled by 0.37 of a copy.
class PixmanScene {
 public:
  PixmanScene(Stage* stage, const std::vector<std::shared_ptr<Image>>& images, bool road) : frame_(kW * kH) {
    dst_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, frame_.data(), kW * 4);
    for (size_t i = 0; i < images.size(); ++i) {
      const auto& img = images[i];
      img->texture()->data()->usePixels();
      const auto& d = *img->texture()->data();
      const Rect& r = img->texture()->region();
      uint32_t* base = pictureOf(d) + static_cast<int>(r.y) * d.width + static_cast<int>(r.x);
      pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, static_cast<int>(r.width),
                                                     static_cast<int>(r.height), base, d.width * 4);
      // Stage to picture pixels: the inverse of the image's matrix, then its texture scale.
      engine::Matrix m = img->getTransformationMatrix(stage);
      const float sx = r.width / img->texture()->width(), sy = r.height / img->texture()->height();
      const float det = m.a * m.d - m.b * m.c;
      float ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
      float itx = -(ia * m.tx + ic * m.ty), ity = -(ib * m.tx + id * m.ty);
      float ty = 0;
      if (road && i == 0) {
        // Local units stretch the picture over the screen, scrolled by 0.37 of a copy.
        ia *= r.width / kW, ic *= r.width / kW, itx *= r.width / kW;
        ib *= r.height / kH, id *= r.height / kH, ity *= r.height / kH;
        ty = -0.37f * r.height;
        pixman_image_set_repeat(src, PIXMAN_REPEAT_NORMAL);
      } else {
        ia *= sx, ic *= sx, itx *= sx, ib *= sy, id *= sy, ity *= sy;
      }
      pixman_transform_t t;
      pixman_transform_init_identity(&t);
      t.matrix[0][0] = pixman_double_to_fixed(ia);
      t.matrix[0][1] = pixman_double_to_fixed(ic);
      t.matrix[0][2] = pixman_double_to_fixed(itx);
      t.matrix[1][0] = pixman_double_to_fixed(ib);
      t.matrix[1][1] = pixman_double_to_fixed(id);
      t.matrix[1][2] = pixman_double_to_fixed(ity + ty);
      pixman_image_set_transform(src, &t);
      pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
      pixman_image_t* mask = nullptr;
      if (img->alpha() < 1) {
        const pixman_color_t c{0, 0, 0, static_cast<uint16_t>(img->alpha() * 0xFFFF)};
        mask = pixman_image_create_solid_fill(&c);
      }
      const pixman_op_t op = img->blendMode() == BlendMode::Add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
      ops_.push_back({src, mask, op, 0, 0, 0, 0});
      const Rect b = img->getBounds(stage);
      const int x0 = std::max(0, static_cast<int>(std::floor(b.x))),
                y0 = std::max(0, static_cast<int>(std::floor(b.y)));
      const int x1 = std::min(kW, static_cast<int>(std::ceil(b.x + b.width)));
      const int y1 = std::min(kH, static_cast<int>(std::ceil(b.y + b.height)));
      if (x1 > x0 && y1 > y0) ops_.back().x = x0, ops_.back().y = y0, ops_.back().w = x1 - x0, ops_.back().h = y1 - y0;
    }
  }
  ~PixmanScene() {
    for (const Op& o : ops_) {
      pixman_image_unref(o.src);
      if (o.mask) pixman_image_unref(o.mask);
    }
    pixman_image_unref(dst_);
  }
  PixmanScene(const PixmanScene&) = delete;
  PixmanScene& operator=(const PixmanScene&) = delete;

  void draw() {
    std::fill(frame_.begin(), frame_.end(), 0xFF204020u);
    for (const Op& o : ops_)
      if (o.w > 0) pixman_image_composite32(o.op, o.src, o.mask, dst_, o.x, o.y, 0, 0, o.x, o.y, o.w, o.h);
    benchmark::DoNotOptimize(frame_.data());
  }
  const std::vector<uint32_t>& frame() const { return frame_; }

 private:
  struct Op {
    pixman_image_t* src;
    pixman_image_t* mask;
    pixman_op_t op;
    int x, y, w, h;
  };
  // pixman works on premultiplied pixels: each picture converted once, as an upload would.
  uint32_t* pictureOf(const engine::TextureData& d) {
    for (size_t i = 0; i < owners_.size(); ++i)
      if (owners_[i] == &d) return pictures_[i].data();
    std::vector<uint32_t> out(d.pixels.size());
    for (size_t i = 0; i < out.size(); ++i) {
      const uint32_t p = d.pixels[i], a = p >> 24;
      auto ch = [&](int s) { return (((p >> s) & 0xFF) * a + 127) / 255 << s; };
      out[i] = (a << 24) | ch(16) | ch(8) | ch(0);
    }
    owners_.push_back(&d);
    pictures_.push_back(std::move(out));
    return pictures_.back().data();
  }

  std::vector<std::vector<uint32_t>> pictures_;
  std::vector<const engine::TextureData*> owners_;
  std::vector<Op> ops_;
  std::vector<uint32_t> frame_;
  pixman_image_t* dst_;
};

void BM_RunFramePixman(benchmark::State& state) {
  RunFrame f = makeRunFrame();
  PixmanScene pixman(f.stage.get(), f.images, true);
  for (auto _ : state) pixman.draw();
  frameCounters(state, f);
}
BENCHMARK(BM_RunFramePixman)->Unit(benchmark::kMillisecond);

// The 2,000 images through pixman, one thread, against BM_Images' one-thread cases.
void BM_ImagesPixman(benchmark::State& state) {
  Scene scene = twoThousandImages(static_cast<Layout>(state.range(0)));
  PixmanScene pixman(scene.stage.get(), scene.images, false);
  for (auto _ : state) pixman.draw();
}
BENCHMARK(BM_ImagesPixman)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
#endif

// ---- one frame drawn on its own: its time, and its instructions under callgrind ----------------

// Out of line and named, so that callgrind counts from its entry to its return
// (--toggle-collect) and nothing of what sets a case up.
__attribute__((noinline)) void drawCounted(const std::function<void()>& draw) { draw(); }

const char* const kCases[] = {
    "run-frame",        "images-whole",        "images-subpixel",        "images-turned",        "images-added",
    "run-frame-pixman", "images-whole-pixman", "images-subpixel-pixman", "images-turned-pixman", "images-added-pixman"};

// Draws case `name` once to settle its buffers, then `frames` times through drawCounted; prints
// the median time of a frame and a hash of the last frame's pixels. Ours draws the recorded
// batches on one thread, so that the count is the same on any machine.
int drawFrames(const std::string& name, int frames) {
  const bool pixman = name.size() > 7 && name.compare(name.size() - 7, 7, "-pixman") == 0;
  const std::string scene = pixman ? name.substr(0, name.size() - 7) : name;
  Scene s;
  if (scene == "run-frame") {
    RunFrame f = makeRunFrame();
    s = {f.stage, f.images};
  } else {
    static const char* const layouts[] = {"images-whole", "images-subpixel", "images-turned", "images-added"};
    for (int k = 0; k < 4; ++k)
      if (scene == layouts[k]) s = twoThousandImages(static_cast<Layout>(k));
  }
  if (!s.stage || frames < 1) {
    std::fprintf(stderr, "usage: bench_render --draw CASE FRAMES (FRAMES >= 1), CASE one of:");
    for (const char* c : kCases) std::fprintf(stderr, " %s", c);
    std::fprintf(stderr, "\n");
    return 2;
  }
  std::function<void()> draw;
  std::function<std::vector<uint32_t>()> pixels;
  std::vector<engine::RenderBatch> batches;
  std::unique_ptr<engine::OffscreenBackend> out;
#ifdef FW_BENCH_PIXMAN
  std::unique_ptr<PixmanScene> other;
  if (pixman) {
    other = std::make_unique<PixmanScene>(s.stage.get(), s.images, scene == "run-frame");
    draw = [&] { other->draw(); };
    pixels = [&] { return other->frame(); };
  }
#else
  if (pixman) {
    std::fprintf(stderr, "bench_render was built without pixman\n");
    return 2;
  }
#endif
  if (!pixman) {
    batches = record(*s.stage);
    out = std::make_unique<engine::OffscreenBackend>(kW, kH, 1);
    draw = [&] { replay(batches, *out); };
    pixels = [&] { return out->pixels(); };
  }
  draw();
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    drawCounted(draw);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  std::nth_element(ms.begin(), ms.begin() + frames / 2, ms.end());
  std::printf("%s frames %d median_ms %.4f pixels %016llx\n", name.c_str(), frames, ms[frames / 2],
              static_cast<unsigned long long>(benchsupport::pixelHash(pixels())));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--draw") == 0)
    return drawFrames(argc >= 3 ? argv[2] : "", argc >= 4 ? std::atoi(argv[3]) : 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
