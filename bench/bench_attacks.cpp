// One frame of a live run under attack, the stress case of the run's pools: twelve live bosses on an
// even stage at level 12 (grenade volleys of five, 760 ms apart, from every one), the five player
// missiles and the four helicopter missiles kept in the air, the player car's shields taking every
// hit. Arg 0 times the simulated frame alone (input, frame hooks, enter-frame, clocks); arg 1 adds
// the drawing of the whole stage into the offscreen backend. The coin pool is not part of it. Also
// counts the heap allocations a frame makes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LiveRun.h"
#include "Main.h"
#include "StageMgr.h"
#include "engine/display/Stage.h"
#include "engine/platform/App.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "objects/EnemyGranade.h"
#include "objects/Hero.h"
#include "objects/HeroMissile.h"
#include "objects/Missile.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "screens/InGame/InGame.h"
#include "screens/InGame/RunHarness.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// The replacements pair malloc with free; GCC cannot see that through the replaced operators.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

namespace fs = std::filesystem;
using fw::Assets;

void BM_RunFrameUnderAttack(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  benchsupport::LiveRun run(state, "fw_bench_attacks");
  if (!run.live()) return;
  engine::App& app = run.app();
  const auto& screen = Assets::inGame;
  // Twelve bosses of two kinds, on the road and throwing.
  fw::StageMgr::g_arrStageLevel[0] = 12;
  fw::StageMgr::isBossStage = true;
  fw::RunHarness::command("wave 102 104 102 104 102 104 102 104 102 104 102 104");
  for (int i = 0; i < 300 && Assets::MonMgr->getMonsterVecLen() < fw::MonsterMgr::MAX_SCREEN_MON_CNT; ++i) app.step();
  const auto& mgr = Assets::MonMgr;
  if (mgr->getMonsterVecLen() != fw::MonsterMgr::MAX_SCREEN_MON_CNT) {
    state.SkipWithError("fewer than 12 bosses");
    return;
  }
  // They take the player's fire but never die.
  for (int i = 0; i < mgr->getMonsterVecLen(); ++i) mgr->getMonster(i)->setHP(1 << 30);
  auto keepUp = [&] {
    fw::CarMgr::g_protectCnt = 1 << 30;
    for (int i = 0; i < fw::InGame::MAX_HERO_MISSILE_CNT; ++i) screen->createHeroMissile(i % 2 == 0);
    for (const auto& m : screen->helicopterMissile) m->create(160, 90);
  };
  // Let the volleys and missiles get going before timing.
  for (int i = 0; i < 600; ++i) {
    keepUp();
    app.step();
  }
  engine::Renderer renderer;
  engine::OffscreenBackend offscreen(320, 568);
  long frames = 0, grenadesInAir = 0, missilesInAir = 0;
  const long before = g_allocations.load();
  for (auto _ : state) {
    keepUp();
    app.step();
    if (draw) renderer.renderStage(app.stage(), offscreen);
    ++frames;
    for (int i = 0; i < fw::MonsterMgr::MAX_SCREEN_MON_CNT; ++i)
      grenadesInAir += mgr->getGranadeBombMv(i)->m_CurGranadeCnt;
    for (const auto& m : screen->helicopterMissile) missilesInAir += m->flying() ? 1 : 0;
    for (const auto& m : screen->heroMissile) missilesInAir += m->getCreateState() ? 1 : 0;
  }
  const double n = static_cast<double>(frames == 0 ? 1 : frames);
  state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - before) / n;
  state.counters["grenades"] = static_cast<double>(grenadesInAir) / n;
  state.counters["missiles"] = static_cast<double>(missilesInAir) / n;
  state.counters["cars"] = mgr->getMonsterVecLen();
  state.counters["live"] = screen->getPause() || Assets::getPauseState() ? 0 : 1;
  fw::StageMgr::isBossStage = false;
}
BENCHMARK(BM_RunFrameUnderAttack)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
