// The page under the finger: where an opening scrolls it, the drag, the glide after a release and the
// clamp at both edges; and the coin count-up of the current bank.
#include <gtest/gtest.h>

#include <cmath>

#include "MapFixture.h"
#include "engine/display/Touch.h"
#include "engine/sound/SoundChannel.h"
#include "screens/store/CashWindowScreen.h"

namespace fw::maptest {
namespace {

using engine::TouchPhase;

TEST_F(MapTest, OpeningScrollsTheCurrentBuildingToX210UnlessAnEdgeHoldsIt) {
  struct Case {
    int32_t current;
    float buildingX;
  };
  // Stages 0 and 16 would leave a gap at the left; stage 14 would bring the right edge in. With no
  // stage chosen (-1) the page opens on the first bank.
  const Case cases[] = {{0, 110}, {16, 100}, {3, 278}, {7, 565}, {9, 535}, {14, 860}, {-1, 110}};
  StageMgr::g_LastMonCreateLevel = 15;
  for (const auto& c : cases) {
    StageMgr::g_CurStageIdx = c.current;
    auto& page = openMap();
    const float right = MapScreen::PAGE_RIGHT_STOP - page.width();
    const float want = std::max(std::min(210 - c.buildingX, 0.f), right);
    EXPECT_FLOAT_EQ(page.x(), want) << "stage " << c.current;
    if (want < 0 && want > right) {
      EXPECT_FLOAT_EQ(page.x() + box(c.current).x(), 210) << "stage " << c.current;
    }
  }
  EXPECT_GT(map->m_mapScreenStage->width(), 860) << "the town reaches past the last bank";
}

// The current bank's bubble, its name plate and its numbers lie on the screen where the opening
// scrolls the page: the building at x 210, or the page held at one of its edges.
TEST_F(MapTest, TheCurrentBanksBubbleLiesOnTheScreenWhereTheOpeningScrollsThePage) {
  StageMgr::g_LastMonCreateLevel = 15;
  for (const int32_t current : {0, 3, 7, 9, 13, 14}) {
    StageMgr::g_CurStageIdx = current;
    openMap();
    auto& b = box(current);
    ASSERT_TRUE(shows(b.img_baseCoinLoadage.get())) << "stage " << current;
    for (const engine::DisplayObject* o : {static_cast<const engine::DisplayObject*>(b.img_baseCoinLoadage.get()),
                                           static_cast<const engine::DisplayObject*>(b.img_bankName.get()),
                                           static_cast<const engine::DisplayObject*>(b.text_coinLoadage.get())}) {
      const engine::Rect r = o->getBounds(nullptr);
      EXPECT_GE(r.x, 0) << "stage " << current << " " << o->name();
      EXPECT_LE(r.x + r.width, 320) << "stage " << current << " " << o->name();
    }
  }
}

// Each bubble, with what is written on it, lies wholly on the screen whenever its building's centre
// does, wherever a drag and the glide after it leave the page, and never reaches down to the bar:
// every bank's unlock bubble (not reached) and coin bubble (reached), and the endless board, which
// also stands clear of the bar's prev button.
TEST_F(MapTest, EveryBubbleStaysOnTheScreenWhileItsBuildingsCentreDoes) {
  const float bar = CashWindowScreen::STRIP_Y;
  for (int32_t s = 0; s <= StageMgr::EVENT_STAGE_NUM; ++s) {
    if (s == MapScreen::MAX_MAP_PAGE_STAGE_CNT) continue;
    for (const bool reached : {true, false}) {
      if (!reached && (s == 0 || s == StageMgr::EVENT_STAGE_NUM)) continue;
      StageMgr::g_LastMonCreateLevel = reached ? 15 : s - 1;
      StageMgr::g_CurStageIdx = s;
      auto& page = openMap();
      auto& b = box(s);
      std::vector<const engine::DisplayObject*> parts;
      if (s == StageMgr::EVENT_STAGE_NUM)
        parts = {b.img_baseCoinLoadage.get(), b.text_coinLoadage.get()};
      else if (reached)
        parts = {b.img_baseCoinLoadage.get(), b.text_stageLevel.get(), b.text_coinLoadage.get(), b.img_bankName.get()};
      else
        parts = {b.img_baseLockInfo.get()};
      int seen = 0;
      const auto look = [&](const char* when) {
        const float centre = b.localToGlobal({0, 0}).x;
        for (const engine::DisplayObject* o : parts) {
          ASSERT_TRUE(shows(o)) << "stage " << s << " " << when;
          const engine::Rect r = o->getBounds(nullptr);
          EXPECT_LE(r.y + r.height, s == StageMgr::EVENT_STAGE_NUM ? CashWindowScreen::PREV_Y : bar)
              << "stage " << s << " " << when;
          if (centre < 0 || centre > 320) continue;
          EXPECT_TRUE(r.x >= 0 && r.x + r.width <= 320)
              << "stage " << s << (reached ? " reached " : " not reached ") << when << ": building at " << centre
              << ", a part at " << r.x << " to " << r.x + r.width << " (page at " << page.x() << ")";
        }
        ++seen;
      };
      look("where the map opens");
      // A flick on the grass along the top to the page's right stop, then one back to its left edge.
      for (const float dx : {-20.f, 20.f}) {
        stage->touch(1, TouchPhase::Began, 160, 20);
        stage->touch(1, TouchPhase::Moved, 160 + dx, 20);
        stage->touch(1, TouchPhase::Ended, 160 + dx, 20);
        for (int i = 0; i < 120; ++i) {
          frame();
          look("in the glide");
        }
        EXPECT_FLOAT_EQ(page.x(), dx < 0 ? MapScreen::PAGE_RIGHT_STOP - page.width() : 0)
            << "the glide reaches the edge";
      }
      EXPECT_EQ(seen, 2 * 120 + 1) << "stage " << s;
      EXPECT_EQ(StageMgr::g_CurStageIdx, s) << "the drags choose nothing";
    }
  }
}

TEST_F(MapTest, ClampKeepsTheLeftEdgeInAndStopsTheRightEdgeAt350) {
  struct Case {
    float x, width, want;
  };
  const Case cases[] = {{10, 960, 0},
                        {-100, 960, -100},
                        {-700, 960, -610},
                        {-610, 960, -610},
                        // A page narrower than 350 ends at 350 - width: the right stop is applied last.
                        {0, 300, 50},
                        {-20, 300, 50}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(MapScreen::clampPageX(c.x, c.width), c.want) << c.x << " " << c.width;
}

TEST_F(MapTest, AReleaseAt10PxPerFrameGlides49FramesAbout245Px) {
  auto& page = openAt(7);
  const float start = page.x();
  stage->touch(1, TouchPhase::Began, 160, 300);
  stage->touch(1, TouchPhase::Moved, 170, 300);
  EXPECT_FLOAT_EQ(page.x(), start + 10);
  EXPECT_TRUE(map->touching());
  frame();
  EXPECT_FLOAT_EQ(page.x(), start + 10) << "no glide while the finger is down";
  stage->touch(1, TouchPhase::Ended, 170, 300);
  int gliding = 0;
  for (float before = page.x(); gliding < 200; ++gliding, before = page.x()) {
    frame();
    if (page.x() == before) break;
  }
  EXPECT_EQ(gliding, 49);
  EXPECT_NEAR(page.x(), start + 10 + 245, 0.01);
  EXPECT_EQ(map->lastMovedX(), 0);
}

TEST_F(MapTest, SlowReleasesAndStillTouchesDoNotGlide) {
  for (double v : {0.4, -0.4, 0.2, 0.0}) EXPECT_EQ(MapScreen::decayInertia(v), 0) << v;
  EXPECT_NEAR(MapScreen::decayInertia(-10), -9.8, 1e-9);
  auto& page = openAt(7);
  const float start = page.x();
  // A touch that begins and ends without moving stops a glide where it is.
  flick(160, 150);
  frame();
  stage->touch(2, TouchPhase::Began, 160, 300);
  stage->touch(2, TouchPhase::Ended, 160, 300);
  const float held = page.x();
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_FLOAT_EQ(page.x(), held);
  EXPECT_LT(held, start);
}

TEST_F(MapTest, DragAndGlideStopAtBothEdges) {
  auto& page = openAt(3);
  stage->touch(1, TouchPhase::Began, 100, 300);
  stage->touch(1, TouchPhase::Moved, 300, 300);
  EXPECT_FLOAT_EQ(page.x(), 0);
  stage->touch(1, TouchPhase::Moved, 0, 300);
  stage->touch(1, TouchPhase::Ended, 0, 300);
  for (int i = 0; i < 200; ++i) frame();
  EXPECT_FLOAT_EQ(page.x(), MapScreen::PAGE_RIGHT_STOP - page.width());
}

TEST_F(MapTest, HidingStopsTheGlideAndTheNextOpeningGlidesOnWithWhatWasLeft) {
  auto& page = openAt(7);
  flick(160, 170);
  frame();
  map->visibleMapScreen(false);
  const float hiddenAt = page.x();
  frame();
  EXPECT_FLOAT_EQ(page.x(), hiddenAt);
  const double left = map->lastMovedX();
  EXPECT_GT(left, 0);
  auto& fresh = openMap();
  const float opened = fresh.x();
  frame();
  EXPECT_GT(fresh.x(), opened) << "the rebuilt page glides on";
}

struct CountCase {
  int32_t bank;
  int32_t step;
  int endFrame;
};

TEST_F(MapTest, TheCoinCountUpStepsAndEndsOnItsFrame) {
  const CountCase cases[] = {{10000, 150, 67}, {1000000, 5100, 197}, {400, 102, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(mapStageBoxStarScore::countUpStep(c.bank), c.step) << c.bank;
    StageMgr::dic_bankData[0].coinLoadage = c.bank;
    openMap();
    auto& count = *box(0).text_coinLoadage;
    frame();
    EXPECT_EQ(count.text(), std::to_string(c.step)) << c.bank;
    EXPECT_TRUE(Assets::g_tempSoundCH) << "the counting loop plays";
    int frames = 1;
    while (frames < 400 && count.text() != std::to_string(c.bank)) {
      frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.endFrame) << c.bank;
    EXPECT_EQ(box(0).startAnimNum, 0);
    EXPECT_FALSE(Assets::g_tempSoundCH) << "the loop stops at the end";
    frame();
    EXPECT_EQ(count.text(), std::to_string(c.bank)) << "the count stays on the bank";
  }
}

TEST_F(MapTest, AnEmptyCurrentBankShowsZeroOnTheFirstFrame) {
  StageMgr::dic_bankData[0].coinLoadage = 0;
  openMap();
  frame();
  EXPECT_EQ(box(0).text_coinLoadage->text(), "0");
  EXPECT_FALSE(Assets::g_tempSoundCH);
  EXPECT_EQ(box(0).startAnimNum, 0);
}

TEST_F(MapTest, SelectingAnotherBuildingMidCountGoesOnFromTheValueReached) {
  StageMgr::g_LastMonCreateLevel = 3;
  StageMgr::dic_bankData[0].coinLoadage = 10000;
  StageMgr::dic_bankData[1].coinLoadage = 20000;
  openMap();
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(box(0).text_coinLoadage->text(), "1500");
  select(1);
  frame();
  // The new building starts from its own count, in steps of its own bank.
  EXPECT_EQ(box(1).text_coinLoadage->text(), "200");
  // The first building's count runs on, hidden, and the first to finish stops the shared loop.
  EXPECT_FALSE(shows(box(0).text_coinLoadage.get()));
  EXPECT_EQ(box(0).text_coinLoadage->text(), "1650");
}

TEST_F(MapTest, TheGlowsTurnWithTwoStepsAFrameShownOrNot) {
  openMap();
  auto& prize = box(2);  // a prize stage: its event glows show
  auto& plain = box(1);  // its glows are hidden and stay still
  frame();
  EXPECT_NEAR(prize.imgBaseDiamond->rotation(), 0.2, 1e-5);
  EXPECT_NEAR(prize.imgBrokenBaseDiamond2->rotation(), -0.2, 1e-5);
  EXPECT_NEAR(prize.mv_baseEventInfo->rotation(), 0.04, 1e-5);
  EXPECT_NEAR(prize.mv_baseEventInfo2->rotation(), -0.026, 1e-5);
  EXPECT_NEAR(plain.imgBaseDiamond->rotation(), 0.2, 1e-5) << "the diamond glow turns while hidden";
  EXPECT_EQ(plain.mv_baseEventInfo->rotation(), 0);
}

}  // namespace
}  // namespace fw::maptest
