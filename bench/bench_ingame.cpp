// One simulated frame of a live run: a headless game on stage 0, the finger sweeping the car from side
// to side, every frame handler of the stage and the run's clocks; nothing is drawn.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Assets.h"
#include "LiveRun.h"
#include "Main.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "engine/util/Log.h"
#include "objects/Hero.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/RunHarness.h"

namespace {

namespace fs = std::filesystem;
using fw::Assets;

void BM_RunFrame(benchmark::State& state) {
  benchsupport::LiveRun run(state, "fw_bench_ingame");
  if (!run.live()) return;
  engine::App& app = run.app();
  app.stage().touch(0, engine::TouchPhase::Began, 160, 300);
  float x = 160, dx = 6;
  for (auto _ : state) {
    x += dx;
    if (x < 70 || x > 250) dx = -dx;
    app.stage().touch(0, engine::TouchPhase::Moved, x, 300);
    app.step();
  }
  // The run must still be live and steered at the end, or the figure measured an idle screen.
  state.counters["live"] = Assets::inGame->getPause() ? 0 : 1;
  state.counters["car_x"] = Assets::inGame->getHero()->x();
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
