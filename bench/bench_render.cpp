// One frame of 2,000 alpha-blended atlas images drawn by the offscreen (software) backend.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"

namespace {

void BM_Draw2000AtlasImages(benchmark::State& state) {
  // A 256 x 256 atlas of 64 cells of 32 x 32 with soft edges.
  std::vector<uint32_t> px(256 * 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const int cx = x % 32, cy = y % 32;
      const uint32_t a = (cx == 0 || cy == 0 || cx == 31 || cy == 31) ? 0x40 : 0xFF;
      px[y * 256 + x] = (a << 24) | (static_cast<uint32_t>(x) << 16) | (static_cast<uint32_t>(y) << 8) | 0x80;
    }
  auto atlas = engine::Texture::fromPixels(256, 256, std::move(px), "atlas");
  std::vector<std::shared_ptr<engine::Texture>> cells;
  for (int i = 0; i < 64; ++i)
    cells.push_back(engine::Texture::fromRegion(atlas, engine::Rect{(i % 8) * 32.f, (i / 8) * 32.f, 32, 32}));
  auto stage = std::make_shared<engine::Stage>();
  for (int i = 0; i < 2000; ++i) {
    auto img = std::make_shared<engine::Image>(cells[i % 64]);
    img->setX(static_cast<float>((i * 37) % 300));
    img->setY(static_cast<float>((i * 53) % 540));
    img->setAlpha(0.5f + 0.5f * static_cast<float>(i % 5) / 5);
    stage->addChild(img);
  }
  engine::OffscreenBackend out(320, 568);
  engine::Renderer renderer;
  renderer.renderStage(*stage, out);  // uploads the atlas once
  for (auto _ : state) renderer.renderStage(*stage, out);
  state.counters["images"] = 2000;
  state.counters["drawCalls"] = renderer.drawCalls();
}
BENCHMARK(BM_Draw2000AtlasImages)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
