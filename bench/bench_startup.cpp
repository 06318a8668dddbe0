// Time from a cold start of the game to the first drawn frame of the title: the start-up sequence,
// the chain of locale, logo and title packs, and one render of the title, on a fresh data folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "Main.h"
#include "engine/anim/Juggler.h"
#include "engine/platform/App.h"
#include "engine/platform/native/NativeEventQueue.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Log.h"
#include "screens/MainMenu.h"

namespace {

namespace fs = std::filesystem;
using fw::Assets;

// Everything a start leaves in the registry, dropped so that the next start is a first one again.
void forgetTheLastStart() {
  fw::Main::releaseRegistry();
  Assets::curScreen = 0;
  Assets::QID = "null";
  Assets::isFisrtLogin = true;
  for (const auto& m : {Assets::mAssetsGlobal, Assets::mAssetLogo, Assets::mAssetTitleMenuMgr, Assets::mAssetMgr}) {
    m->purge();
    m->dispose();
  }
  fw::LocalSaveMgr::g_exist = 0;
  fw::LocalSaveMgr::dataInitVersion = 0;
  engine::Juggler::defaultJuggler()->purge();
  engine::NativeEventQueue::clear();
}

void BM_ColdStartToTitleFrame(benchmark::State& state) {
  engine::Log::setQuiet(true);
  const fs::path dir = fs::temp_directory_path() / ("fw_bench_startup_" + std::to_string(::getpid()));
  const std::string shot = (dir / "title.png").string();
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    engine::LocalStore::closeAll();
    forgetTheLastStart();
    engine::App::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.date = "2026-05-04T18:00";
    o.locale = "en-US";
    state.ResumeTiming();

    engine::App app(o);
    app.start();
    auto entry = std::make_unique<fw::Main>(app.stage());
    frames = 0;
    while (!(Assets::inScreenMainMenu && Assets::inScreenMainMenu->visible() && Assets::curScreen == 1) &&
           frames < 600) {
      app.step();
      ++frames;
    }
    // The title's first frame, drawn.
    app.screenshot(shot);

    state.PauseTiming();
    entry.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["paced_ms"] = frames * engine::App::kFrameMs;
  fs::remove_all(dir);
}
BENCHMARK(BM_ColdStartToTitleFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
