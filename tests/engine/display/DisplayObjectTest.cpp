// Properties, child order, sizes and bounds of display objects.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/display/Image.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"

namespace engine {
namespace {

// Checks how display objects normalise the values set on them and how containers keep their
// children. Property tests set values on a loose Quad, Sprite or Image and read them back through
// getters or through derived values such as width(), bounds() and transformationMatrix(). Child
// order is compared as a list of names, so the quads in those tests are named when they are made.
// The first test needs whole stages, because there the sequence of edits and markDrawn() calls is
// itself what is checked.
constexpr float pi = std::numbers::pi_v<float>;

// Lists the names from bottom to top, so one comparison checks both membership and order.
std::vector<std::string> names(const DisplayObjectContainer& c) {
  std::vector<std::string> out;
  for (const auto& child : c.children()) out.push_back(child->name());
  return out;
}

std::shared_ptr<Quad> quad(const std::string& name, float w = 10, float h = 10) {
  auto q = std::make_shared<Quad>(w, h);
  q->setName(name);
  return q;
}

TEST(DisplayObject, EachStageHearsOfItsOwnChangesWhicheverStagesWereDrawn) {
  auto a = std::make_shared<Stage>(), b = std::make_shared<Stage>();
  auto onA = std::make_shared<Quad>(10, 10), onB = std::make_shared<Quad>(10, 10);
  a->addChild(onA);
  b->addChild(onB);
  EXPECT_TRUE(a->changedSinceDrawn() && b->changedSinceDrawn()) << "a new stage is still to draw";
  a->markDrawn();
  onB->setX(1);  // b, never drawn, has changed anyway
  // a was drawn just before, so its flag has to be raised by this edit, even though b changed
  // first.
  onA->setX(1);
  EXPECT_TRUE(a->changedSinceDrawn());
  a->markDrawn();
  b->markDrawn();
  b->markDrawn();  // twice: still one stage drawn
  onB->setX(2);
  EXPECT_FALSE(a->changedSinceDrawn());
  EXPECT_TRUE(b->changedSinceDrawn());
  // Hiding counts as a change too, since the stage looks different without the quad.
  onA->setVisible(false);
  EXPECT_TRUE(a->changedSinceDrawn());
  {
    // Stages that go, drawn or not, leave the others as they were.
    auto drawn = std::make_shared<Stage>(), undrawn = std::make_shared<Stage>();
    drawn->markDrawn();
  }
  a->markDrawn();
  b->markDrawn();
  onA->setVisible(true);
  EXPECT_TRUE(a->changedSinceDrawn());
  EXPECT_FALSE(b->changedSinceDrawn());
  onB->setY(3);
  EXPECT_TRUE(b->changedSinceDrawn());
  a->markDrawn();
  auto hidden = std::make_shared<Quad>(5, 5);
  hidden->setVisible(false);
  a->addChild(hidden);
  // Clears whatever adding the child did to the flag, so that only the move below is tested.
  a->markDrawn();
  hidden->setX(4);
  EXPECT_FALSE(a->changedSinceDrawn()) << "what does not show changes nothing on the stage";
}

TEST(DisplayObject, AlphaStaysWithinZeroAndOne) {
  const struct {
    float in, out;
  } cases[] = {{-0.5f, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {1.7f, 1}, {NAN, 0}, {-INFINITY, 0}, {INFINITY, 1}};
  for (const auto& c : cases) {
    Quad q(1, 1);
    // Starts from a value no case expects: a NaN that was merely ignored would leave 0.5 instead
    // of 0.
    q.setAlpha(0.5f);
    q.setAlpha(c.in);
    EXPECT_FLOAT_EQ(q.alpha(), c.out) << c.in;
  }
  // Fades that step past the end land on the limit, not beyond it.
  Quad q(1, 1);
  // Fifteen steps of 0.1 make 1.5, more than the whole range, so the fade crosses zero wherever it
  // starts.
  for (int i = 0; i < 15; ++i) q.setAlpha(q.alpha() - 0.1f);
  EXPECT_EQ(q.alpha(), 0);
}

TEST(DisplayObject, RotationReadsBackWithinPlusMinusPi) {
  // Whole turns are taken off: 1.5 pi less 2 pi is -0.5 pi, and -7 pi + 0.1 plus 6 pi is -pi +
  // 0.1. For 1000, remainder() takes off 159 turns and leaves about 0.97.
  const struct {
    float in, out;
  } cases[] = {{0.5f, 0.5f},
               {1.5f * pi, -0.5f * pi},
               {-1.5f * pi, 0.5f * pi},
               {4 * pi + 0.25f, 0.25f},
               {-7 * pi + 0.1f, -pi + 0.1f},
               {1000.f, std::remainder(1000.f, 2 * pi)}};
  for (const auto& c : cases) {
    Quad q(1, 1);
    q.setRotation(c.in);
    EXPECT_NEAR(q.rotation(), c.out, 1e-3) << c.in;
  }
}

TEST(DisplayObject, WidthAndHeightIncludeScaleAndRotation) {
  // Scale applies before rotation: 40 by 20 at scaleX 2 is 80 by 20, and a quarter turn makes it
  // 20 by 80. A negative scale mirrors but still gives a positive size.
  const struct {
    float scaleX, scaleY, rotation, width, height;
  } cases[] = {
      {1, 1, 0, 40, 20}, {2, 0.5f, 0, 80, 10}, {-1, 1, 0, 40, 20}, {1, 1, pi / 2, 20, 40}, {2, 1, pi / 2, 20, 80}};
  for (const auto& c : cases) {
    Quad q(40, 20);
    q.setScaleX(c.scaleX);
    q.setScaleY(c.scaleY);
    q.setRotation(c.rotation);
    EXPECT_NEAR(q.width(), c.width, 1e-3);
    EXPECT_NEAR(q.height(), c.height, 1e-3);
  }
  Quad q(40, 20);
  q.setScaleX(3);
  // The size setters replace the scale instead of multiplying it: 20 / 40 gives 0.5 whatever the
  // earlier 3, and 60 / 20 gives 3.
  q.setWidth(20);
  EXPECT_FLOAT_EQ(q.scaleX(), 0.5f);
  q.setHeight(60);
  EXPECT_FLOAT_EQ(q.scaleY(), 3);
  // A container's size is its children's extent in its parent's space, scale included.
  Sprite s;
  auto a = quad("a", 10, 10);
  auto b = quad("b", 10, 10);
  b->setX(30);
  b->setY(5);
  s.addChild(a);
  s.addChild(b);
  s.setScale(2);
  // The children span 0 to 40 across and 0 to 15 down, which scale 2 turns into 80 by 30.
  EXPECT_FLOAT_EQ(s.width(), 80);
  EXPECT_FLOAT_EQ(s.height(), 30);
}

TEST(DisplayObject, PivotSkewAndMatrixPlaceCorners) {
  Quad q(10, 20);
  q.setPivotX(5);
  q.setPivotY(10);
  q.setX(100);
  q.setY(50);
  // The pivot, not the top left corner, lands on the position: 100 - 5 = 95 and 50 - 10 = 40.
  const Rect b = q.bounds();
  EXPECT_FLOAT_EQ(b.x, 95);
  EXPECT_FLOAT_EQ(b.y, 40);
  // A skew of pi about y mirrors horizontally.
  q.setSkewY(pi);
  // Relative to the pivot the corner (10, 0) is (5, -10); mirrored it is (-5, -10), which lands on
  // (95, 40).
  const Point p = q.transformationMatrix().apply(10, 0);
  EXPECT_NEAR(p.x, 100 - 5, 1e-3);
  EXPECT_NEAR(p.y, 40, 1e-3);
  EXPECT_NEAR(q.width(), 10, 1e-3);
}

TEST(Container, AddChildPutsOnTopAndReAddingMovesToTop) {
  Sprite s;
  auto a = quad("a"), b = quad("b"), c = quad("c");
  s.addChild(a);
  s.addChild(b);
  s.addChild(c);
  EXPECT_EQ(names(s), (std::vector<std::string>{"a", "b", "c"}));
  s.addChild(a);
  EXPECT_EQ(names(s), (std::vector<std::string>{"b", "c", "a"}));
  s.addChildAt(a, 0);
  EXPECT_EQ(names(s), (std::vector<std::string>{"a", "b", "c"}));
  s.setChildIndex(c.get(), 0);
  EXPECT_EQ(names(s), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(s.getChildByName("a"), a);
  EXPECT_EQ(s.getChildByName("zz"), nullptr);
  EXPECT_EQ(s.getChildIndex(b.get()), 2);

  // Adding to another container moves the child there.
  Sprite other;
  other.addChild(b);
  EXPECT_EQ(names(s), (std::vector<std::string>{"c", "a"}));
  EXPECT_EQ(b->parent(), &other);

  // Takes a raw pointer but returns the shared one, so the caller can keep the child; a child that
  // is not there gives null.
  EXPECT_EQ(s.removeChild(c.get()), c);
  EXPECT_EQ(c->parent(), nullptr);
  EXPECT_EQ(s.removeChild(c.get()), nullptr);
  a->removeFromParent();
  EXPECT_EQ(s.numChildren(), 0);
}

TEST(Container, RefusesLoopsAndOutlivedParents) {
  auto outer = std::make_shared<Sprite>();
  auto inner = std::make_shared<Sprite>();
  outer->addChild(inner);
  inner->addChild(outer);  // would make a cycle
  EXPECT_EQ(inner->numChildren(), 0);
  auto child = quad("c");
  {
    // Only the parent dies with this block. The test still holds the child, whose parent pointer
    // must be cleared or it would point at freed memory.
    auto parent = std::make_shared<Sprite>();
    parent->addChild(child);
  }
  EXPECT_EQ(child->parent(), nullptr);
}

TEST(Container, DisposeDropsListenersOfTheWholeSubtree) {
  auto s = std::make_shared<Sprite>();
  auto q = quad("q");
  s->addChild(q);
  int calls = 0;
  q->addEventListener("ping", [&](Event&) { ++calls; });
  // s has no parent, so disposing must work even when there is nothing to detach from.
  s->removeFromParent(true);
  q->dispatchEventWith("ping");
  EXPECT_EQ(calls, 0);
}

TEST(Image, TexCoordsSurviveTextureChangesAndOutOfRangeCornersAreIgnored) {
  auto t1 = Texture::fromPixels(4, 4, {}, "one");
  auto t2 = Texture::fromPixels(8, 8, {}, "two");
  Image img(t1);
  img.setTexCoords(1, 0.5f, 0);
  img.setTexCoords(3, 0.5f, 1);
  // The corners run from 0 to 3, so 7 must change nothing.
  img.setTexCoords(7, 9, 9);
  img.setTexture(t2);
  EXPECT_FLOAT_EQ(img.texCoords(1).x, 0.5f);
  EXPECT_FLOAT_EQ(img.texCoords(3).x, 0.5f);
  EXPECT_FLOAT_EQ(img.texCoords(0).x, 0);
  EXPECT_FLOAT_EQ(img.width(), 4);  // size stays until readjusted
  img.readjustSize();
  EXPECT_FLOAT_EQ(img.width(), 8);
  EXPECT_EQ(img.textureName(), "two");
}

}  // namespace
}  // namespace engine
