// One frame of enter-frame delivery over 5,000 display objects, each with a handler; and the
// same frame when every handler is a member function of a screen other than the object it listens
// to, so each delivery also checks that its owner still lives.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"

namespace {

void BM_EnterFrame5000(benchmark::State& state) {
  auto stage = std::make_shared<engine::Stage>();
  long calls = 0;
  int objects = 0;
  // 50 groups of one container and 99 leaves: 5,000 objects listening.
  for (int g = 0; g < 50; ++g) {
    auto group = std::make_shared<engine::Sprite>();
    stage->addChild(group);
    group->addEventListener(engine::Event::ENTER_FRAME, [&calls](engine::Event&) { ++calls; });
    ++objects;
    for (int i = 0; i < 99; ++i) {
      auto q = std::make_shared<engine::Quad>(4, 4);
      q->setVisible(i % 3 != 0);  // hidden ones get it too
      q->addEventListener(engine::Event::ENTER_FRAME, [&calls](engine::Event&) { ++calls; });
      group->addChild(q);
      ++objects;
    }
  }
  for (auto _ : state) stage->advanceTime(1.0 / 60);
  state.counters["objects"] = objects;
  state.counters["calls/frame"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EnterFrame5000)->Unit(benchmark::kMicrosecond);

// A screen whose member function listens to objects it does not own.
struct Screen : engine::Sprite {
  long calls = 0;
  void onFrame() { ++calls; }
};

void BM_EnterFrame5000Owned(benchmark::State& state) {
  auto stage = std::make_shared<engine::Stage>();
  auto screen = std::make_shared<Screen>();
  int objects = 0;
  for (int g = 0; g < 50; ++g) {
    auto group = std::make_shared<engine::Sprite>();
    stage->addChild(group);
    group->addEventListener(engine::Event::ENTER_FRAME, screen.get(), &Screen::onFrame);
    ++objects;
    for (int i = 0; i < 99; ++i) {
      auto q = std::make_shared<engine::Quad>(4, 4);
      q->setVisible(i % 3 != 0);
      q->addEventListener(engine::Event::ENTER_FRAME, screen.get(), &Screen::onFrame);
      group->addChild(q);
      ++objects;
    }
  }
  for (auto _ : state) stage->advanceTime(1.0 / 60);
  state.counters["objects"] = objects;
  state.counters["calls/frame"] = static_cast<double>(screen->calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EnterFrame5000Owned)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
