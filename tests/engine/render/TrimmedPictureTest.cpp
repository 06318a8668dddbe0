// An atlas picture draws the same pixels whether its atlas stores it whole or trimmed to its ink,
// wherever in the atlas it sits, and as the picture on its own: at any position, scale, turn,
// tint and blend mode.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

constexpr int kFrameW = 12, kFrameH = 10;

// Where the ink lies in the frame, opaque on every edge of it, a texel of each colour; an atlas
// trims the picture to it. Inside the frame on every side, and reaching some of the frame's
// sides: the frame's edge bounds the picture where the trim cut nothing, the ink's where it did.
const Rect kInks[] = {{3, 2, 6, 6}, {0, 2, 9, 6}, {3, 0, 9, 10}, {0, 0, 12, 8}};

uint32_t ink(int x, int y) { return 0xFF000000u | uint32_t(40 * x + 17) << 16 | uint32_t(30 * y + 9) << 8 | 0x60; }

// An atlas of `w` x `h` opaque noise (a neighbour's texels must never show), the picture's
// `pw` x `ph` texels from (fx, fy) of its frame put at (ax, ay).
std::shared_ptr<Texture> atlasWith(const Rect& inked, int w, int h, int ax, int ay, int fx, int fy, int pw, int ph) {
  std::vector<uint32_t> px(size_t(w) * h);
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | uint32_t(i * 2654435761u) >> 8;
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x) {
      const int tx = fx + x, ty = fy + y;
      px[size_t(ay + y) * w + ax + x] = inked.contains(float(tx), float(ty)) ? ink(tx, ty) : 0;
    }
  return Texture::fromPixels(w, h, std::move(px), "atlas");
}

struct Copies {
  std::shared_ptr<Texture> alone, whole, trimmed;
};

Copies copies(const Rect& inked) {
  Copies c;
  c.alone = atlasWith(inked, kFrameW, kFrameH, 0, 0, 0, 0, kFrameW, kFrameH);
  c.whole = Texture::fromRegion(atlasWith(inked, 37, 23, 5, 3, 0, 0, kFrameW, kFrameH), Rect{5, 3, kFrameW, kFrameH},
                                {}, false, "whole");
  const int x = int(inked.x), y = int(inked.y), w = int(inked.width), h = int(inked.height);
  c.trimmed = Texture::fromRegion(atlasWith(inked, 29, 19, 11, 7, x, y, w, h), Rect{11, 7, inked.width, inked.height},
                                  Rect{-inked.x, -inked.y, kFrameW, kFrameH}, false, "trimmed");
  return c;
}

struct Pose {
  float x, y, scaleX, scaleY, rotation;
  uint32_t corner;  // a tint on the bottom-right corner
  float alpha;
  BlendMode mode;
};

class TrimmedPicture : public ::testing::Test {
 protected:
  // The fast spans draw in three row bands, whose edges cut through the picture.
  std::vector<uint32_t> draw(const std::shared_ptr<Texture>& t, const Pose& p, bool reference) {
    auto stage = std::make_shared<Stage>(64, 64);
    stage->setColor(0x203040);
    auto image = std::make_shared<Image>(t);
    image->setPivotX(t->width() / 2);
    image->setPivotY(t->height() / 2);
    image->setX(p.x);
    image->setY(p.y);
    image->setScaleX(p.scaleX);
    image->setScaleY(p.scaleY);
    image->setRotation(p.rotation);
    image->setVertexColor(3, p.corner);
    image->setAlpha(p.alpha);
    image->setBlendMode(p.mode);
    stage->addChild(image);
    OffscreenBackend& out = reference ? perPixel_ : fast_;
    Renderer r;
    r.renderStage(*stage, out);
    return out.pixels();
  }

 private:
  void SetUp() override { perPixel_.setReference(true); }
  OffscreenBackend fast_{64, 64, 3}, perPixel_{64, 64, 1};
};

