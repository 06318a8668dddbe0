// The display-list dump gives each object's box on the stage, so that a script finds a button by
// name and taps its centre.
#include "engine/platform/HeadlessTree.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"

namespace engine {
namespace {

struct Box {
  float x = -1, y = -1, width = -1, height = -1;
};

// The box the dump gives the object named `name`.
Box boxOf(const std::string& dump, const std::string& name) {
  std::istringstream lines(dump);
  const std::string key = " name=\"" + name + "\" ";
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(key);
    if (at == std::string::npos) continue;
    Box b;
    std::sscanf(line.c_str() + at + key.size(), "x=%f y=%f width=%f height=%f", &b.x, &b.y, &b.width, &b.height);
    return b;
  }
  ADD_FAILURE() << "no " << name << " in\n" << dump;
  return {};
}

TEST(HeadlessTree, BoxesAreOnTheStageAfterEveryParentTransform) {
  // stage
  //   window at (100, 50), scale 2
  //     panel at (10, 20) with pivot (5, 5)
  //       ok (30 x 10) at (0, 4)
  //     turned (20 x 8) at (40, 0), a quarter turn
  //   hidden (invisible, at (7, 9))
  auto stage = std::make_shared<Stage>();
  auto window = std::make_shared<Sprite>();
  window->setName("window");
  window->setX(100);
  window->setY(50);
  window->setScale(2);
  auto panel = std::make_shared<Sprite>();
  panel->setName("panel");
  panel->setX(10);
  panel->setY(20);
  panel->setPivotX(5);
  panel->setPivotY(5);
  auto ok = std::make_shared<Quad>(30, 10);
  ok->setName("ok");
  ok->setY(4);
  auto turned = std::make_shared<Quad>(20, 8);
  turned->setName("turned");
  turned->setX(40);
  turned->setRotation(std::numbers::pi_v<float> / 2);
  auto hidden = std::make_shared<Quad>(3, 3);
  hidden->setName("hidden");
  hidden->setX(7);
  hidden->setY(9);
  hidden->setVisible(false);
  stage->addChild(window);
  window->addChild(panel);
  panel->addChild(ok);
  window->addChild(turned);
  stage->addChild(hidden);

  const std::string dump = HeadlessTree::dump(*stage);
  EXPECT_EQ(dump.rfind("Stage name=\"\" x=0 y=0 width=320 height=568 visible=true", 0), 0u) << dump;
  struct Case {
    const char* name;
    Box expected;
  };
  const Case cases[] = {
      {"ok", {110, 88, 60, 20}},  // 100 + 2 * (10 - 5), 50 + 2 * (20 - 5 + 4)
      {"panel", {110, 88, 60, 20}},
      {"turned", {164, 50, 16, 40}},  // turned about its corner: it hangs to the left of x 40
      {"window", {110, 50, 70, 58}},
      {"hidden", {7, 9, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Box b = boxOf(dump, c.name);
    EXPECT_NEAR(b.x, c.expected.x, 0.01);
    EXPECT_NEAR(b.y, c.expected.y, 0.01);
    EXPECT_NEAR(b.width, c.expected.width, 0.01);
    EXPECT_NEAR(b.height, c.expected.height, 0.01);
  }

  // A tap at the centre of the dumped box lands on the button.
  const Box b = boxOf(dump, "ok");
  const EventDispatcher* hit = nullptr;
  ok->addEventListener(Event::TOUCH, [&](Event& e) { hit = e.target(); });
  stage->touch(0, TouchPhase::Began, b.x + b.width / 2, b.y + b.height / 2);
  stage->touch(0, TouchPhase::Ended, b.x + b.width / 2, b.y + b.height / 2);
  EXPECT_EQ(hit, ok.get());
}

}  // namespace
}  // namespace engine
