// The offscreen rasteriser: shared edges are drawn once, blend modes and clips hold.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Draws small stages with the offscreen backend and checks colours that can be worked out exactly.
// The first test looks for seams and overlaps inside turned quads by adding light to black. The
// second sets one texture pixel in three blend modes beside a clipped white quad.
TEST(OffscreenBackend, TurnedQuadsCoverEveryPixelExactlyOnce) {
  // Added light shows double coverage as brighter pixels and gaps as black ones.
  const struct {
    float x, y, w, h, angle, scaleX;
    bool centred;
  } cases[] = {{32.3f, 31.7f, 30, 20, 0, 1, true},
               {32.3f, 31.7f, 30, 20, 0.3f, 1, true},
               {32.3f, 31.7f, 30, 20, 0.785398f, 1, true},
               {32.3f, 31.7f, 30, 20, 2.5f, 1, true},
               {32.3f, 31.7f, 30, 20, -0.9f, 1, true},
               // Pixel centres right on the diagonal, as a 60 % gauge of 16 px at (8, 60) has them.
               {8, 60, 16, 16, 0, 48 * 0.6f / 16, false},
               {20, 20, 9, 9, 0, 1, false}};
  for (const auto& c : cases) {
    auto stage = std::make_shared<Stage>(64, 96);
    stage->setColor(0x000000);
    auto q = std::make_shared<Quad>(c.w, c.h, 0x404040);
    q->setBlendMode(BlendMode::Add);
    if (c.centred) {
      q->setPivotX(c.w / 2);
      q->setPivotY(c.h / 2);
    }
    q->setScaleX(c.scaleX);
    q->setX(c.x);
    q->setY(c.y);
    q->setRotation(c.angle);
    stage->addChild(q);
    OffscreenBackend out(64, 96);
    Renderer r;
    r.renderStage(*stage, out);
    // The inverse takes a frame pixel back into the quad's own coordinates, giving a test of
    // coverage that does not depend on the rasteriser's edges.
    const Matrix inv = q->getTransformationMatrix(nullptr).inverted();
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 64; ++x) {
        const uint32_t rgb = out.pixel(x, y) & 0xFFFFFF;
        // One layer gives 0x404040 and two would give 0x808080, so a third colour means a pixel
        // was not drawn exactly once.
        ASSERT_TRUE(rgb == 0 || rgb == 0x404040) << "angle " << c.angle << " at " << x << "," << y;
        const Point p = inv.apply(x + 0.5f, y + 0.5f);
        const bool wellInside =
            p.x * c.scaleX > 0.6f && (c.w - p.x) * c.scaleX > 0.6f && p.y > 0.6f && p.y < c.h - 0.6f;
        // Pixels within 0.6 of an edge may fall either way, so gaps are sought further in.
        // Horizontal distances are multiplied by scaleX to measure them in pixels.
        if (wellInside) {
          ASSERT_EQ(rgb, 0x404040u) << "gap at angle " << c.angle << " at " << x << "," << y;
        }
      }
  }
}

TEST(OffscreenBackend, BlendModesAndClips) {
  auto stage = std::make_shared<Stage>(40, 10);
  stage->setColor(0x204060);
  // With alpha 0x80 over 0x204060, Normal mixes about half of each colour, None copies the colour
  // whole, and Add puts half the picture's colour on top: 0x20 + 0x80 = 0xA0 in red.
  const struct {
    BlendMode mode;
    uint32_t expected;
  } cases[] = {{BlendMode::Normal, 0x906030}, {BlendMode::None, 0xFF8000}, {BlendMode::Add, 0xA08060}};
  // A half-transparent texture pixel 0x80 alpha, colour (0xFF, 0x80, 0x00).
  auto tex = Texture::fromPixels(1, 1, {0x80FF8000}, "px");
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto img = std::make_shared<Image>(tex);
    img->setScaleX(10);
    img->setScaleY(10);
    img->setX(static_cast<float>(i) * 10);
    img->setBlendMode(cases[i].mode);
    stage->addChild(img);
  }
  auto clip = std::make_shared<Sprite>();
  // The white quad is 40 wide, but the clip lets through just 32..36. The probes at 31, 32, 35 and
  // 36 sit on both sides of each edge.
  clip->setClipRect(Rect{32, 0, 4, 10});
  clip->addChild(std::make_shared<Quad>(40, 10, 0xFFFFFF));
  stage->addChild(clip);
  OffscreenBackend out(40, 10);
  Renderer r;
  r.renderStage(*stage, out);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const uint32_t got = out.pixel(static_cast<int>(i) * 10 + 5, 5) & 0xFFFFFF;
    for (int shift : {0, 8, 16})
      EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((cases[i].expected >> shift) & 0xFF), 1)
          << i;
  }
  EXPECT_EQ(out.pixel(31, 5) & 0xFFFFFF, 0x204060u);
  EXPECT_EQ(out.pixel(32, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(out.pixel(35, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(out.pixel(36, 5) & 0xFFFFFF, 0x204060u);
}

}  // namespace
}  // namespace engine