TEST_F(TrimmedPicture, DrawsWhatTheWholePictureDrawsAtAnyPose) {
  std::vector<Pose> poses;
  // Scales whose pixel centres fall on texel edges (0.5, 2, 4) and others, at whole, half and
  // odd positions, upright, a quarter turned and askew.
  for (float scale : {1.f, 0.5f, 0.37f, 1.7f, 2.f, 2.3f, 4.f})
    for (float rotation : {0.f, 0.3f, 1.5707964f, 2.9f})
      for (const auto& [x, y] : {std::pair{32.f, 32.f}, {31.5f, 32.5f}, {30.37f, 33.81f}})
        poses.push_back({x, y, scale, scale * 0.9f, rotation, 0xFFFFFF, 1, BlendMode::Normal});
  poses.push_back({32.25f, 31.75f, 3.1f, 2.2f, 0.2f, 0x4080FF, 0.6f, BlendMode::Normal});
  poses.push_back({32.25f, 31.75f, -2.6f, 1.3f, -0.7f, 0xFF8040, 1, BlendMode::Add});
  poses.push_back({32.5f, 32.5f, 2.5f, 2.5f, 0.4f, 0xFFFFFF, 1, BlendMode::None});
  poses.push_back({32.5f, 32.5f, 0.5f, 3.f, 0, 0x80FF80, 0.8f, BlendMode::None});
  // Turned and replacing; hanging off the target's edges; upright with its left and bottom
  // edges a hair past pixel centres, whose texels lie a hair outside the frame.
  poses.push_back({31.3f, 32.6f, 2.7f, 2.1f, 0.8f, 0xFFFFFF, 1, BlendMode::None});
  poses.push_back({3.2f, 61.4f, 3.3f, 2.9f, 0.5f, 0xFFFFFF, 1, BlendMode::Normal});
  poses.push_back({62.1f, 1.7f, 2.9f, 3.4f, 2.2f, 0xFFFFFF, 0.7f, BlendMode::Add});
  poses.push_back({31.501f, 32.501f, 1, 1, 0, 0xFFFFFF, 1, BlendMode::Normal});
  for (const Rect& inked : kInks) {
    const Copies c = copies(inked);
    for (size_t i = 0; i < poses.size(); ++i) {
      const Pose& p = poses[i];
      for (bool reference : {false, true}) {
        const auto alone = draw(c.alone, p, reference);
        const auto whole = draw(c.whole, p, reference);
        const auto trimmed = draw(c.trimmed, p, reference);
        size_t wholeDiffer = 0, trimmedDiffer = 0, first = 0;
        for (size_t k = 0; k < alone.size(); ++k) {
          if (whole[k] != alone[k]) ++wholeDiffer;
          if (trimmed[k] != alone[k] && trimmedDiffer++ == 0) first = k;
        }
        const std::string where = "ink at " + std::to_string(int(inked.x)) + "," + std::to_string(int(inked.y)) +
                                  ", pose " + std::to_string(i) + (reference ? " per pixel" : "");
        EXPECT_EQ(wholeDiffer, 0u) << where;
        EXPECT_EQ(trimmedDiffer, 0u) << where << ", first at " << first % 64 << "," << first / 64;
      }
    }
  }
}

// Squeezed to a thousandth of a pixel a texel, the ink a texel inside its frame's sides: the
// corners' snapping moves the frame's edges farther than that, so they still bound the picture.
// Its right edge lies at 10.5015, snapped to the centre of pixel 10, which it leaves out, while
// that centre's texel is ink.
TEST_F(TrimmedPicture, SqueezedFarBelowAPixelATexelItsFramesEdgesStillBoundIt) {
  constexpr int kW = 2000, kH = 10;
  const Rect inked{1, 0, kW - 2, kH};
  const auto alone = atlasWith(inked, kW, kH, 0, 0, 0, 0, kW, kH);
  const auto trimmed = Texture::fromRegion(atlasWith(inked, kW + 3, kH + 4, 2, 3, 1, 0, kW - 2, kH),
                                           Rect{2, 3, kW - 2, kH}, Rect{-1, 0, kW, kH}, false, "trimmed");
  const Pose p{9.5015f, 32, 0.001f, 3, 0, 0xFFFFFF, 1, BlendMode::Normal};
  const auto expected = draw(alone, p, true);
  ASSERT_NE(expected[40 * 64 + 9], expected[0]);   // the squeezed picture shows
  ASSERT_EQ(expected[40 * 64 + 10], expected[0]);  // but not at pixel 10
  EXPECT_EQ(draw(trimmed, p, false), expected);
  EXPECT_EQ(draw(trimmed, p, true), expected);
}

TEST_F(TrimmedPicture, SpansMatchThePerPixelRule) {
  for (const Rect& inked : kInks) {
    const Copies c = copies(inked);
    for (const Pose& p : {Pose{30.37f, 33.81f, 1.7f, 1.53f, 0.3f, 0xFFFFFF, 1, BlendMode::Normal},
                          Pose{32.5f, 32.5f, 2.5f, 2.5f, 0.4f, 0xFFFFFF, 1, BlendMode::None},
                          Pose{31.5f, 32.5f, 0.37f, 0.33f, 2.9f, 0x4080FF, 0.6f, BlendMode::Add}})
      EXPECT_EQ(draw(c.trimmed, p, false), draw(c.trimmed, p, true)) << p.scaleX << ", ink at " << inked.x;
  }
}

}  // namespace
}  // namespace engine
