// Texture coordinates beyond one copy of the texture: every drawn UV stays inside [0, 1] and
// inside the texture's own atlas region, and the cut pieces cover exactly the original quad.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Stands in for a real backend: it keeps a copy of each batch in submission order, so a test can
// read the vertices and indices after render() returns and address batches by position.
struct Capture : RenderBackend {
  std::vector<RenderBatch> batches;
  void beginFrame(float, float, uint32_t) override {}
  void draw(const RenderBatch& b) override { batches.push_back(b); }
  void endFrame() override {}
};

// Half the cross product of two edges. The absolute value makes winding irrelevant, so a flipped
// piece adds to a sum instead of cancelling another one.
double triangleArea(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
  return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// Each case is checked two ways: the triangle areas must add up to the quad's, which a gap or an
// overlap would upset, and every vertex must stay inside the cell. Coordinates past the cell would
// show neighbouring parts of the atlas.
TEST(UvWrap, NoDrawnCoordinateLeavesTheRegionAndThePiecesCoverTheQuad) {
  // An 8x8 region at (16, 8) of a 64x32 atlas.
  auto atlas = Texture::fromPixels(64, 32, {}, "atlas");
  auto region = Texture::fromRegion(atlas, Rect{16, 8, 8, 8}, {}, false, "cell");
  const struct {
    const char* what;
    float uv[4][2];  // corners 0..3
    // Compared with whether the batch has more than the quad's four vertices. Staying within 0..1,
    // as the half-full gauge does, needs no cut; crossing a whole number, as -0.3 to 0.7 does at
    // 0, needs one.
    bool split;      // whether the quad must be cut
  } cases[] = {
      {"plain", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, false},
      {"float error at the edge", {{-0.00001f, 0}, {1.00001f, 0}, {0, 1}, {1, 1.000001f}}, false},
      {"gauge half full", {{0, 0}, {0.5f, 0}, {0, 1}, {0.5f, 1}}, false},
      {"scrolled left", {{-0.3f, 0}, {0.7f, 0}, {-0.3f, 1}, {0.7f, 1}}, true},
      {"scrolled far down", {{0, 2.25f}, {1, 2.25f}, {0, 3.25f}, {1, 3.25f}}, true},
      {"repeated twice", {{0, 0}, {2, 0}, {0, 2}, {2, 2}}, true},
      {"road perspective", {{-0.1f, 0}, {0.9f, 0}, {-0.5f, 1}, {0.5f, 1}}, true},
      {"negative both ways", {{-1.75f, -0.5f}, {-0.75f, -0.5f}, {-1.75f, 0.5f}, {-0.75f, 0.5f}}, true},
  };
  // The cell in atlas coordinates: u 0.25 to 0.375, v 0.25 to 0.5.
  const float minU = 16 / 64.f, maxU = 24 / 64.f, minV = 8 / 32.f, maxV = 16 / 32.f;
  for (const auto& c : cases) {
    auto root = std::make_shared<Sprite>();
    auto img = std::make_shared<Image>(region);
    img->setScaleX(10);  // 80 x 40 on screen
    img->setScaleY(5);
    img->setX(7);
    // These coordinates are relative to the cell, not the atlas: 1 means the cell's far edge,
    // which the renderer must turn into u 0.375.
    for (int i = 0; i < 4; ++i) img->setTexCoords(i, c.uv[i][0], c.uv[i][1]);
    root->addChild(img);
    Capture cap;
    Renderer r;
    r.render(*root, cap);
    // The pieces of a cut quad must still share one batch. The assertion also guards the access to
    // batches[0] below.
    ASSERT_EQ(cap.batches.size(), 1u) << c.what;
    const RenderBatch& b = cap.batches[0];
    double area = 0;
    for (size_t i = 0; i + 2 < b.indices.size(); i += 3)
      area += triangleArea(b.vertices[b.indices[i]], b.vertices[b.indices[i + 1]], b.vertices[b.indices[i + 2]]);
    EXPECT_NEAR(area, 80 * 40, 0.5) << c.what;
    EXPECT_EQ(b.vertices.size() > 4, c.split) << c.what;
    for (const RenderVertex& v : b.vertices) {
      EXPECT_GE(v.u, 0) << c.what;
      EXPECT_LE(v.u, 1) << c.what;
      // The slack covers float rounding only. In the float error case, u -0.00001 would land
      // 0.00001 * 8 / 64 = 0.00000125 left of the cell, more than the slack, so it passes only if
      // the renderer clamps it.
      EXPECT_GE(v.u, minU - 1e-6) << c.what;
      EXPECT_LE(v.u, maxU + 1e-6) << c.what;
      EXPECT_GE(v.v, minV - 1e-6) << c.what;
      EXPECT_LE(v.v, maxV + 1e-6) << c.what;
    }
  }
}

TEST(UvWrap, ThePieceAtAPointShowsTheWrappedTexel) {
  // Scrolled by 0.25: the quad's left edge shows the texture at u 0.75 of the previous copy.
  auto tex = Texture::fromPixels(4, 4, {}, "t");
  auto root = std::make_shared<Sprite>();
  auto img = std::make_shared<Image>(tex);
  img->setScale(25);  // 100 x 100
  img->setTexCoords(0, -0.25f, 0);
  img->setTexCoords(1, 0.75f, 0);
  img->setTexCoords(2, -0.25f, 1);
  img->setTexCoords(3, 0.75f, 1);
  root->addChild(img);
  Capture cap;
  Renderer r;
  r.render(*root, cap);
  ASSERT_EQ(cap.batches.size(), 1u);
  // The seam sits at x = 25: vertices there carry u 1 (left piece) and u 0 (right piece).
  bool leftSide = false, rightSide = false;
  // At x = 25 the wrapped coordinate is both the end of one copy and the start of the next, so the
  // seam needs two sets of vertices. With u 0 alone there, the left piece would run backwards from
  // 0.75 to 0.
  for (const RenderVertex& v : cap.batches[0].vertices) {
    if (std::fabs(v.x - 25) < 1e-3 && std::fabs(v.u - 1) < 1e-6) leftSide = true;
    if (std::fabs(v.x - 25) < 1e-3 && std::fabs(v.u) < 1e-6) rightSide = true;
    // Both outer edges show 0.75: the left one because -0.25 wraps to it, the right one as given.
    if (std::fabs(v.x) < 1e-3 || std::fabs(v.x - 100) < 1e-3) {
      EXPECT_NEAR(v.u, 0.75, 1e-5);
    }
  }
  EXPECT_TRUE(leftSide);
  EXPECT_TRUE(rightSide);
}

TEST(Renderer, BatchesBreakOnPictureBlendAndClipOnly) {
  auto atlas = Texture::fromPixels(16, 16, {}, "atlas");
  auto a = Texture::fromRegion(atlas, Rect{0, 0, 8, 8}), b = Texture::fromRegion(atlas, Rect{8, 0, 8, 8});
  auto other = Texture::fromPixels(8, 8, {}, "other");
  auto root = std::make_shared<Sprite>();
  // Alternating regions of one atlas must not break the batch, since both draw from the same
  // picture.
  for (int i = 0; i < 10; ++i) root->addChild(std::make_shared<Image>(i % 2 ? a : b));  // one batch
  root->addChild(std::make_shared<Image>(other));                                       // new picture
  auto added = std::make_shared<Image>(other);
  added->setBlendMode(BlendMode::Add);  // new blend
  root->addChild(added);
  auto clipped = std::make_shared<Sprite>();
  clipped->setClipRect(Rect{0, 0, 4, 4});
  clipped->addChild(std::make_shared<Image>(other));  // new clip
  root->addChild(clipped);
  // Drawn, this image would add a fifth batch, because it returns to the atlas after the other
  // picture.
  auto hidden = std::make_shared<Image>(a);
  hidden->setVisible(false);
  root->addChild(hidden);
  Capture cap;
  Renderer r;
  r.render(*root, cap);
  ASSERT_EQ(cap.batches.size(), 4u);
  // Ten quads of two triangles each: 10 * 6 indices.
  EXPECT_EQ(cap.batches[0].indices.size(), 60u);
  EXPECT_EQ(cap.batches[2].blend, BlendMode::Add);
  EXPECT_TRUE(cap.batches[3].clipped);
  EXPECT_EQ(cap.batches[3].clip.width, 4);
}

}  // namespace
}  // namespace engine
