// Listeners live no longer than their owners: a screen that dies while it listens to the stage or
// another long-lived object is skipped and dropped, never called on freed memory.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// A screen: a display object whose member functions listen to a host it does not own.
struct Panel : Sprite {
  Panel(EventDispatcher& host, Log& log, std::string tag) : log(log), tag(std::move(tag)) {
    host.addEventListener("ping", this, &Panel::onPing);
  }
  void onPing(Event&) { log.push_back(tag); }
  Log& log;
  std::string tag;
};

// A manager that is no display object (the socket client, say) and listens the same way.
struct Watcher : ListenerOwner {
  Watcher(EventDispatcher& host, Log& log, std::string tag) : log(log), tag(std::move(tag)) {
    host.addEventListener("ping", this, &Watcher::onPing);
  }
  void onPing() { log.push_back(tag); }
  Log& log;
  std::string tag;
};

TEST(ListenerLifetime, AnOwnerThatDiesMidDeliveryIsSkippedAndTheOthersRunInOrder) {
  auto host = std::make_shared<EventDispatcher>();
  Log log;
  std::shared_ptr<Panel> b;
  std::optional<Watcher> c;
  auto a = std::make_shared<Panel>(*host, log, "a");
  host->addEventListener("ping", [&](Event&) {
    log.push_back("killer");
    // Both die before their turn in this same delivery.
    b.reset();
    c.reset();
  });
  b = std::make_shared<Panel>(*host, log, "b");
  c.emplace(*host, log, "c");
  auto d = std::make_shared<Panel>(*host, log, "d");

  host->dispatchEventWith("ping");
  EXPECT_EQ(log, (Log{"a", "killer", "d"}));
  log.clear();
  host->dispatchEventWith("ping");
  EXPECT_EQ(log, (Log{"a", "killer", "d"}));
  // Once every owner is gone nothing is left listening.
  a.reset();
  d.reset();
  host->removeEventListeners();
  EXPECT_FALSE(host->hasEventListener("ping"));
}

TEST(ListenerLifetime, ANewOwnerAtADeadOnesAddressListensAfresh) {
  auto host = std::make_shared<EventDispatcher>();
  Log log;
  // The same storage for both, as an allocator hands back a freed screen's memory.
  alignas(Watcher) unsigned char slot[sizeof(Watcher)];
  auto* first = new (slot) Watcher(*host, log, "first");
  first->~Watcher();
  auto* second = new (slot) Watcher(*host, log, "second");
  EXPECT_TRUE(host->hasEventListener("ping"));
  host->dispatchEventWith("ping");
  EXPECT_EQ(log, (Log{"second"}));
  second->~Watcher();
  EXPECT_FALSE(host->hasEventListener("ping"));
}

// A title screen built on the stage for each run and destroyed after it: it listens to the stage's
// frame event with a member function and to a long-lived button with a bound callback.
struct RunScreen : Sprite {
  RunScreen(Stage& stage, EventDispatcher& button, const std::shared_ptr<int>& probe, int& frames) : frames(frames) {
    stage.addEventListener(Event::ENTER_FRAME, this, &RunScreen::onFrame);
    button.addEventListener(Event::TRIGGERED, this, [probe](Event&) { ++*probe; });
  }
  void onFrame() { ++frames; }
  int& frames;
};

TEST(ListenerLifetime, ScreensRebuiltEveryRunLeaveNoListenersBehind) {
  auto stage = std::make_shared<Stage>();
  auto button = std::make_shared<EventDispatcher>();
  // Every listener the button keeps holds one copy of the probe.
  auto probe = std::make_shared<int>(0);
  int frames = 0;
  constexpr int kRuns = 1000;
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE(run);
    auto screen = std::make_shared<RunScreen>(*stage, *button, probe, frames);
    stage->addChild(screen);
    stage->advanceTime(1.0 / 60);
    screen->removeFromParent();
    // The button never fires, yet only the live screen's callback is kept.
    ASSERT_LE(probe.use_count(), 2);
  }
  // One frame per run: no dead screen's handler ran, and each live one ran once.
  EXPECT_EQ(frames, kRuns);
  stage->advanceTime(1.0 / 60);
  EXPECT_EQ(frames, kRuns);
  EXPECT_FALSE(stage->hasEventListener(Event::ENTER_FRAME));
  button->dispatchEventWith(Event::TRIGGERED);
  EXPECT_EQ(*probe, 0);
  EXPECT_EQ(probe.use_count(), 1);
}

}  // namespace
}  // namespace engine
