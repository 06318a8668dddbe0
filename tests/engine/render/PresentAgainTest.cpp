// The window's frame is drawn only when something shown on the stage changed since the last
// one; otherwise the backend shows the last frame again. Every kind of change that shows draws,
// and changes nothing shows (a hidden branch, a value set to what it was) do not.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Counts the frames drawn and those shown again; refuses to show again when told to.
class CountingBackend : public RenderBackend {
 public:
  // Counts a frame when it begins, so one call to the renderer that draws adds exactly one.
  void beginFrame(float, float, uint32_t) override { ++drawn; }
  void draw(const RenderBatch&) override {}
  void endFrame() override {}
  bool presentAgain() override {
    // Returning false tells the renderer that the last frame is gone and must be drawn again, and
    // nothing is counted as shown.
    if (!canShowAgain) return false;
    ++shownAgain;
    return true;
  }
  int drawn = 0, shownAgain = 0;
  bool canShowAgain = true;
};

// A stage with one child for each kind of change the cases try. The handles stay public so that a
// case can reach straight into the tree.
struct Scene {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>(64, 64);
  std::shared_ptr<Quad> quad = std::make_shared<Quad>(8, 8, 0xFF0000);
  // Two branches start out not showing, this one through visibility and clear through alpha 0.
  // Each holds a quad that can move without altering the frame.
  std::shared_ptr<Sprite> hidden = std::make_shared<Sprite>();
  std::shared_ptr<Quad> inHidden = std::make_shared<Quad>(4, 4);
  std::shared_ptr<Sprite> clear = std::make_shared<Sprite>();
  std::shared_ptr<Quad> inClear = std::make_shared<Quad>(4, 4);
  std::shared_ptr<TextField> text = std::make_shared<TextField>(40, 10, "12");
  // Shared by the image and the movie clip's first frame, so changing its pixels concerns both.
  std::shared_ptr<Texture> picture = Texture::fromPixels(2, 2, {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu});
  std::shared_ptr<Texture> other = Texture::fromPixels(2, 2, {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u});
  std::shared_ptr<Image> image = std::make_shared<Image>(picture);
  // At 10 frames a second a picture lasts 0.1 s: advancing by 0.15 s reaches the second one, and
  // 0.01 s stays in the first.
  std::shared_ptr<MovieClip> clip = std::make_shared<MovieClip>(std::vector{picture, other}, 10);

  Scene() {
    // The quad is child 0 and the text child 3, so the reordering case, which sends the quad to
    // index 3, moves it past other children.
    stage->addChild(quad);
    hidden->setVisible(false);
    hidden->addChild(inHidden);
    stage->addChild(hidden);
    clear->setAlpha(0);
    clear->addChild(inClear);
    stage->addChild(clear);
    stage->addChild(text);
    stage->addChild(image);
    stage->addChild(clip);
  }
};

