// The run's HUD: lap seconds and hundredths, the wave and stage-level numbers, and the experience gauge
// that is cut, not squeezed.
#include <gtest/gtest.h>

#include "CarMgr.h"
#include "PlayScreenFixture.h"
#include "StageMgr.h"
#include "objects/PlayerCar/Car1.h"
#include "screens/UIScreen.h"

namespace fwtest {
namespace {

using fw::Assets;
using fw::LevelMgr;
using fw::StageMgr;

void redraw() { Assets::inScreenUI->update(0, 0, 0); }

TEST_F(PlayScreenTest, LapTimeShowsWholeSecondsAndHundredthsWithoutLeadingZeros) {
  struct Row {
    int lapMs;
    const char* seconds;
    const char* hundredths;
  };
  const Row rows[] = {{65430, "65", "43"}, {5070, "5", "7"}, {0, "0", "0"}, {5940000, "5940", "0"}, {999, "0", "99"}};
  running();
  fw::UIScreen& hud = *Assets::inScreenUI;
  ASSERT_TRUE(hud.visible());
  EXPECT_TRUE(hud.m_stageLapTimeText->visible());
  for (const Row& r : rows) {
    SCOPED_TRACE(r.lapMs);
    LevelMgr::g_stageLapTime = r.lapMs;
    redraw();
    EXPECT_EQ(hud.m_stageLapTimeText->text(), r.seconds);
    EXPECT_EQ(hud.m_stageLapTimeTextMill->text(), r.hundredths);
  }
  // While the tunnel is all black the lap texts keep their last numbers.
  LevelMgr::m_turnelInAllBlack = true;
  LevelMgr::g_stageLapTime = 12340;
  redraw();
  EXPECT_EQ(hud.m_stageLapTimeText->text(), "0");
  LevelMgr::m_turnelInAllBlack = false;
  // The endless stage shows no lap time at all.
  StageMgr::isInfiniteMode = true;
  redraw();
  EXPECT_FALSE(hud.m_stageLapTimeText->visible());
  EXPECT_FALSE(hud.m_stageLapTimeCommaMill->visible());
  StageMgr::isInfiniteMode = false;
}

TEST_F(PlayScreenTest, WaveNumberCountsWithinTheStageAndWithinTheEndlessRun) {
  struct Row {
    int counter;
    bool endless;
    const char* wave;
  };
  const Row rows[] = {{37, false, "8"}, {0, false, "1"}, {9, false, "10"}, {160, true, "1"}, {239, true, "80"}};
  running();
  fw::UIScreen& hud = *Assets::inScreenUI;
  StageMgr::g_CurStageIdx = 3;
  StageMgr::g_arrStageLevel[3] = 4;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.counter);
    StageMgr::isInfiniteMode = r.endless;
    StageMgr::g_CurMonCreateLevel = r.counter;
    redraw();
    EXPECT_EQ(hud.m_waveText->text(), r.wave);
    EXPECT_EQ(hud.m_stageLvText->text(), "5");
  }
  // The stage level is redrawn only with a new wave.
  StageMgr::g_arrStageLevel[3] = 6;
  redraw();
  EXPECT_EQ(hud.m_stageLvText->text(), "5");
  StageMgr::isInfiniteMode = false;
  StageMgr::g_arrStageLevel[3] = 0;

  // A hidden HUD draws nothing.
  hud.setVisible(false);
  StageMgr::g_CurMonCreateLevel = 5;
  redraw();
  EXPECT_EQ(hud.m_waveText->text(), "80");
}

TEST_F(PlayScreenTest, ExperienceGaugeShowsTheLeftPartOfItsPictureUncut) {
  running();
  fw::UIScreen& hud = *Assets::inScreenUI;
  auto& car = *fw::CarMgr::curSelectCar;
  const float fullWidth = hud.m_imgExpGauge->texture()->width();
  ASSERT_GT(fullWidth, 0);
  const auto savedTable = LevelMgr::arrlevelUpExp;
  LevelMgr::arrlevelUpExp[0] = 120;
  car.curCarLevel = 1;
  struct Row {
    int exp;
    float ratio;
    int needed;
  };
  const Row rows[] = {{30, 0.25F, 90}, {0, 0, 120}, {200, 1, 7}, {60, 0.5F, 60}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.exp);
    car.inLevelUpEXP = r.exp;
    car.nextCarLevelExp = r.needed;
    redraw();
    EXPECT_EQ(hud.m_nextNeedLvExp->text(), std::to_string(r.needed));
    EXPECT_FLOAT_EQ(hud.m_imgExpGauge->scaleX(), r.ratio);
    EXPECT_FLOAT_EQ(hud.m_imgExpGauge->width(), fullWidth * r.ratio);
    // The right corners map to the same share of the picture, so it is cut at the ratio.
    EXPECT_FLOAT_EQ(hud.m_imgExpGauge->texCoords(1).x, r.ratio);
    EXPECT_FLOAT_EQ(hud.m_imgExpGauge->texCoords(3).x, r.ratio);
    EXPECT_FLOAT_EQ(hud.m_imgExpGauge->texCoords(0).x, 0);
    EXPECT_FLOAT_EQ(hud.m_imgExpGaugeEnd->x(), 45 + fullWidth * r.ratio - 4);
  }
  EXPECT_EQ(hud.m_curLv->text(), "1");
  LevelMgr::arrlevelUpExp = savedTable;
}

}  // namespace
}  // namespace fwtest
