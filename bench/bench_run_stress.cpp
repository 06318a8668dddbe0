// The run frame under its heaviest load, the limits of every pool of the run at once: twelve live
// bosses on an even stage at level 12 (grenade volleys of five, 760 ms apart, from every one), the
// enemy coin pool full, the five player missiles and the four helicopter missiles kept in the air,
// the player car's shields taking every hit and the finger sweeping the car. Arg 0 times the
// simulated frame alone (input, frame hooks, enter-frame, clocks); arg 1 adds the drawing of the
// whole stage into the offscreen backend. Also counts the heap allocations a frame makes (the
// run must make none) and what the clocks carry. BM_StressFrameDrawing times the drawing alone,
// for scripts/count-drawing, which also counts its instructions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "AllocationCounter.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LiveRun.h"
#include "PixelHash.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "objects/EnemyGranade.h"
#include "objects/HeroMissile.h"
#include "objects/Missile.h"
#include "objects/Monster/EnemyCoin.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/RunHarness.h"

namespace {

using fw::Assets;

// The run under its heaviest load, its volleys, coins and missiles going: step() plays a frame.
class StressRun {
 public:
  explicit StressRun(benchmark::State& state) : run_(state, "fw_bench_stress") {
    if (!run_.live()) return;
    engine::App& app = run_.app();
    const auto& mgr = Assets::MonMgr;
    // Twelve bosses of two kinds, on the road and throwing; no wave end, no tunnel meanwhile.
    fw::StageMgr::g_arrStageLevel[0] = 12;
    fw::StageMgr::isBossStage = true;
    fw::RunHarness::command("wave 102 104 102 104 102 104 102 104 102 104 102 104");
    for (int i = 0; i < 300 && mgr->getMonsterVecLen() < fw::MonsterMgr::MAX_SCREEN_MON_CNT; ++i) app.step();
    if (mgr->getMonsterVecLen() != fw::MonsterMgr::MAX_SCREEN_MON_CNT) {
      state.SkipWithError("fewer than 12 bosses");
      return;
    }
    fw::StageMgr::g_stage1createEnd = true;
    fw::LevelMgr::m_tutoNoSpawnMonState = true;
    // They take the player's fire but never die.
    for (int i = 0; i < mgr->getMonsterVecLen(); ++i) mgr->getMonster(i)->setHP(1 << 30);
    app.stage().touch(0, engine::TouchPhase::Began, 160, 300);
    // Let the volleys, coins and missiles get going before timing.
    for (int i = 0; i < 600; ++i) {
      keepUp();
      step();
    }
    ready_ = true;
  }
  ~StressRun() { fw::StageMgr::isBossStage = false; }
  StressRun(const StressRun&) = delete;
  StressRun& operator=(const StressRun&) = delete;

  bool ready() const { return ready_; }
  engine::App& app() { return run_.app(); }
  // Tops the pools up before a frame: shields, missiles, the coins the car took or the road lost.
  void keepUp() {
    const auto& screen = Assets::inGame;
    const auto& mgr = Assets::MonMgr;
    fw::CarMgr::g_protectCnt = 1 << 30;
    for (int i = 0; i < fw::InGame::MAX_HERO_MISSILE_CNT; ++i) screen->createHeroMissile(i % 2 == 0);
    for (const auto& m : screen->helicopterMissile) m->create(160, 90);
    auto& coins = *mgr->getCoinMv();
    const int32_t missing = coins.MAX_COIN_CNT - fw::EnemyCoin::MAX_BIGCOIN_CNT - coins.m_CurScreenCoinCnt;
    if (missing > 0) coins.createCoin(missing, 160, 200);
  }
  // The finger sweeps the car across the road, then the frame plays.
  void step() {
    x_ += dx_;
    if (x_ < 70 || x_ > 250) dx_ = -dx_;
    run_.app().stage().touch(0, engine::TouchPhase::Moved, x_, 300);
    run_.app().step();
  }

 private:
  benchsupport::LiveRun run_;
  float x_ = 160, dx_ = 6;
  bool ready_ = false;
};

void BM_StressFrame(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  StressRun run(state);
  if (!run.ready()) return;
  engine::App& app = run.app();
  const auto& screen = Assets::inGame;
  const auto& mgr = Assets::MonMgr;
  engine::Renderer renderer;
  engine::OffscreenBackend offscreen(320, 568);
  long frames = 0, allocations = 0, grenadesInAir = 0, missilesInAir = 0, coinsOnRoad = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.keepUp();
    state.ResumeTiming();
    const long before = benchsupport::allocations();
    run.step();
    if (draw) renderer.renderStage(app.stage(), offscreen);
    allocations += benchsupport::allocations() - before;
    ++frames;
    for (int i = 0; i < fw::MonsterMgr::MAX_SCREEN_MON_CNT; ++i)
      grenadesInAir += mgr->getGranadeBombMv(i)->m_CurGranadeCnt;
    for (const auto& m : screen->helicopterMissile) missilesInAir += m->flying() ? 1 : 0;
    for (const auto& m : screen->heroMissile) missilesInAir += m->getCreateState() ? 1 : 0;
    coinsOnRoad += mgr->getCoinMv()->m_CurScreenCoinCnt;
  }
  // The load must have held, or the figure measured an idle road.
  const double n = static_cast<double>(frames == 0 ? 1 : frames);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
  state.counters["grenades"] = static_cast<double>(grenadesInAir) / n;
  state.counters["missiles"] = static_cast<double>(missilesInAir) / n;
  state.counters["coins"] = static_cast<double>(coinsOnRoad) / n;
  state.counters["cars"] = mgr->getMonsterVecLen();
  // The bands the drawn frame took (its work decides how many).
  if (draw) state.counters["bands"] = offscreen.lastBands();
  state.counters["live"] = screen->getPause() || Assets::getPauseState() ? 0 : 1;
  // What the clocks carry each frame: the default one holds the pooled enemy cars' clips.
  state.counters["clk_default"] = engine::Juggler::defaultJuggler()->numObjects();
  state.counters["clk_item"] = Assets::itemJuggler->numObjects();
}
BENCHMARK(BM_StressFrame)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Out of line and named, so that callgrind counts from its entry to its return
// (--toggle-collect) and nothing of the frame's play.
__attribute__((noinline)) void drawCounted(engine::Renderer& renderer, engine::Stage& stage,
                                           engine::OffscreenBackend& out) {
  renderer.renderStage(stage, out);
}

// The stress frame's drawing alone, the display list's walk included, on one thread (the same
// work on any machine), over the same frames each run: scripts/count-drawing counts its
// instructions under callgrind. The label is a hash of the last frame's pixels.
constexpr int kCountedFrames = 20;
void BM_StressFrameDrawing(benchmark::State& state) {
  StressRun run(state);
  if (!run.ready()) return;
  engine::Renderer renderer;
  engine::OffscreenBackend offscreen(320, 568, 1);
  renderer.renderStage(run.app().stage(), offscreen);
  for (auto _ : state) {
    state.PauseTiming();
    run.keepUp();
    run.step();
    state.ResumeTiming();
    drawCounted(renderer, run.app().stage(), offscreen);
  }
  char label[32];
  std::snprintf(label, sizeof label, "pixels %016llx",
                static_cast<unsigned long long>(benchsupport::pixelHash(offscreen.pixels())));
  state.SetLabel(label);
  state.counters["frames"] = kCountedFrames;
}
BENCHMARK(BM_StressFrameDrawing)->Iterations(kCountedFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
