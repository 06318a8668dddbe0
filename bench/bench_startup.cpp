// Time from a start of the game to the first drawn frame of the title.
//
// In process: the start-up sequence, the chain of locale, logo and title packs, and one render of
// the title, on a fresh data folder.
// As processes: the game started headless the way a player's start runs it (loading, start-up,
// the title's first frame written as a screenshot), against an SDL2 program that does nothing,
// started and ended the same way, in the same run and interleaved with it. Counters: the medians
// of both, their ratio, and the peak memory of each.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "Main.h"
#include "ProcessRun.h"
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

fs::path scratch(const std::string& what) {
  return fs::temp_directory_path() / ("fw_bench_startup_" + what + "_" + std::to_string(::getpid()));
}

engine::App::Options headlessOptions(const fs::path& dataDir) {
  engine::App::Options o;
  o.headless = true;
  o.dataDir = dataDir.string();
  o.date = "2026-05-04T18:00";
  o.locale = "en-US";
  return o;
}

bool titleShown() { return Assets::inScreenMainMenu && Assets::inScreenMainMenu->visible() && Assets::curScreen == 1; }

void BM_ColdStartToTitleFrame(benchmark::State& state) {
  engine::Log::setQuiet(true);
  const fs::path dir = scratch("inprocess");
  const std::string shot = (dir / "title.png").string();
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    engine::LocalStore::closeAll();
    forgetTheLastStart();
    state.ResumeTiming();

    engine::App app(headlessOptions(dir / "data"));
    app.start();
    auto entry = std::make_unique<fw::Main>(app.stage());
    frames = 0;
    while (!titleShown() && frames < 600) {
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

// The frames a first start takes to show the title, counted in process once.
int framesToTitle() {
  static const int frames = [] {
    engine::Log::setQuiet(true);
    const fs::path dir = scratch("count");
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::LocalStore::closeAll();
    forgetTheLastStart();
    int n = 0;
    {
      engine::App app(headlessOptions(dir));
      app.start();
      auto entry = std::make_unique<fw::Main>(app.stage());
      while (!titleShown() && n < 600) {
        app.step();
        ++n;
      }
      entry.reset();
    }
    engine::LocalStore::closeAll();
    forgetTheLastStart();
    fs::remove_all(dir);
    return n;
  }();
  return frames;
}

// Arg 0: a first start (a new data folder each time); 1: a later start (the folder of an earlier one).
void BM_TitleFrameAgainstEmptyProgram(benchmark::State& state) {
  const bool later = state.range(0) == 1;
  const int frames = framesToTitle();
  const fs::path dir = scratch(later ? "later" : "first");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path shot = dir / "title.png", script = dir / "script.txt", data = dir / "data";
  // the screenshot after the title's frame is drawn, and the run ends there
  std::ofstream(script) << frames - 1 << " screenshot " << shot.string() << "\n";
  const auto args = [&](const char* exe) {
    return std::vector<std::string>{exe,        "--headless",       "--frames",   std::to_string(frames),
                                    "--script", script.string(),    "--data-dir", data.string(),
                                    "--date",   "2026-05-04T18:00", "--locale",   "en-US"};
  };
  if (later) runProcess(args(FW_GAME_EXE));
  std::vector<double> game, empty;
  long gameRss = 0, emptyRss = 0;
  for (auto _ : state) {
    fs::remove(shot);
    const ProcessRun e = runProcess(args(FW_EMPTY_SDL_EXE));
    if (e.status != 0 || !fs::exists(shot)) {
      state.SkipWithError("the empty program did not end with its screenshot");
      break;
    }
    fs::remove(shot);
    if (!later) fs::remove_all(data);
    const ProcessRun g = runProcess(args(FW_GAME_EXE));
    if (g.status != 0 || !fs::exists(shot)) {
      state.SkipWithError("the game did not end with the title's screenshot");
      break;
    }
    state.SetIterationTime(g.seconds);
    game.push_back(g.seconds * 1000);
    empty.push_back(e.seconds * 1000);
    gameRss = std::max(gameRss, g.maxRssKiB);
    emptyRss = std::max(emptyRss, e.maxRssKiB);
  }
  state.counters["frames"] = frames;
  state.counters["game_ms"] = median(game);
  state.counters["empty_sdl_ms"] = median(empty);
  state.counters["ratio"] = median(empty) > 0 ? median(game) / median(empty) : 0;
  state.counters["game_max_rss_MiB"] = gameRss / 1024.0;
  state.counters["empty_max_rss_MiB"] = emptyRss / 1024.0;
  fs::remove_all(dir);
}
BENCHMARK(BM_TitleFrameAgainstEmptyProgram)
    ->ArgName("later_start")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(15)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
