// Hit testing, touch phases and bubbling, and buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"

namespace engine {
namespace {

// Checks which object a point hits, how the phases of a finger are routed and how buttons react to
// them. Positions are given in stage coordinates: with the panel at 100 and scale 2, a point maps
// to (stage - 100) / 2, so 110 is 5 and lies in both quads, while 160 is 30 and lies in back only.
// Tests feed phases through stage->touch(), and Began must come first, since it picks the target
// that later phases keep. The button tests build their own stages and watch the order in which the
// button and its parents react.
class Touches : public ::testing::Test {
 public:
  // panel at (100, 100) scaled 2, holding `front` (0..20) over `back` (0..40).
  void SetUp() override {
    panel->setName("panel");
    back->setName("back");
    front->setName("front");
    stage->addChild(panel);
    panel->addChild(back);
    // Added after back, so it lies on top and is hit first where the two overlap.
    panel->addChild(front);
    panel->setX(100);
    panel->setY(100);
    panel->setScale(2);
  }
  // Turns a miss into the text "null", so that hits and misses can be compared in the same way.
  std::string hitName(float x, float y) {
    DisplayObject* hit = stage->hitTest({x, y});
    return hit ? hit->name() : "null";
  }
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
  std::shared_ptr<Quad> back = std::make_shared<Quad>(40, 40);
  std::shared_ptr<Quad> front = std::make_shared<Quad>(20, 20);
};

TEST_F(Touches, HitTestingRespectsVisibleTouchableAndClip) {
  // Lets a point on empty stage, which hits the stage itself, be told apart from a point outside
  // it, which hits nothing.
  stage->setName("stage");
  const struct {
    const char* what;
    std::function<void(Touches&)> change;
    float x, y;
    const char* expected;
  } cases[] = {
      {"topmost", [](Touches&) {}, 110, 110, "front"},
      {"beneath", [](Touches&) {}, 160, 160, "back"},
      {"nothing", [](Touches&) {}, 10, 10, "stage"},
      {"hidden front", [](Touches& t) { t.front->setVisible(false); }, 110, 110, "back"},
      {"untouchable front", [](Touches& t) { t.front->setTouchable(false); }, 110, 110, "back"},
      {"untouchable panel", [](Touches& t) { t.panel->setTouchable(false); }, 110, 110, "stage"},
      {"hidden panel", [](Touches& t) { t.panel->setVisible(false); }, 160, 160, "stage"},
      {"clipped",
       [](Touches& t) {
         // The clip is in the panel's own space: 0 to 30 covers 100 to 160 on the stage. 170 is
         // outside it, although back reaches to 180.
         t.panel->setClipRect(Rect{0, 0, 30, 30});
       },
       170, 170, "stage"},
      {"inside clip",
       [](Touches& t) {
         // 150 maps to 25, which is within the clip and past front's edge at 20, so back is hit.
         t.panel->setClipRect(Rect{0, 0, 30, 30});
       },
       150, 150, "back"},
      {"transparent but touchable", [](Touches& t) { t.front->setAlpha(0); }, 110, 110, "front"},
      {"off the stage", [](Touches&) {}, -5, 10, "null"},
  };
  for (const auto& c : cases) {
    // Run again by hand for each case. Adding the same children once more only moves them to the
    // top in turn, so the order comes out the same.
    SetUp();
    // SetUp does not touch these properties, so a change made by one case would leak into the next
    // without this reset.
    front->setVisible(true), front->setTouchable(true), front->setAlpha(1);
    panel->setVisible(true), panel->setTouchable(true), panel->setClipRect(std::nullopt);
    c.change(*this);
    EXPECT_EQ(hitName(c.x, c.y), c.expected) << c.what;
  }
}

TEST_F(Touches, PhasesGoToTheTargetOfTheDownAndBubble) {
  std::vector<std::string> log;
  auto record = [&](const std::string& who) {
    // The handler keeps its own copy of the name, as it runs long after record() has returned, but
    // shares the one log.
    return [&log, who](Event& e) {
      auto* te = e.as<TouchEvent>();
      const Touch& t = te->touches().front();
      const char* phase = t.phase == TouchPhase::Began ? "began" : t.phase == TouchPhase::Moved ? "moved" : "ended";
      // Logs both the listener and the touch's target, which differ once the event has bubbled
      // above front.
      log.push_back(who + ":" + phase + ":" + t.target->name());
    };
  };
  front->addEventListener(Event::TOUCH, record("front"));
  panel->addEventListener(Event::TOUCH, record("panel"));
  stage->addEventListener(Event::TOUCH, record("stage"));
  // The point lies over front, so front becomes the target and the event climbs from there through
  // panel to stage.
  stage->touch(0, TouchPhase::Began, 110, 110);
  stage->touch(0, TouchPhase::Moved, 300, 500);  // wandered off: still the same target
  stage->touch(0, TouchPhase::Ended, 300, 500);
  stage->touch(0, TouchPhase::Moved, 110, 110);  // no finger down: nothing
  EXPECT_EQ(log, (std::vector<std::string>{"front:began:front", "panel:began:front", "stage:began:front",
                                           "front:moved:front", "panel:moved:front", "stage:moved:front",
                                           "front:ended:front", "panel:ended:front", "stage:ended:front"}));
}

TEST_F(Touches, CarriesIdsPreviousPositionsAndLocalCoordinates) {
  std::vector<Touch> seen;
  std::vector<Point> local, movement;
  back->addEventListener(Event::TOUCH, [&](Event& e) {
    const Touch* t = e.as<TouchEvent>()->getTouch(*back);
    // On failure this leaves only the handler, not the test; the size check after the touches then
    // stops the test before it reads missing entries.
    ASSERT_NE(t, nullptr);
    // Copied so that the values can be checked after delivery has ended.
    seen.push_back(*t);
    local.push_back(t->getLocation(*back));
    movement.push_back(t->getMovement(*panel));
  });
  stage->touch(3, TouchPhase::Began, 160, 150);
  stage->touch(3, TouchPhase::Moved, 170, 140);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].id, 3);
  EXPECT_FLOAT_EQ(seen[1].previousGlobalX, 160);
  EXPECT_FLOAT_EQ(seen[1].previousGlobalY, 150);
  // (160 - 100) / 2 = 30 and (150 - 100) / 2 = 25.
  EXPECT_FLOAT_EQ(local[0].x, 30);
  EXPECT_FLOAT_EQ(local[0].y, 25);
  // The finger moved by (10, -10) on the stage, which is half as much in the panel's space of
  // scale 2.
  EXPECT_FLOAT_EQ(movement[1].x, 5);
  EXPECT_FLOAT_EQ(movement[1].y, -5);
}

