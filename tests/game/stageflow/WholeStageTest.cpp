// A whole bank stage on a started game with the shipped tables, from a prepared profile (a car at
// the top level, so the run keeps its gun): the finger steers the car under the nearest enemy, the
// waves and their tunnels pass, the boss wave ends in the clear summary and the run is handed over
// once. Screenshots of each phase go to FW_E2E_SHOTS when it is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Assets.h"
#include "CarMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/platform/App.h"
#include "engine/util/Log.h"
#include "game/ingame/PlayScreenFixture.h"
#include "objects/Monster/EnemyCoin.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/InGame/RunHarness.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::LevelMgr;
using fw::StageMgr;

class WholeStageTest : public PlayScreenTest {
 protected:
  std::filesystem::path shots() {
    const char* dir = std::getenv("FW_E2E_SHOTS");
    std::filesystem::path p = dir ? dir : (std::filesystem::temp_directory_path() / "fw_whole_stage");
    std::filesystem::create_directories(p);
    return p;
  }
  // One frame with the finger nudging the car under the enemy car nearest to it.
  void steerFrame(float& fingerX) {
    double target = 160;
    double best = 1e9;
    const auto& hero = *Assets::inGame->getHero();
    for (const auto& mon : Assets::MonMgr->vecMonsters) {
      const double x = mon->x() + mon->getCurBonnetX();
      if (std::abs(x - hero.x()) < best) best = std::abs(x - hero.x()), target = x;
    }
    const double d = target - (hero.x() + hero.getAimPoint());
    fingerX += static_cast<float>(d > 3 ? 3 : d < -3 ? -3 : d);
    finger(engine::TouchPhase::Moved, fingerX, 400);
    steps(1);
  }
};

TEST_F(WholeStageTest, AStageFromFirstWaveToTheClearSummary) {
  built();
  // The prepared profile: every car at the top level (no level-up hands the car the missile gun).
  for (const auto& car : fw::CarMgr::vecCars)
    if (car) car->curCarLevel = 81;
  fw::LocalSaveMgr::saveAllData();
  ASSERT_TRUE(fw::RunHarness::startRun(0));
  fw::InGame& screen = *Assets::inGame;
  ASSERT_TRUE(stepUntil([&] { return !screen.getPause() && screen.getHero()->_textloadComplete; }, 120));
  ASSERT_EQ(fw::CarMgr::curSelectCar->curCarLevel, 81);

  const auto dir = shots();
  auto shot = [&](const std::string& name) { EXPECT_TRUE(app_->screenshot((dir / (name + ".png")).string())) << name; };
  float fingerX = 160;
  finger(engine::TouchPhase::Began, fingerX, 400);
  bool firstWave = false, tunnel = false, boss = false, summary = false;
  int tunnels = 0;
  bool inTunnel = false;
  for (int frame = 0; frame < 60 * 60 * 12 && !screen.runHandedOver(); ++frame) {
    steerFrame(fingerX);
    if (!firstWave && Assets::MonMgr->getMonsterVecLen() >= 2 && frame > 120) firstWave = true, shot("1-first-wave");
    if (LevelMgr::m_turnelInAllBlack && !inTunnel) {
      inTunnel = true;
      ++tunnels;
    }
    if (!LevelMgr::m_turnelIn) inTunnel = false;
    if (!tunnel && LevelMgr::m_turnelInAllBlack && screen.getTurnelCoin()->m_CurScreenCoinCnt >= 3)
      tunnel = true, shot("2-tunnel-coin-train");
    if (!boss && StageMgr::isBossStage && !LevelMgr::m_turnelIn && Assets::MonMgr->getMonsterVecLen() > 0 &&
        frame % 30 == 0)
      boss = true, shot("3-boss-wave");
    if (!summary && LevelMgr::g_isStageClear && screen.vec_textClearInfo[3]->visible())
      summary = true, shot("4-clear-summary");
    if (frame % 20 == 0) {  // lift and touch again now and then, as a player does
      finger(engine::TouchPhase::Ended, fingerX, 400);
      finger(engine::TouchPhase::Began, fingerX, 400);
    }
  }
  shot("5-handed-over");
  EXPECT_TRUE(firstWave);
  EXPECT_TRUE(tunnel);
  EXPECT_TRUE(boss);
  EXPECT_TRUE(summary);
  EXPECT_EQ(tunnels, 10);  // nine between the waves and the clear's own
  EXPECT_TRUE(screen.runHandedOver());
  EXPECT_EQ(engine::Log::countContaining("run handed over:, stage clear"), 1U);
  for (int w = 0; w < 9; ++w) EXPECT_EQ(engine::Log::countContaining("wave cleared:, " + std::to_string(w)), 1U) << w;
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0U);
}

}  // namespace
}  // namespace fwtest
