// One frame of the enemy side with 12 live cars under fire: every car's frame step (wander, clamp,
// lean, bounce, numbers), the aim pass and one bullet hit per frame, on the generated art. Arg 0 keeps
// the cars alive; arg 1 lets them die (explosions, chain splashes, kill coins) and respawns each.
// Also counts the heap allocations a frame makes.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/GunMgr.h"
#include "objects/Hero.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/InGame/InGame.h"

namespace {

using fw::Assets;

void BM_EnemyFrameUnderFire(benchmark::State& state) {
  const bool kills = state.range(0) != 0;
  engine::Log::setQuiet(true);
  const auto dir = std::filesystem::temp_directory_path() / ("fw_bench_enemies_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::AppConfig::instance().setDataDir(dir.string());
  // From here the clock moves only by the advance calls, so game time per frame is the same
  // however fast the machine runs.
  engine::Clock::instance().setVirtual(true);
  engine::Clock::instance().advance(10000);
  Assets::stageWidth = 320;
  Assets::stageHeight = 480;
  Assets::stageRightMax = 50;
  Assets::HeroX = 160;
  fw::SubWeaponMgr::init();
  fw::DriverStatMgr::init();
  fw::LevelMgr::init();
  fw::CarMgr::init();
  fw::LevelMgr::m_tutorialClearState = 1;
  fw::StageMgr::g_arrStageLevel[0] = 3;
  Assets::inGame = fw::InGame::create();
  Assets::layerFrontGround = std::make_shared<engine::Sprite>();
  Assets::layerBackGround = std::make_shared<engine::Sprite>();
  Assets::vecCreateMonType.clear();
  const std::vector<int32_t> types = {2, 4, 3, 7, 102, 109};
  Assets::mAssetMonMgr->enqueuePack(fw::AssetResource::enemy01);
  Assets::mAssetMonMgr->enqueuePack(fw::AssetResource::BossCommon);
  for (int32_t t : types) Assets::prepareMonsterTexture(t);
  bool loaded = false;
  // The callback sets the flag once progress reaches 1. The loop below drives loading through the
  // frame hooks and gives up after 200 frames, so it cannot hang.
  Assets::mAssetMonMgr->loadQueue([&](double r) { loaded = r >= 1; });
  for (int i = 0; i < 200 && !loaded; ++i) engine::FrameHooks::runAll(1000.0 / 60.0);

  auto stage = std::make_shared<engine::Stage>();
  auto hero = std::make_shared<fw::Hero>();
  hero->setX(160);
  hero->setY(216);
  auto mgr = fw::MonsterMgr::create(hero, nullptr);
  stage->addChild(mgr);
  stage->addChild(hero);
  mgr->createTextureMonster(0);
  fw::LevelMgr::setGun(fw::GunMgr::E_GUN_NORMAL);
  // An empty handler takes the coin bursts, so a kill costs no more here than the call.
  mgr->createCoinBurst = [](int32_t, double, double, int32_t, bool, bool) {};

  // Twelve cars spread over the road, the first two in the aim.
  auto spawn = [&](int32_t i) {
    // The six types repeat: cars 0 and 6 are type 2, cars 5 and 11 type 109.
    const int32_t type = types[static_cast<size_t>(i) % types.size()];
    auto mon = mgr->createMonster(type);
    if (!mon) return;
    while (mon->getSpwaningState()) mon->update(0);
    // Cars 0 and 1 stand at the hero's aim point. The rest are 25 px apart, from 70 for car 2 to
    // 295 for car 11, inside the 320 px stage.
    mon->_nMoveStartingX = i < 2 ? hero->x() + hero->getAimPoint() : 20 + 25 * i;
    mon->_nMovingX = 0;
    mon->setY(hero->y());
    // About a billion hit points, so that cars under fire outlast the run and the count stays at
    // twelve.
    if (!kills) mon->setHP(1 << 30);
  };
  for (int32_t i = 0; i < fw::MonsterMgr::MAX_SCREEN_MON_CNT; ++i) spawn(i);
  // A spawn that returned null shows up here as a short count; timing fewer cars would make the
  // frame look cheaper.
  if (mgr->getMonsterVecLen() != fw::MonsterMgr::MAX_SCREEN_MON_CNT) {
    state.SkipWithError("fewer than 12 cars spawned");
    return;
  }

  long steps = 0;
  // Read after the setup, so loading and the first twelve spawns are not counted.
  const long before = benchsupport::allocations();
  for (auto _ : state) {
    // Set before each update, so that no frame depends on the flag surviving the one before.
    fw::LevelMgr::g_BulletFireState = true;
    mgr->MonsterUpdate(0);
    engine::Clock::instance().advance(1000.0 / 60.0);
    // The same sixtieth of a second as the clock's step above, but in seconds where the clock
    // takes milliseconds; change both together.
    engine::Juggler::defaultJuggler()->advanceTime(1.0 / 60.0);
    // Refills to twelve inside the timed loop, so respawning counts in both time and allocations.
    // With ten cars left, i is 10 and 11, which spawns cars 0 and 1: types 2 and 4, back at the
    // aim point. The mix therefore drifts towards these two types as others die.
    if (kills)
      for (int32_t i = mgr->getMonsterVecLen(); i < fw::MonsterMgr::MAX_SCREEN_MON_CNT; ++i) spawn(i % 2);
    ++steps;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(benchsupport::allocations() - before) / static_cast<double>(steps == 0 ? 1 : steps);
  // The Assets pointers are static and outlive this function, which runs again for the other
  // argument, so the cars and layers are let go here.
  mgr->delAllMonster(true);
  Assets::MonMgr.reset();
  Assets::inGame.reset();
  Assets::layerFrontGround.reset();
  Assets::layerBackGround.reset();
}
BENCHMARK(BM_EnemyFrameUnderFire)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
