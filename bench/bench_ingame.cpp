// One simulated frame of a live run: a headless game on stage 0, the finger sweeping the car from side
// to side, every frame handler of the stage and the run's clocks; nothing is drawn.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Assets.h"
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
  engine::Log::setQuiet(true);
  const fs::path dir = fs::temp_directory_path() / ("fw_bench_ingame_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  engine::App::Options o;
  o.headless = true;
  o.dataDir = dir.string();
  o.date = "2026-05-04T18:00";
  o.locale = "en-US";
  o.seed = 5;
  engine::App app(o);
  app.start();
  auto entry = std::make_unique<fw::Main>(app.stage());
  for (int i = 0; i < 900 && !(Assets::inGame && Assets::inGame->_loadingComplate); ++i) app.step();
  if (!Assets::inGame || !fw::RunHarness::startRun(0)) {
    state.SkipWithError("the play screen was not built");
    return;
  }
  for (int i = 0; i < 120 && (Assets::inGame->getPause() || !Assets::inGame->getHero()->_textloadComplete); ++i)
    app.step();
  if (Assets::inGame->getPause()) {
    state.SkipWithError("the run never went live");
    return;
  }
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
  entry.reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_RunFrame)->Unit(benchmark::kMicrosecond)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
