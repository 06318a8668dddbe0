// The run frame under load: a headless game on stage 0 kept at the limits of its pools every frame
// (the enemy coin pool full, 12 enemy cars on the road, the five player missiles in flight), the
// finger sweeping the car; once simulated only, once with the frame drawn offscreen as well.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Assets.h"
#include "LevelMgr.h"
#include "Main.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "engine/util/Log.h"
#include "objects/Hero.h"
#include "objects/Monster/EnemyCoin.h"
#include "objects/Monster/MonsterMgr.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/RunHarness.h"

namespace {

namespace fs = std::filesystem;
using fw::Assets;

struct StressRun {
  fs::path dir;
  std::unique_ptr<engine::App> app;
  std::unique_ptr<fw::Main> entry;

  bool start() {
    engine::Log::setQuiet(true);
    dir = fs::temp_directory_path() / ("fw_bench_stress_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::App::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    o.date = "2026-05-04T18:00";
    o.locale = "en-US";
    o.seed = 5;
    app = std::make_unique<engine::App>(o);
    app->start();
    entry = std::make_unique<fw::Main>(app->stage());
    for (int i = 0; i < 900 && !(Assets::inGame && Assets::inGame->_loadingComplate); ++i) app->step();
    if (!Assets::inGame || !fw::RunHarness::startRun(0)) return false;
    for (int i = 0; i < 120 && (Assets::inGame->getPause() || !Assets::inGame->getHero()->_textloadComplete); ++i)
      app->step();
    if (Assets::inGame->getPause()) return false;
    // The waves stay on the road: no wave end, no tunnel while the load is measured.
    fw::StageMgr::g_stage1createEnd = true;
    fw::LevelMgr::m_tutoNoSpawnMonState = true;
    app->stage().touch(0, engine::TouchPhase::Began, 160, 300);
    return true;
  }
  ~StressRun() {
    entry.reset();
    app.reset();
    if (!dir.empty()) fs::remove_all(dir);
  }

  // Tops every pool up before the frame: cars of the stage's types, coins, missiles.
  void load() {
    auto& mgr = *Assets::MonMgr;
    static constexpr int32_t kTypes[] = {1, 2, 6, 102};
    for (int32_t i = 0; mgr.getMonsterVecLen() < fw::MonsterMgr::MAX_SCREEN_MON_CNT && i < 40; ++i)
      mgr.createMonster(kTypes[i % 4], i);
    auto& coins = *mgr.getCoinMv();
    const int32_t missing = coins.MAX_COIN_CNT - fw::EnemyCoin::MAX_BIGCOIN_CNT - coins.m_CurScreenCoinCnt;
    if (missing > 0) coins.createCoin(missing, 160, 200);
    for (int i = 0; i < fw::InGame::MAX_HERO_MISSILE_CNT; ++i) Assets::inGame->createHeroMissile(i % 2 == 0);
  }
};

void runLoaded(benchmark::State& state, bool draw) {
  StressRun run;
  if (!run.start()) {
    state.SkipWithError("the run never went live");
    return;
  }
  engine::OffscreenBackend out(320, 568);
  engine::Renderer renderer;
  // Warm up until the pools are full.
  float x = 160, dx = 6;
  for (int i = 0; i < 120; ++i) {
    run.load();
    run.app->step();
  }
  int64_t coins = 0, cars = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.load();
    x += dx;
    if (x < 70 || x > 250) dx = -dx;
    run.app->stage().touch(0, engine::TouchPhase::Moved, x, 300);
    state.ResumeTiming();
    run.app->step();
    if (draw) renderer.renderStage(run.app->stage(), out);
    coins += Assets::MonMgr->getCoinMv()->m_CurScreenCoinCnt;
    cars += Assets::MonMgr->getMonsterVecLen();
  }
  // The load must have held, or the figure measured an idle road.
  state.counters["coins_on_screen"] = static_cast<double>(coins) / static_cast<double>(state.iterations());
  state.counters["cars_on_road"] = static_cast<double>(cars) / static_cast<double>(state.iterations());
  state.counters["live"] = Assets::inGame->getPause() ? 0 : 1;
  // What the clocks carry each frame: the default one holds the pooled enemy cars' clips.
  state.counters["clk_default"] = engine::Juggler::defaultJuggler()->numObjects();
  state.counters["clk_item"] = Assets::itemJuggler->numObjects();
}

void BM_StressFrameSimulated(benchmark::State& state) { runLoaded(state, false); }
void BM_StressFrameDrawn(benchmark::State& state) { runLoaded(state, true); }

BENCHMARK(BM_StressFrameSimulated)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StressFrameDrawn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
