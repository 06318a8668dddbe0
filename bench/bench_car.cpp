// One frame of the player's car while the player steers: a touch-move step and the car's frame
// routine (road, shakes, tilt, parallax, skid marks, bounce, steering sound, jumps, looks), on the
// generated art. Also counts the heap allocations a frame makes, which should be none.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "engine/display/Stage.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/Hero.h"
#include "objects/PlayerCar/Car1.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "screens/InGame/InGame.h"

namespace {

using fw::Assets;

void BM_CarStepSteering(benchmark::State& state) {
  engine::Log::setQuiet(true);
  const auto dir = std::filesystem::temp_directory_path() / ("fw_bench_car_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::AppConfig::instance().setDataDir(dir.string());
  engine::Clock::instance().setVirtual(true);
  Assets::stageWidth = 320;
  Assets::stageHeight = 480;
  Assets::stageWCenter = 160;
  Assets::stageRightMax = 50;
  fw::SubWeaponMgr::init();
  fw::DriverStatMgr::init();
  fw::LevelMgr::init();
  fw::CarMgr::init();
  for (int32_t id = 100; id <= 114; ++id) {
    fw::StageMgr::dic_itemInfo[id].itemID = id;
    fw::StageMgr::dic_itemInfo[id].idx = id - 100;
  }
  fw::LevelMgr::g_isAutoPlay = false;
  fw::LevelMgr::m_tutorialClearState = 1;
  fw::LevelMgr::g_stageGroundType = static_cast<int32_t>(state.range(0));
  Assets::inGame = fw::InGame::create();
  Assets::layerFrontGround = std::make_shared<engine::Sprite>();
  auto stage = std::make_shared<engine::Stage>();
  auto hero = std::make_shared<fw::Hero>();
  stage->addChild(hero);
  hero->initCharInfo();
  for (int i = 0; i < 10 && !hero->_textloadComplete; ++i) engine::FrameHooks::runAll(1000.0 / 60.0);
  if (!hero->_textloadComplete) {
    state.SkipWithError("the car did not load");
    return;
  }

  // The finger sweeps left and right across the road, 6 px a frame, with a jump now and then.
  int frame = 0;
  double dx = 6;
  long steps = 0;
  const long before = benchsupport::allocations();
  for (auto _ : state) {
    if (hero->x() > 240) dx = -6;
    if (hero->x() < 80) dx = 6;
    Assets::inGame->touchState = true;
    hero->updateMoveArea(dx);
    hero->onCurveEffect(dx > 0 ? 1 : 2, dx > 0);
    if (++frame % 40 == 0) hero->onJump(false);
    if (frame % 25 == 0) hero->onMiniJump(1);
    hero->move(dx);
    engine::Clock::instance().advance(1000.0 / 60.0);
    ++steps;
  }
  state.counters["allocs/step"] =
      static_cast<double>(benchsupport::allocations() - before) / static_cast<double>(steps == 0 ? 1 : steps);
  Assets::inGame.reset();
  Assets::layerFrontGround.reset();
}
// 0 normal road, 1 stone road, 2 ice.
BENCHMARK(BM_CarStepSteering)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
