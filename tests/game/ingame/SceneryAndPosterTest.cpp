// The roadside scenery (kinds by wave, sides, parallax, the road's width, stopping with the road) and
// the wanted poster's count-up (the stored total at once, at most 20 stars, the total saved).
#include <gtest/gtest.h>

#include "LocalSaveMgr.h"
#include "PlayScreenFixture.h"
#include "StageMgr.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "screens/InGame/ClearWantedWindow.h"
#include "screens/InGame/buildingExtra.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::buildingExtra;
using fw::LevelMgr;

// The road of a wave (at the run's start and at each tunnel exit) puts that wave's kinds beside it.
TEST_F(PlayScreenTest, TheRoadOfAWavePutsItsKindsOnEachSide) {
  fw::InGame& screen = running();
  struct Row {
    int32_t wave, left, right;
  };
  const Row rows[] = {{0, 0, 0},  {2, 0, 0},  {3, 0, 1},    {6, 0, 1},    {7, 1, 0},  {14, 1, 0},
                      {15, 0, 2}, {24, 0, 2}, {25, 2, 0},   {34, 2, 0},   {35, 0, 3}, {44, 0, 3},
                      {45, 3, 0}, {49, 3, 0}, {50, -1, -1}, {160, -1, -1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.wave);
    fw::StageMgr::g_CurMonCreateLevel = r.wave;
    screen.checkBgChangeFromStage(true);
    EXPECT_EQ(screen.buildingScreen->kindOf(false), r.left);
    EXPECT_EQ(screen.buildingScreen->kindOf(true), r.right);
  }
}

TEST_F(PlayScreenTest, SceneryShowsOneClipASideMovesWithTheRoadAndStopsWithIt) {
  fw::InGame& screen = running();
  buildingExtra& s = *screen.buildingScreen;
  Assets::stageLeftMax = -50;
  Assets::stageRightMax = 50;
  s.create(2, false);
  s.create(1, true);
  const auto trees = s.clipOf(2, false);
  ASSERT_TRUE(trees);
  EXPECT_TRUE(trees->visible());
  EXPECT_TRUE(trees->isPlaying());
  EXPECT_FALSE(s.clipOf(0, false)->visible());
  for (int32_t k : {0, 2, 3}) EXPECT_FALSE(s.clipOf(k, true)->visible()) << "kind 1 shows nothing";
  EXPECT_FLOAT_EQ(trees->x(), static_cast<float>(-20 - 50 / 1.6));
  s.update(12);
  EXPECT_FLOAT_EQ(trees->x(), static_cast<float>(-20 - 50 / 1.6 - 12));

  // A wider road at the next tunnel exit moves both sides outward.
  Assets::stageLeftMax = -80;
  Assets::stageRightMax = 80;
  s.create(0, true);
  s.update(0);
  EXPECT_FLOAT_EQ(s.clipOf(0, true)->x(), static_cast<float>(Assets::stageWidth + 20 + 80 / 1.6));
  EXPECT_FLOAT_EQ(trees->x(), static_cast<float>(-20 - 80 / 1.6));

  // The tunnel hides the current kinds only.
  s.setVisible(false);
  EXPECT_FALSE(trees->visible());
  EXPECT_FALSE(s.clipOf(0, true)->visible());
  s.setVisible(true);

  // The death scene lowers the road to 0: the clips stop and stay stopped.
  LevelMgr::g_isDie = true;
  screen.setRoadFPS(0);
  s.update(0);
  EXPECT_FALSE(trees->isPlaying());
  LevelMgr::g_isDie = false;
}

TEST_F(PlayScreenTest, WantedPosterShowsTheStoredTotalAtOnceAndCountsAHaulUpWithAtMostTwentyStars) {
  running();
  LevelMgr::g_allSumStageClearMoneyLocal = 23456;
  auto poster = std::make_shared<fw::ClearWantedWindow>();
  Assets::mStarling->addChild(poster);
  EXPECT_EQ(fw::ClearWantedWindow::g_pClearWantedWin, poster.get());
  steps(1);
  EXPECT_EQ(poster->text_money->text(), "23456");
  EXPECT_EQ(poster->shownStars(), 2);

  poster->start(300000);
  ASSERT_TRUE(stepUntil([&] { return poster->counter() == 0; }, 600));
  EXPECT_EQ(poster->text_money->text(), "323456");
  EXPECT_EQ(poster->shownStars(), 20) << "all 20 and no more";
  EXPECT_EQ(LevelMgr::g_allSumStageClearMoneyLocal, 323456);
  LevelMgr::g_allSumStageClearMoneyLocal = 0;
  fw::LocalSaveMgr::loadAllData();
  EXPECT_EQ(LevelMgr::g_allSumStageClearMoneyLocal, 323456) << "saved in the wanted-info store";
  poster->destroy();
  EXPECT_FALSE(fw::ClearWantedWindow::g_pClearWantedWin);
}

}  // namespace
}  // namespace fwtest