// Each case presents twice to settle the frame, makes its change, then presents twice more. This
// shows whether the change is noticed and that it is noticed once.
TEST(PresentAgain, OnlyAChangeThatShowsDrawsTheFrameAgain) {
  const struct {
    const char* what;
    std::function<void(Scene&)> change;
    bool draws;
  } cases[] = {
      {"nothing", [](Scene&) {}, false},
      {"a move", [](Scene& s) { s.quad->setX(3); }, true},
      {"a move to where it is", [](Scene& s) { s.quad->setX(0); }, false},
      {"a turn", [](Scene& s) { s.quad->setRotation(0.5f); }, true},
      {"a scale through the width", [](Scene& s) { s.quad->setWidth(16); }, true},
      {"a colour", [](Scene& s) { s.quad->setColor(0x00FF00); }, true},
      {"a corner's alpha", [](Scene& s) { s.quad->setVertexAlpha(2, 0.5f); }, true},
      {"a blend mode", [](Scene& s) { s.quad->setBlendMode(BlendMode::Add); }, true},
      {"hiding", [](Scene& s) { s.quad->setVisible(false); }, true},
      {"showing a hidden branch", [](Scene& s) { s.hidden->setVisible(true); }, true},
      {"a move inside a hidden branch", [](Scene& s) { s.inHidden->setX(5); }, false},
      {"fading in a clear branch", [](Scene& s) { s.clear->setAlpha(0.5f); }, true},
      {"a move inside a clear branch", [](Scene& s) { s.inClear->setY(5); }, false},
      {"a new child", [](Scene& s) { s.stage->addChild(std::make_shared<Quad>(2, 2)); }, true},
      {"a child taken away", [](Scene& s) { s.quad->removeFromParent(); }, true},
      {"children reordered", [](Scene& s) { s.stage->setChildIndex(s.quad.get(), 3); }, true},
      {"a clip rectangle",
       [](Scene& s) {
         s.stage->setClipRect(Rect{0, 0, 10, 10});
       },
       true},
      {"a text", [](Scene& s) { s.text->setText("13"); }, true},
      {"the same text", [](Scene& s) { s.text->setText("12"); }, false},
      {"a picture", [](Scene& s) { s.image->setTexture(s.other); }, true},
      {"a mapping", [](Scene& s) { s.image->setTexCoords(1, 0.5f, 0); }, true},
      {"a clip into its next frame", [](Scene& s) { s.clip->advanceTime(0.15); }, true},
      {"a clip within its frame", [](Scene& s) { s.clip->advanceTime(0.01); }, false},
      {"the stage's colour", [](Scene& s) { s.stage->setColor(0x123456); }, true},
      {"a drawn picture's pixels given back", [](Scene& s) { std::vector<uint32_t>().swap(s.picture->data()->pixels); },
       true},
      {"a drawn picture's pixels changed", [](Scene& s) { ++s.picture->data()->version; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Scene, backend and renderer are new for each case, so neither a change nor a remembered
    // frame leaks into the next.
    Scene s;
    CountingBackend backend;
    Renderer r;
    EXPECT_TRUE(r.presentStage(*s.stage, backend)) << "the first frame is drawn";
    // Without this check, a renderer that drew every time would pass the cases that expect a
    // drawing.
    EXPECT_FALSE(r.presentStage(*s.stage, backend)) << "an unchanged frame is shown again";
    c.change(s);
    EXPECT_EQ(r.presentStage(*s.stage, backend), c.draws);
    // The first present accounts for one drawing, and a change that shows adds the second.
    EXPECT_EQ(backend.drawn, c.draws ? 2 : 1);
    // A change must be used up by the frame that draws it. One that stayed pending would cause
    // drawing on every later frame.
    EXPECT_FALSE(r.presentStage(*s.stage, backend)) << "after the change the frame holds again";
  }
}

TEST(PresentAgain, AScreenshotBetweenFramesAndABackendWithoutTheLastFrame) {
  Scene s;
  // One renderer serves both backends, so what it remembers about the last presented frame must
  // not be confused between them.
  CountingBackend window, screenshot;
  Renderer r;
  r.presentStage(*s.stage, window);
  // A screenshot draws whatever happened; the window still shows its frame again.
  r.renderStage(*s.stage, screenshot);
  // The stage has not changed and the window's backend can still show its frame, so the
  // renderStage call in between must not force a drawing.
  EXPECT_FALSE(r.presentStage(*s.stage, window));
  EXPECT_EQ(screenshot.drawn, 1);
  // A backend that lost its frame (resized, its pictures gone) is drawn for, and so is another.
  window.canShowAgain = false;
  // The stage is unchanged here too, so the refusal from presentAgain alone causes this drawing.
  EXPECT_TRUE(r.presentStage(*s.stage, window));
  EXPECT_EQ(window.drawn, 2);
  // The last frame presented went to the window. This backend is willing to show again and has
  // drawn this very stage, yet a change of backend still calls for a drawing.
  EXPECT_TRUE(r.presentStage(*s.stage, screenshot));
}

}  // namespace
}  // namespace engine
