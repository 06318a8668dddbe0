// Animation clocks, tweens and delayed calls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Juggler.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Quad.h"

namespace engine {
namespace {

struct Ticker : IAnimatable {
  std::vector<double> advances;
  std::function<void()> during;
  void advanceTime(double s) override {
    advances.push_back(s);
    if (during) during();
  }
};

TEST(Juggler, APausedClockIgnoresAdvancesAndKeepsItsElapsedTime) {
  Juggler j;
  auto t = std::make_shared<Ticker>();
  j.add(t);
  j.add(t);  // twice keeps one
  j.advanceTime(0.5);
  j.pause();
  EXPECT_TRUE(j.isStop());
  j.advanceTime(2.0);
  j.start();
  EXPECT_FALSE(j.isStop());
  j.advanceTime(0.25);
  EXPECT_EQ(t->advances, (std::vector<double>{0.5, 0.25}));
  EXPECT_DOUBLE_EQ(j.elapsedTime(), 0.75);
}

TEST(Juggler, AddsAndRemovalsDuringAnAdvanceAreSafe) {
  Juggler j;
  auto first = std::make_shared<Ticker>(), second = std::make_shared<Ticker>(), late = std::make_shared<Ticker>();
  first->during = [&] {
    if (first->advances.size() == 1) {
      j.remove(second.get());
      j.add(late);
      j.remove(first.get());
    }
  };
  j.add(first);
  j.add(second);
  j.advanceTime(0.1);
  j.advanceTime(0.1);
  EXPECT_EQ(first->advances.size(), 1u);
  EXPECT_TRUE(second->advances.empty());
  EXPECT_EQ(late->advances, std::vector<double>{0.1});  // from the next advance on
  EXPECT_FALSE(j.contains(first.get()));
  EXPECT_TRUE(j.contains(late.get()));
}

TEST(Juggler, HoldsDisplayObjectsWeaklyAndNestedClocksAdvance) {
  auto outer = std::make_shared<Juggler>();
  auto inner = std::make_shared<Juggler>();
  outer->add(inner);
  auto clip =
      std::make_shared<MovieClip>(std::vector{Texture::fromPixels(1, 1, {}), Texture::fromPixels(1, 1, {})}, 10);
  inner->add(clip);
  outer->advanceTime(0.15);
  EXPECT_EQ(clip->currentFrame(), 1);
  MovieClip* raw = clip.get();
  clip.reset();  // the game let go: the clock does not keep it alive
  EXPECT_FALSE(inner->contains(raw));
  outer->advanceTime(0.15);
  EXPECT_EQ(inner->numObjects(), 0);
}

// Stopped clips ride the clock without being advanced; they move from the advance after play().
TEST(Juggler, StoppedClipsOnTheClockMoveOnlyOncePlayed) {
  auto frames = [] {
    return std::vector{Texture::fromPixels(1, 1, {}), Texture::fromPixels(1, 1, {}), Texture::fromPixels(1, 1, {})};
  };
  Juggler j;
  auto stopped = std::make_shared<MovieClip>(frames(), 10);
  stopped->stop();
  auto once = std::make_shared<MovieClip>(frames(), 10);
  once->setLoop(false);
  j.add(stopped);
  j.add(once);
  int onceDone = 0;
  once->addEventListener(Event::COMPLETE, [&](Event&) { ++onceDone; });
  j.advanceTime(0.35);  // `once` plays to its end, `stopped` stays put
  EXPECT_EQ(stopped->currentFrame(), 0);
  EXPECT_EQ(once->currentFrame(), 2);
  EXPECT_EQ(onceDone, 1);
  j.advanceTime(0.35);  // played out: nothing more, no second complete
  EXPECT_EQ(onceDone, 1);
  EXPECT_EQ(j.numObjects(), 2);  // idle clips stay on the clock
  stopped->play();
  j.advanceTime(0.15);
  EXPECT_EQ(stopped->currentFrame(), 1);  // from the play on, not from when it was added
  stopped->pause();
  j.advanceTime(0.5);
  EXPECT_EQ(stopped->currentFrame(), 1);
  once->setCurrentFrame(0);  // rewound, it plays again
  j.advanceTime(0.15);
  EXPECT_EQ(once->currentFrame(), 1);
}

// What a clip's handler does to clips after it in the same advance: one it plays moves this very
// advance, one it stops or removes does not, and one that dies meanwhile is dropped.
TEST(Juggler, AClipsHandlerActsOnLaterClipsInTheSameAdvance) {
  auto two = [] { return std::vector{Texture::fromPixels(1, 1, {}), Texture::fromPixels(1, 1, {})}; };
  Juggler j;
  auto driver = std::make_shared<MovieClip>(std::vector{Texture::fromPixels(1, 1, {})}, 10);
  driver->setLoop(false);
  auto played = std::make_shared<MovieClip>(two(), 10);
  played->stop();
  auto stopped = std::make_shared<MovieClip>(two(), 10);
  auto removed = std::make_shared<MovieClip>(two(), 10);
  auto dying = std::make_shared<MovieClip>(two(), 10);
  dying->stop();
  driver->addEventListener(Event::COMPLETE, [&](Event&) {
    played->play();
    stopped->pause();
    j.remove(removed.get());
    dying.reset();
  });
  for (const auto& c : {driver, played, stopped, removed, dying}) j.add(c);
  j.advanceTime(0.15);  // the driver's one frame ends: its handler runs first
  EXPECT_EQ(played->currentFrame(), 1);
  EXPECT_EQ(stopped->currentFrame(), 0);
  EXPECT_EQ(removed->currentFrame(), 0);
  EXPECT_FALSE(j.contains(removed.get()));
  EXPECT_EQ(j.numObjects(), 3);
}

TEST(Tween, MovesFadesAndCompletesWithTransitionAndDelay) {
  Juggler j;
  auto q = std::make_shared<Quad>(10, 10);
  int completes = 0;
  j.tween(q, 1.0, {.x = 100, .alpha = 0, .delay = 0.5, .onComplete = [&] { ++completes; }});
  j.advanceTime(0.5);
  EXPECT_FLOAT_EQ(q->x(), 0);
  j.advanceTime(0.5);
  EXPECT_FLOAT_EQ(q->x(), 50);
  EXPECT_FLOAT_EQ(q->alpha(), 0.5f);
  j.advanceTime(0.75);
  EXPECT_FLOAT_EQ(q->x(), 100);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(j.numObjects(), 0);  // finished work leaves the clock
  // Start values are taken when the tween starts, not when it is made.
  auto t = j.tween(q, 1.0, {.x = 0, .transition = Transitions::easeIn});
  q->setX(200);
  j.advanceTime(0.5);
  EXPECT_FLOAT_EQ(q->x(), 200 - 200 * 0.125f);
}

TEST(Tween, VisibilityAppliesAtTheEndAndCustomPropertiesUseSetters) {
  Juggler j;
  auto q = std::make_shared<Quad>(10, 10);
  q->setVisible(false);
  float volume = 1;
  auto t = j.tween(q, 0.3, {.visible = true});
  t->animate([&] { return volume; }, [&](float v) { volume = v; }, 0.5f);
  j.advanceTime(0.2);
  EXPECT_FALSE(q->visible());
  EXPECT_NEAR(volume, 1 - 0.5 * 2 / 3.0, 1e-5);
  j.advanceTime(0.2);
  EXPECT_TRUE(q->visible());
  EXPECT_FLOAT_EQ(volume, 0.5f);
}

TEST(Tween, RepeatsAndReverses) {
  Juggler j;
  auto q = std::make_shared<Quad>(1, 1);
  auto t = j.tween(q, 1.0, {.x = 10, .repeatCount = 2, .reverse = true});
  j.advanceTime(1.0);
  EXPECT_FLOAT_EQ(q->x(), 10);
  j.advanceTime(0.5);
  EXPECT_FLOAT_EQ(q->x(), 5);
  j.advanceTime(0.5);
  EXPECT_FLOAT_EQ(q->x(), 0);
  EXPECT_TRUE(t->isComplete());
}

TEST(Tween, WorkWhoseTargetIsGoneDoesNothing) {
  Juggler j;
  int calls = 0;
  float sideEffect = 0;
  {
    auto q = std::make_shared<Quad>(1, 1);
    auto t = j.tween(q, 1.0, {.x = 10, .onComplete = [&] { ++calls; }});
    t->animate([&] { return sideEffect; }, [&](float v) { sideEffect = v; }, 1);
    j.delayedCall(0.5, q, [&] { ++calls; });
  }
  j.advanceTime(2.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(sideEffect, 0);
  EXPECT_EQ(j.numObjects(), 0);
}

TEST(Tween, KillTweensOfStopsOnlyThatTarget) {
  Juggler j;
  auto a = std::make_shared<Quad>(1, 1), b = std::make_shared<Quad>(1, 1);
  bool aDone = false;
  j.tween(a, 1.0, {.x = 10, .onComplete = [&] { aDone = true; }});
  j.tween(a, 1.0, {.y = 10});
  j.tween(b, 1.0, {.x = 10});
  j.advanceTime(0.5);
  j.killTweensOf(a);
  std::shared_ptr<DisplayObject> base = a;  // the same object through another pointer type
  EXPECT_FALSE(j.containsTweensOf(base));
  j.advanceTime(1.0);
  EXPECT_FLOAT_EQ(a->x(), 5);
  EXPECT_FLOAT_EQ(a->y(), 5);
  EXPECT_FALSE(aDone);
  EXPECT_FLOAT_EQ(b->x(), 10);
}

TEST(Tween, KillTweensOfPassesOverAClipThatIsAlreadyGone) {
  Juggler j;
  auto gone = std::make_shared<MovieClip>(std::vector{Texture::fromPixels(1, 1, {})}, 10);
  j.add(gone);  // a clip is held weakly
  gone.reset();
  auto a = std::make_shared<Quad>(1, 1);
  j.tween(a, 1.0, {.x = 10});
  j.killTweensOf(a);
  j.advanceTime(1.0);
  EXPECT_FLOAT_EQ(a->x(), 0);
}

TEST(DelayedCall, RunsOnceWhenDueAndRepeatsWhenAsked) {
  Juggler j;
  std::vector<double> at;
  double now = 0;
  j.delayedCall(0.5, [&] { at.push_back(now); });
  auto rep = j.delayedCall(0.375, [&] { at.push_back(-now); });
  rep->setRepeatCount(3);
  for (int i = 0; i < 12; ++i) {  // steps that add up exactly
    now += 0.125;
    j.advanceTime(0.125);
  }
  EXPECT_EQ(at, (std::vector<double>{-0.375, 0.5, -0.75, -1.125}));
  // A paused clock holds its calls back.
  int held = 0;
  j.delayedCall(0.1, [&] { ++held; });
  j.pause();
  j.advanceTime(1);
  EXPECT_EQ(held, 0);
}

TEST(Transitions, EveryCurveStartsAtZeroEndsAtOneAndHasItsShape) {
  const struct {
    const char* name;
    float atQuarter;  // value at r = 0.25
  } cases[] = {{"linear", 0.25f},
               {"easeIn", 0.015625f},
               {"easeOut", 0.578125f},
               {"easeInOut", 0.0625f},
               {"easeInBack", -0.0641365f},
               {"easeOutBack", 0.8174f},
               {"easeInOutBack", -0.04385f},
               {"easeInElastic", -0.0055f},
               {"easeOutElastic", 0.911612f},
               {"easeInOutElastic", -0.0078125f},
               {"easeInBounce", 0.0273f},
               {"easeOutBounce", 0.4726f},
               {"easeInOutBounce", 0.1171875f}};
  for (const auto& c : cases) {
    const Transition t = Transitions::byName(c.name);
    EXPECT_NEAR(t(0), 0, 1e-5) << c.name;
    EXPECT_NEAR(t(1), 1, 1e-5) << c.name;
    EXPECT_NEAR(t(0.25f), c.atQuarter, 2e-3) << c.name;
  }
}

}  // namespace
}  // namespace engine
