// The stage in a window of another shape: one scale for x and y, centred, bars on the rest; a
// window point on a bar is no stage point.
#include <gtest/gtest.h>

#include "engine/render/Letterbox.h"

namespace engine {
namespace {

// Checks the geometry between window and stage in both directions, without drawing. fitStage turns
// a window size into the stage's rectangle and scale, and outputToStage takes a window point back
// through that rectangle, giving no value on a bar.
TEST(Letterbox, FitsTheStageInItsOwnShapeCentredBetweenBars) {
  struct Case {
    const char* name;
    int w, h;
    Letterbox want;
  };
  // The smaller of the two scales wins: for 900 x 600 it is 600 / 568, the stage is 338 pixels
  // wide and (900 - 338) / 2 = 281 is left of it. An empty window gives an empty rectangle with
  // scale 1.
  const Case cases[] = {
      {"the stage's own shape", 640, 1136, {0, 0, 640, 1136, 2}},
      {"wider: bars left and right", 900, 600, {281, 0, 338, 600, 600.f / 568}},
      {"taller: bars above and below", 320, 1000, {0, 216, 320, 568, 1}},
      {"odd pixel to the right bar", 321, 568, {0, 0, 320, 568, 1}},
      {"full HD desktop", 1920, 1080, {656, 0, 608, 1080, 1080.f / 568}},
      {"nothing to draw in", 0, 600, {0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Letterbox box = fitStage(c.w, c.h, 320, 568);
    EXPECT_EQ(box.x, c.want.x);
    EXPECT_EQ(box.y, c.want.y);
    EXPECT_EQ(box.width, c.want.width);
    EXPECT_EQ(box.height, c.want.height);
    EXPECT_FLOAT_EQ(box.scale, c.want.scale);
    EXPECT_LE(box.x + box.width, c.w);
    EXPECT_LE(box.y + box.height, c.h);
  }
}

TEST(Letterbox, WindowPointsMapToTheStageAndTheBarsToNothing) {
  const Letterbox wide = fitStage(900, 600, 320, 568);  // stage 338 wide from x 281
  const float s = 600.f / 568;
  struct Case {
    const char* name;
    float x, y;
    bool onStage;
    float sx, sy;
  };
  // The rectangle includes its left edge but not its right: 281 is on the stage, 281 + 338 = 619
  // is not.
  const Case cases[] = {
      {"top-left corner of the stage", 281, 0, true, 0, 0},
      {"middle of the window", 450, 300, true, (450 - 281) / s, 300 / s},
      {"last pixel of the stage", 618.5f, 599.5f, true, 337.5f / s, 599.5f / s},
      {"left bar", 100, 300, false, 0, 0},
      {"just left of the stage", 280.9f, 300, false, 0, 0},
      {"right bar, at the stage's right edge", 619, 300, false, 0, 0},
      {"right bar", 850, 10, false, 0, 0},
      {"below the window", 450, 600, false, 0, 0},
      {"above the window", 450, -1, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto p = outputToStage(wide, c.x, c.y);
    ASSERT_EQ(p.has_value(), c.onStage);
    if (!p) continue;
    EXPECT_NEAR(p->x, c.sx, 1e-3);
    EXPECT_NEAR(p->y, c.sy, 1e-3);
    // Points that map must stay strictly below the stage's size, so the last pixel cannot yield a
    // coordinate one past the end.
    EXPECT_LT(p->x, 320.f);
    EXPECT_LT(p->y, 568.f);
  }
  // Bars above and below: the stage's bottom-right corner sits 216 pixels down.
  const Letterbox tall = fitStage(320, 1000, 320, 568);
  EXPECT_FALSE(outputToStage(tall, 160, 100));
  // The stage covers y 216 up to, but not including, 216 + 568 = 784.
  EXPECT_FALSE(outputToStage(tall, 160, 784));
  const auto corner = outputToStage(tall, 319.5f, 783.5f);
  ASSERT_TRUE(corner);
  EXPECT_FLOAT_EQ(corner->x, 319.5f);
  EXPECT_FLOAT_EQ(corner->y, 567.5f);
  EXPECT_FALSE(outputToStage(fitStage(0, 0, 320, 568), 0, 0)) << "a window of no size has no stage";
}

}  // namespace
}  // namespace engine
