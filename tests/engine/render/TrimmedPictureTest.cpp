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
// The ink: x 3..8, y 2..7 of the frame, opaque on every edge of it, a texel of each colour.
constexpr int kInkX = 3, kInkY = 2, kInkW = 6, kInkH = 6;

uint32_t ink(int x, int y) { return 0xFF000000u | uint32_t(40 * x + 17) << 16 | uint32_t(30 * y + 9) << 8 | 0x60; }

// An atlas of `w` x `h` opaque noise (a neighbour's texels must never show), the picture's
// `pw` x `ph` texels from (fx, fy) of its frame put at (ax, ay).
std::shared_ptr<Texture> atlasWith(int w, int h, int ax, int ay, int fx, int fy, int pw, int ph) {
  std::vector<uint32_t> px(size_t(w) * h);
  for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | uint32_t(i * 2654435761u) >> 8;
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x) {
      const int tx = fx + x, ty = fy + y;
      const bool inked = tx >= kInkX && tx < kInkX + kInkW && ty >= kInkY && ty < kInkY + kInkH;
      px[size_t(ay + y) * w + ax + x] = inked ? ink(tx, ty) : 0;
    }
  return Texture::fromPixels(w, h, std::move(px), "atlas");
}

struct Copies {
  std::shared_ptr<Texture> alone, whole, trimmed;
};

Copies copies() {
  Copies c;
  c.alone = atlasWith(kFrameW, kFrameH, 0, 0, 0, 0, kFrameW, kFrameH);
  c.whole = Texture::fromRegion(atlasWith(37, 23, 5, 3, 0, 0, kFrameW, kFrameH), Rect{5, 3, kFrameW, kFrameH}, {},
                                false, "whole");
  c.trimmed = Texture::fromRegion(atlasWith(29, 19, 11, 7, kInkX, kInkY, kInkW, kInkH), Rect{11, 7, kInkW, kInkH},
                                  Rect{-kInkX, -kInkY, kFrameW, kFrameH}, false, "trimmed");
  return c;
}

struct Pose {
  float x, y, scaleX, scaleY, rotation;
  uint32_t corner;  // a tint on the bottom-right corner
  float alpha;
  BlendMode mode;
};

std::vector<uint32_t> draw(const std::shared_ptr<Texture>& t, const Pose& p, bool reference) {
  auto stage = std::make_shared<Stage>(64, 64);
  stage->setColor(0x203040);
  auto image = std::make_shared<Image>(t);
  image->setPivotX(kFrameW / 2.f);
  image->setPivotY(kFrameH / 2.f);
  image->setX(p.x);
  image->setY(p.y);
  image->setScaleX(p.scaleX);
  image->setScaleY(p.scaleY);
  image->setRotation(p.rotation);
  image->setVertexColor(3, p.corner);
  image->setAlpha(p.alpha);
  image->setBlendMode(p.mode);
  stage->addChild(image);
  OffscreenBackend out(64, 64, 1);
  out.setReference(reference);
  Renderer r;
  r.renderStage(*stage, out);
  return out.pixels();
}

TEST(TrimmedPicture, DrawsWhatTheWholePictureDrawsAtAnyPose) {
  const Copies c = copies();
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
      EXPECT_EQ(wholeDiffer, 0u) << "pose " << i << (reference ? " per pixel" : "");
      EXPECT_EQ(trimmedDiffer, 0u) << "pose " << i << (reference ? " per pixel" : "") << ", first at " << first % 64
                                   << "," << first / 64;
    }
  }
}

TEST(TrimmedPicture, SpansMatchThePerPixelRule) {
  const Copies c = copies();
  for (const Pose& p : {Pose{30.37f, 33.81f, 1.7f, 1.53f, 0.3f, 0xFFFFFF, 1, BlendMode::Normal},
                        Pose{32.5f, 32.5f, 2.5f, 2.5f, 0.4f, 0xFFFFFF, 1, BlendMode::None},
                        Pose{31.5f, 32.5f, 0.37f, 0.33f, 2.9f, 0x4080FF, 0.6f, BlendMode::Add}})
    EXPECT_EQ(draw(c.trimmed, p, false), draw(c.trimmed, p, true)) << p.scaleX;
}

}  // namespace
}  // namespace engine