TEST(ButtonTouch, TriggersOnReleaseWhenEnabledAndNearAndIsItsOwnTarget) {
  // The press is at 10 on a button 40 wide. A release at 80 is 40 past the edge and still counts;
  // one at 200 is 160 past it and does not.
  const struct {
    const char* what;
    bool enabled;
    float releaseX;
    bool triggers;
  } cases[] = {{"tap", true, 20, true},
               {"release a little off", true, 80, true},
               {"dragged far away", true, 200, false},
               {"disabled", false, 20, false}};
  for (const auto& c : cases) {
    auto stage = std::make_shared<Stage>();
    auto tex = Texture::fromPixels(40, 20, {}, "btn");
    auto button = std::make_shared<Button>(tex, "OK");
    button->setName("upgrade");
    button->setEnabled(c.enabled);
    stage->addChild(button);
    int triggered = 0;
    std::string target;
    button->addEventListener(Event::TRIGGERED, [&](Event&) { ++triggered; });
    // Each phase overwrites the name, so the last one is kept. It must be the button itself, not
    // one of the children it is built from, even when the button is disabled.
    stage->addEventListener(Event::TOUCH,
                            [&](Event& e) { target = e.as<TouchEvent>()->touches().front().target->name(); });
    stage->touch(0, TouchPhase::Began, 10, 10);
    stage->touch(0, TouchPhase::Moved, c.releaseX, 10);
    stage->touch(0, TouchPhase::Ended, c.releaseX, 10);
    EXPECT_EQ(triggered, c.triggers ? 1 : 0) << c.what;
    EXPECT_EQ(target, "upgrade") << c.what;
    // The button must be up again after each case, including those where it did not trigger.
    EXPECT_FALSE(button->isDown());
  }
}

TEST(ButtonTouch, ParentsHearTheTouchAfterTheButtonActedAndListenerRemovalKeepsItWorking) {
  auto stage = std::make_shared<Stage>();
  auto panel = std::make_shared<Sprite>();
  auto button = std::make_shared<Button>(Texture::fromPixels(40, 20, {}, "btn"));
  stage->addChild(panel);
  panel->addChild(button);
  std::vector<std::string> log;
  button->addEventListener(Event::TRIGGERED, [&](Event&) { log.push_back("triggered"); });
  panel->addEventListener(Event::TOUCH, [&](Event& e) {
    // Asks for Ended only, so the press leaves no entry in the log.
    if (e.as<TouchEvent>()->getTouch(*panel, TouchPhase::Ended)) log.push_back("panel saw end");
  });
  button->setScaleWhenDown(0.5f);
  stage->touch(0, TouchPhase::Began, 5, 5);
  // The scale is applied to the button's first child, which is why it is read there and not on the
  // button.
  EXPECT_FLOAT_EQ(button->getChildAt(0)->scaleX(), 0.5f);
  stage->touch(0, TouchPhase::Ended, 5, 5);
  // The button handles the release before the event bubbles, so a parent already sees the effects
  // of the trigger.
  EXPECT_EQ(log, (std::vector<std::string>{"triggered", "panel saw end"}));
  // The press handling is the button's own, not a listener a caller could strip.
  button->removeEventListeners();
  // Attached anew, because the removal above took the earlier trigger listener with it.
  button->addEventListener(Event::TRIGGERED, [&](Event&) { log.push_back("again"); });
  stage->touch(0, TouchPhase::Began, 5, 5);
  stage->touch(0, TouchPhase::Ended, 5, 5);
  // The panel's listener is still there, as only the button's were removed. The log now holds four
  // entries, with the button's again ahead of the panel's.
  EXPECT_EQ(log.back(), "panel saw end");
  EXPECT_EQ(log[log.size() - 2], "again");
}

TEST(ButtonTouch, CarriesUserDataAndALabel) {
  Button b(Texture::fromPixels(40, 20, {}, "btn"), "Start");
  b.userData = 42;
  // any_cast must name the exact stored type, here int, or it throws.
  EXPECT_EQ(std::any_cast<int>(b.userData), 42);
  EXPECT_EQ(b.text(), "Start");
  // The label's box takes the width of the 40 pixel texture, not that of the text.
  EXPECT_FLOAT_EQ(b.label().boxWidth(), 40);
}

}  // namespace
}  // namespace engine
