// The frame loop in process: the order of a frame's steps, virtual time, the stopped framework
// while deactivated, and the back key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Juggler.h"
#include "engine/display/EnterFrameEvent.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "engine/platform/App.h"
#include "engine/platform/Runtime.h"
#include "engine/util/Clock.h"
#include "engine/util/FrameHooks.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Frame hooks, the Runtime instance and the default juggler are shared by the whole process, so
// each test records the ids it registers here and TearDown undoes what would leak into the next
// test.
class FrameLoop : public ::testing::Test {
 protected:
  // Hooks and listeners go first: their lambdas hold references to locals of the test body, which
  // are gone by now, so none may still be registered when notifyActivate runs. The purge drops
  // delayed calls and tweens for the same reason.
  void TearDown() override {
    for (int id : hooks) FrameHooks::remove(id);
    for (int id : runtimeListeners) Runtime::instance().removeListener(id);
    Runtime::instance().clearExitRequest();
    // A test that ends while deactivated would leave the next one with a stopped framework.
    if (!Runtime::instance().active()) Runtime::instance().notifyActivate();
    Juggler::defaultJuggler()->purge();
    if (!script.empty()) fs::remove(script);
  }
  App::Options headless(const std::string& scriptText = {}) {
    App::Options o;
    o.headless = true;
    if (!scriptText.empty()) {
      // The process id keeps test processes running side by side from overwriting each other's
      // script.
      script = (fs::temp_directory_path() / ("fw_loop_" + std::to_string(::getpid()) + ".txt")).string();
      // The temporary stream closes at the end of this statement, so the text is on disk before an
      // App opens the file.
      std::ofstream(script) << scriptText;
      o.script = script;
    }
    return o;
  }
  std::vector<int> hooks, runtimeListeners;
  std::string script;
};

TEST_F(FrameLoop, AFrameRunsInputHooksEnterFrameClockInThatOrder) {
  App app(headless("1 tap 5 5\n"));
  ASSERT_TRUE(app.start());
  std::vector<std::string> log;
  auto q = std::make_shared<Quad>(20, 20);
  app.stage().addChild(q);
  q->addEventListener(Event::TOUCH, [&](Event& e) {
    // Only the Began phase is logged, so the tap's release adds no second entry.
    if (e.as<TouchEvent>()->getTouch(*q, TouchPhase::Began)) log.push_back("touch");
  });
  q->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("enterFrame"); });
  hooks.push_back(FrameHooks::add([&](double) { log.push_back("hooks"); }));
  // One millisecond is shorter than a frame (about 16.7 ms), so the call falls due in the first
  // step, and it fires only once.
  Juggler::defaultJuggler()->delayedCall(0.001, [&] { log.push_back("clock"); });
  app.step();
  app.step();
  // Frames count from 0, so the first step has no touch and the tap of frame 1 leads the second.
  EXPECT_EQ(log, (std::vector<std::string>{"hooks", "enterFrame", "clock", "touch", "hooks", "enterFrame"}));
}

TEST_F(FrameLoop, HeadlessTimeMovesExactlyOneSixtiethASecondPerFrame) {
  App app(headless());
  ASSERT_TRUE(app.start());
  std::vector<double> passed;
  auto q = std::make_shared<Quad>(1, 1);
  app.stage().addChild(q);
  q->addEventListener(Event::ENTER_FRAME, [&](Event& e) { passed.push_back(e.as<EnterFrameEvent>()->passedTime()); });
  const double before = Clock::instance().nowMs();
  for (int i = 0; i < 60; ++i) app.step();
  // The clock counts milliseconds, about 1000 for 60 frames, while passedTime below is in seconds.
  EXPECT_DOUBLE_EQ(Clock::instance().nowMs() - before, 60 * (1000.0 / 60));
  ASSERT_EQ(passed.size(), 60u);
  for (double s : passed) EXPECT_DOUBLE_EQ(s, 1.0 / 60);
}

TEST_F(FrameLoop, WhileDeactivatedNoFrameEventsOrClocksButServicesRun) {
  App app(headless("2 deactivate\n5 activate\n"));
  ASSERT_TRUE(app.start());
  int frames = 0, hookRuns = 0, deactivations = 0;
  auto q = std::make_shared<Quad>(1, 1);
  app.stage().addChild(q);
  q->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
  hooks.push_back(FrameHooks::add([&](double) { ++hookRuns; }));
  runtimeListeners.push_back(Runtime::instance().onDeactivate([&] { ++deactivations; }));
  auto clockTarget = std::make_shared<Quad>(1, 1);
  Juggler::defaultJuggler()->tween(clockTarget, 1.0, {.x = 60});
  for (int i = 0; i < 8; ++i) app.step();
  EXPECT_EQ(frames, 5);  // frames 0, 1, 5, 6, 7
  EXPECT_EQ(hookRuns, 8);
  EXPECT_EQ(deactivations, 1);
  // Had the three stopped frames counted, x would be 8.
  EXPECT_NEAR(clockTarget->x(), 5, 1e-3);  // five frames of a 60-frame tween
}

TEST_F(FrameLoop, TheBackKeyLeavesUnlessAListenerKeepsIt) {
  int exiting = 0;
  runtimeListeners.push_back(Runtime::instance().onExiting([&] { ++exiting; }));
  {
    App app(headless());
    ASSERT_TRUE(app.start());
    // Returning true consumes the key. The id is kept apart from the fixture's list because the
    // second press must find this listener gone.
    const int keep = Runtime::instance().onBackKey([] { return true; });
    app.backKey();
    EXPECT_FALSE(app.finished());
    Runtime::instance().removeListener(keep);
    app.backKey();
    EXPECT_TRUE(app.finished());
    app.finish();
  }
  // Checked after the App is destroyed, so a second exit notice from its destructor would be
  // counted too.
  EXPECT_EQ(exiting, 1);
}

TEST_F(FrameLoop, RunStopsAfterTheFramesAskedAndCallsSetupFirst) {
  App::Options o = headless();
  o.frames = 12;
  App app(o);
  int frames = 0;
  bool setupBeforeFrames = false;
  const int code = app.run([&](Stage& stage) {
    // The flag starts false, so it also proves that setup was called at all.
    setupBeforeFrames = frames == 0;
    auto q = std::make_shared<Quad>(1, 1);
    stage.addChild(q);
    q->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(setupBeforeFrames);
  EXPECT_EQ(frames, 12);
}

}  // namespace
}  // namespace engine
