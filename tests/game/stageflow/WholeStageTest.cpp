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
#include "engine/display/Button.h"
#include "engine/platform/App.h"
#include "engine/util/Log.h"
#include "game/ingame/PlayScreenFixture.h"
#include "objects/GunMgr.h"
#include "objects/Monster/EnemyCoin.h"
#include "objects/Monster/Monster.h"
#include "objects/Monster/MonsterMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/InGame/InGameContinuePlayWindow.h"
#include "screens/InGame/RunHarness.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::LevelMgr;
using fw::StageMgr;

// What a played stage went through.
struct Played {
  bool firstWave = false, tunnel = false, boss = false, summary = false;
  int tunnels = 0;
  // The car's level-ups, the gun it had after the first and the waves cleared after it.
  int levelUps = 0, gunAfterLevelUp = -1, wavesAfterLevelUp = 0;
  // Continue offers taken (the player pays with diamonds and drives on).
  int continues = 0;
};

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
  // The profile saved, stage 0 started and its car ready.
  bool startStage() {
    fw::LocalSaveMgr::saveAllData();
    if (!fw::RunHarness::startRun(0)) return false;
    fw::InGame& screen = *Assets::inGame;
    return stepUntil([&] { return !screen.getPause() && screen.getHero()->_textloadComplete; }, 120);
  }
  // Steers through the stage until the run is handed over, with screenshots named prefix + phase.
  Played play(const std::string& prefix);
};

Played WholeStageTest::play(const std::string& prefix) {
  Played p;
  fw::InGame& screen = *Assets::inGame;
  const auto dir = shots();
  auto shot = [&](const std::string& name) {
    EXPECT_TRUE(app_->screenshot((dir / (prefix + name + ".png")).string())) << name;
  };
  float fingerX = 160;
  finger(engine::TouchPhase::Began, fingerX, 400);
  bool inTunnel = false;
  int32_t level = fw::CarMgr::curSelectCar->curCarLevel;
  size_t wavesAtLevelUp = 0;
  for (int frame = 0; frame < 60 * 60 * 12 && !screen.runHandedOver(); ++frame) {
    steerFrame(fingerX);
    if (!p.firstWave && Assets::MonMgr->getMonsterVecLen() >= 2 && frame > 120)
      p.firstWave = true, shot("1-first-wave");
    if (LevelMgr::m_turnelInAllBlack && !inTunnel) {
      inTunnel = true;
      ++p.tunnels;
    }
    if (!LevelMgr::m_turnelIn) inTunnel = false;
    if (!p.tunnel && LevelMgr::m_turnelInAllBlack && screen.getTurnelCoin()->m_CurScreenCoinCnt >= 3)
      p.tunnel = true, shot("2-tunnel-coin-train");
    if (!p.boss && StageMgr::isBossStage && !LevelMgr::m_turnelIn && Assets::MonMgr->getMonsterVecLen() > 0 &&
        frame % 30 == 0)
      p.boss = true, shot("3-boss-wave");
    if (!p.summary && LevelMgr::g_isStageClear && screen.vec_textClearInfo[3]->visible())
      p.summary = true, shot("4-clear-summary");
    if (fw::CarMgr::curSelectCar->curCarLevel > level) {
      level = fw::CarMgr::curSelectCar->curCarLevel;
      if (++p.levelUps == 1) {
        p.gunAfterLevelUp = LevelMgr::g_curGunNumber;
        wavesAtLevelUp = engine::Log::countContaining("wave cleared:");
        shot("level-up");
      }
    }
    if (auto* offer = fw::InGameContinuePlayWindow::g_InGameContinuePlayWindow; offer && offer->bt_continue) {
      ++p.continues;
      shot("continue-offer");
      offer->bt_continue->dispatchEventWith(engine::Event::TRIGGERED);
    }
    if (frame % 20 == 0) {  // lift and touch again now and then, as a player does
      finger(engine::TouchPhase::Ended, fingerX, 400);
      finger(engine::TouchPhase::Began, fingerX, 400);
    }
  }
  if (p.levelUps > 0)
    p.wavesAfterLevelUp = static_cast<int>(engine::Log::countContaining("wave cleared:") - wavesAtLevelUp);
  shot("5-handed-over");
  return p;
}

TEST_F(WholeStageTest, AStageFromFirstWaveToTheClearSummary) {
  built();
  // The prepared profile: every car at the top level (no level-up hands the car the missile gun).
  for (const auto& car : fw::CarMgr::vecCars)
    if (car) car->curCarLevel = 81;
  ASSERT_TRUE(startStage());
  fw::InGame& screen = *Assets::inGame;
  ASSERT_EQ(fw::CarMgr::curSelectCar->curCarLevel, 81);

  const Played p = play("");
  EXPECT_TRUE(p.firstWave);
  EXPECT_TRUE(p.tunnel);
  EXPECT_TRUE(p.boss);
  EXPECT_TRUE(p.summary);
  EXPECT_EQ(p.tunnels, 10);  // nine between the waves and the clear's own
  EXPECT_TRUE(screen.runHandedOver());
  EXPECT_EQ(engine::Log::countContaining("run handed over:, stage clear"), 1U);
  for (int w = 0; w < 9; ++w) EXPECT_EQ(engine::Log::countContaining("wave cleared:, " + std::to_string(w)), 1U) << w;
  EXPECT_EQ(engine::Log::countContaining("missing texture"), 0U);
}

// A new profile's car levels up during the stage and gets the missile gun: it keeps firing, the
// waves after the level-up still end and the stage is cleared. The player pays to continue when the
// car's HP runs out.
TEST_F(WholeStageTest, ALevelUpsMissileGunKeepsTheWavesEnding) {
  built();
  LevelMgr::g_Diamond = 20;
  ASSERT_TRUE(startStage());
  fw::InGame& screen = *Assets::inGame;
  ASSERT_LT(fw::CarMgr::curSelectCar->curCarLevel, 81);

  const Played p = play("levels-");
  ASSERT_GE(p.levelUps, 1) << "the stage's kills level the car up";
  EXPECT_EQ(p.gunAfterLevelUp, fw::GunMgr::E_GUN_MISSILE);
  EXPECT_GE(p.wavesAfterLevelUp, 1);
  EXPECT_TRUE(p.summary);
  EXPECT_TRUE(screen.runHandedOver());
  EXPECT_EQ(engine::Log::countContaining("run handed over:, stage clear"), 1U);
  for (int w = 0; w < 9; ++w) EXPECT_EQ(engine::Log::countContaining("wave cleared:, " + std::to_string(w)), 1U) << w;
}

}  // namespace
}  // namespace fwtest
