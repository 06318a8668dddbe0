// Delivery of enter-frame, stage and custom events, and listener identity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/EnterFrameEvent.h"
#include "engine/display/Quad.h"
#include "engine/display/Sprite.h"
#include "engine/display/Stage.h"

namespace engine {
namespace {

// Checks who receives an event, in what order, and what happens when listeners or objects change
// in the middle of a delivery. Handlers typically append a tag to a log and the test compares the
// whole log, so a missing, extra or misplaced call shows up. The frame tests share a small tree on
// a stage and drive it with advanceTime(); the listener tests dispatch by hand on objects that are
// on no stage. The recorder's handlers hold its address, so they write to the one log the test
// reads.
struct Recorder {
  std::vector<std::string> log;
  void listen(DisplayObject& o, const std::string& tag, const std::string& type = Event::ENTER_FRAME) {
    o.addEventListener(type, [this, tag](Event&) { log.push_back(tag); });
  }
};

// Returns its argument with the type unchanged, so an object can be made, named and stored in one
// expression.
template <class T>
std::shared_ptr<T> named(std::shared_ptr<T> o, const std::string& n) {
  o->setName(n);
  return o;
}

// a2 and the whole of b are hidden to show that frame events, unlike drawing, pay no heed to
// visibility.
class EnterFrame : public ::testing::Test {
 protected:
  // stage
  //   a (container)          b (hidden container)
  //     a1  a2 (hidden)        b1
  void SetUp() override {
    a = named(std::make_shared<Sprite>(), "a");
    b = named(std::make_shared<Sprite>(), "b");
    a1 = named(std::make_shared<Quad>(1, 1), "a1");
    a2 = named(std::make_shared<Quad>(1, 1), "a2");
    b1 = named(std::make_shared<Quad>(1, 1), "b1");
    stage->addChild(a);
    stage->addChild(b);
    a->addChild(a1);
    a->addChild(a2);
    b->addChild(b1);
    a2->setVisible(false);
    b->setVisible(false);
  }
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::shared_ptr<Sprite> a, b;
  std::shared_ptr<Quad> a1, a2, b1;
  Recorder r;
};

TEST_F(EnterFrame, ReachesEveryObjectContainerFirstHandlersInAttachOrder) {
  // Attached in an order unlike the tree's, to show the order comes from the tree.
  r.listen(*b1, "b1");
  r.listen(*a2, "a2");
  r.listen(*a, "a#1");
  r.listen(*stage, "stage");
  r.listen(*a1, "a1");
  r.listen(*b, "b");
  r.listen(*a, "a#2");
  double seen = 0;
  // Logs nothing, so it adds no entry to the order checked below; it only reads the time carried
  // by the event.
  a1->addEventListener(Event::ENTER_FRAME, [&](Event& e) { seen = e.as<EnterFrameEvent>()->passedTime(); });
  stage->advanceTime(0.25);
  // Depth first: a container comes before its children and siblings follow child order, so b waits
  // until a's branch is done. Attach order matters only between the two handlers on a.
  EXPECT_EQ(r.log, (std::vector<std::string>{"stage", "a#1", "a#2", "a1", "a2", "b", "b1"}));
  EXPECT_DOUBLE_EQ(seen, 0.25);
}

TEST_F(EnterFrame, ObjectsOffStageGetNothing) {
  auto loose = std::make_shared<Quad>(1, 1);
  r.listen(*loose, "loose");
  r.listen(*a1, "a1");
  // a1 stays a child of a, yet leaves the stage along with it.
  a->removeFromParent();
  stage->advanceTime(0.1);
  EXPECT_TRUE(r.log.empty());
}

TEST_F(EnterFrame, JoinersWaitForTheNextFrameAndLeaversAreSkipped) {
  a->addEventListener(Event::ENTER_FRAME, [&](Event&) {
    r.log.push_back("a");
    // True only in the first frame, when the entry just pushed is the only one. Without this check
    // the second frame would attach another late listener.
    if (r.log.size() == 1) {
      r.listen(*a1, "a1-late");  // joins during the broadcast
      b->removeFromParent();     // leaves before its turn
    }
  });
  r.listen(*b1, "b1");
  stage->advanceTime(0.1);
  // a1 comes after a in the tree but joined too late for this frame, and b1 went off stage with b
  // before its turn.
  EXPECT_EQ(r.log, (std::vector<std::string>{"a"}));
  stage->advanceTime(0.1);
  EXPECT_EQ(r.log, (std::vector<std::string>{"a", "a", "a1-late"}));
}

TEST_F(EnterFrame, HandlersMayDetachThemselvesAndOthersDuringDelivery) {
  // The keys are made before either handler is attached, so the first handler can name both itself
  // and the one after it.
  ListenerKey self = ListenerKey::of(this, 1), other = ListenerKey::of(this, 2);
  a->addEventListener(Event::ENTER_FRAME, self, [&](Event&) {
    r.log.push_back("self");
    a->removeEventListener(Event::ENTER_FRAME, self);
    a->removeEventListener(Event::ENTER_FRAME, other);
  });
  a->addEventListener(Event::ENTER_FRAME, other, [&](Event&) { r.log.push_back("other"); });
  r.listen(*a, "third");
  stage->advanceTime(0.1);
  stage->advanceTime(0.1);
  // In the first frame "self" removes both keys, so "other" never runs although it was attached
  // when delivery began. "third" has a key of its own and runs in both frames.
  EXPECT_EQ(r.log, (std::vector<std::string>{"self", "third", "third"}));
}

TEST_F(EnterFrame, RemovingEveryListenerDuringDeliveryStopsTheRest) {
  a->addEventListener(Event::ENTER_FRAME, [&](Event&) {
    r.log.push_back("first");
    a->removeEventListeners();
  });
  r.listen(*a, "second");
  // A listener of another type, to show that removal without a type clears more than the type
  // being delivered.
  r.listen(*a, "touched", Event::TOUCH);
  stage->advanceTime(0.1);
  EXPECT_EQ(r.log, (std::vector<std::string>{"first"}));
  EXPECT_FALSE(a->hasEventListener(Event::TOUCH));
}

TEST_F(EnterFrame, AHandlerDroppingItsOwnObjectIsSafe) {
  // Watches the quad without keeping it alive, so the test can tell when the last owner lets go.
  std::weak_ptr<Quad> watch = b1;
  b1->addEventListener(Event::ENTER_FRAME, [&](Event&) {
    r.log.push_back("b1");
    // This drops the tree's reference and the next line the fixture's, all while the quad's
    // handler is still running. Delivery has to keep the quad alive until the handler returns and
    // then release it, or the weak pointer would not expire.
    b->removeChildren();
    b1.reset();
  });
  stage->advanceTime(0.1);
  EXPECT_EQ(r.log, (std::vector<std::string>{"b1"}));
  EXPECT_TRUE(watch.expired());
}

// Two handlers on one owner, one taking the event and one taking nothing, to show that both forms
// can be attached and that they count as different listeners.
struct Counter {
  int calls = 0;
  void onFrame(Event&) { ++calls; }
  void onPlain() { ++calls; }
};

// The broadcast looks only into branches that listen; what a branch holds follows every change:
// listeners attached below a branch already on stage, branches moved, listeners dropped by
// removal or by their owner's death.
TEST_F(EnterFrame, FollowsListenersAndBranchesAsTheyChange) {
  auto deep = named(std::make_shared<Sprite>(), "deep");
  auto leaf = named(std::make_shared<Quad>(1, 1), "leaf");
  deep->addChild(leaf);
  a->addChild(deep);
  // Clears the log before the frame, so each check sees only what that one frame delivered.
  auto tick = [&] {
    r.log.clear();
    stage->advanceTime(0.1);
    return r.log;
  };
  using Log = std::vector<std::string>;
  r.listen(*leaf, "leaf");
  EXPECT_EQ(tick(), Log{"leaf"});
  b->addChild(deep);  // moved into another branch
  EXPECT_EQ(tick(), Log{"leaf"});
  r.listen(*a1, "a1");
  // a1 was attached last but comes first, because a stands before b on the stage.
  EXPECT_EQ(tick(), (Log{"a1", "leaf"}));
  auto owner = std::make_shared<Quad>(1, 1);
  // The owner is never on the stage and receives nothing; it only sets how long the listener on a2
  // lives.
  a2->addEventListener(Event::ENTER_FRAME, owner.get(), [&](Event&) { r.log.push_back("a2"); });
  EXPECT_EQ(tick(), (Log{"a1", "a2", "leaf"}));
  owner.reset();  // its owner died: the listener is dropped
  EXPECT_EQ(tick(), (Log{"a1", "leaf"}));
  b->removeChild(deep);
  EXPECT_EQ(tick(), Log{"a1"});
  a1->removeEventListeners(Event::ENTER_FRAME);
  EXPECT_EQ(tick(), Log{});
  stage->addChild(deep);  // back, its listener still attached
  EXPECT_EQ(tick(), Log{"leaf"});
  EXPECT_TRUE(stage->enterFrameInBranch());
  leaf->removeEventListeners();
  a2->removeEventListeners();  // the listener of the dead owner counted until now
  // False only after both removals: the live listener on leaf and the one left on a2 each keep the
  // branch marked as listening.
  EXPECT_FALSE(stage->enterFrameInBranch());
  EXPECT_EQ(tick(), Log{});
}

TEST(Listeners, AttachingTheSameHandlerTwiceKeepsOne) {
  Quad q(1, 1);
  Counter c;
  q.addEventListener("ping", &c, &Counter::onFrame);
  q.addEventListener("ping", &c, &Counter::onFrame);
  q.addEventListener("ping", &c, &Counter::onPlain);  // another handler of the same owner
  // The key is the identity here, not the lambda: a second handler under the same key is turned
  // away.
  const ListenerKey k = ListenerKey::of(&c, 7);
  q.addEventListener("ping", k, [&](Event&) { c.calls += 100; });
  q.addEventListener("ping", k, [&](Event&) { c.calls += 1000; });
  q.dispatchEventWith("ping");
  // onFrame once, onPlain once and the first keyed handler make 1 + 1 + 100. Had the second keyed
  // handler replaced the first, the sum would be 1002.
  EXPECT_EQ(c.calls, 102);
  q.removeEventListener("ping", &c, &Counter::onFrame);
  q.removeEventListener("ping", k);
  q.dispatchEventWith("ping");
  // Only onPlain is left and adds 1 to the 102.
  EXPECT_EQ(c.calls, 103);
  // Anonymous listeners each have their own identity.
  int anon = 0;
  // The returned key is the only way to remove this one listener, as nothing else names it.
  const ListenerKey t1 = q.addEventListener("pong", [&](Event&) { ++anon; });
  q.addEventListener("pong", [&](Event&) { ++anon; });
  q.removeEventListener("pong", t1);
  q.dispatchEventWith("pong");
  EXPECT_EQ(anon, 1);
}

TEST(Listeners, CustomEventsAreSynchronousAndBubbleOnlyWhenAsked) {
  auto parent = std::make_shared<Sprite>();
  auto child = std::make_shared<Quad>(1, 1);
  parent->addChild(child);
  std::vector<std::string> log;
  parent->addEventListener("buy_complete", [&](Event& e) {
    // target() stays the child that dispatched, even while the parent's handler runs.
    log.push_back(std::string("parent:") + (e.target() == child.get() ? "child" : "?"));
  });
  child->addEventListener("buy_complete",
                          [&](Event& e) { log.push_back("child:" + std::any_cast<std::string>(e.data())); });
  child->dispatchEventWith("buy_complete", false, std::string("coin1"));
  // Checked straight after the call with no frame in between, so delivery must be complete when
  // the dispatch returns.
  EXPECT_EQ(log, (std::vector<std::string>{"child:coin1"}));
  child->dispatchEventWith("buy_complete", true, std::string("coin2"));
  EXPECT_EQ(log, (std::vector<std::string>{"child:coin1", "child:coin2", "parent:child"}));
  // stopPropagation keeps it from the parent.
  child->addEventListener("buy_complete", [&](Event& e) { e.stopPropagation(); });
  child->dispatchEventWith("buy_complete", true, std::string("coin3"));
  // The child's earlier handler still runs; a parent entry, had there been one, would come after
  // this one.
  EXPECT_EQ(log.back(), "child:coin3");
}

// A handler swapped every frame (removed, another attached): the old one lets go of what it
// holds at once, the new one alone runs, and removing by the old key leaves the new one be.
TEST(Listeners, ASwappedHandlerLetsGoAtOnceAndTheNewOneAloneRuns) {
  Quad q(1, 1);
  std::vector<std::string> log;
  // An empty key for the first round, when there is no earlier handler to name; removing by it
  // must do nothing.
  ListenerKey last{};
  for (int frame = 0; frame < 6; ++frame) {
    auto held = std::make_shared<int>(frame);
    std::weak_ptr<int> watch = held;
    const ListenerKey old = last;
    q.removeEventListeners("done");
    last = q.addEventListener("done", [held, &log](Event&) { log.push_back(std::to_string(*held)); });
    // The listener's own copy is now the only owner of the number, so the weak pointer tells
    // exactly when the listener is destroyed.
    held.reset();
    // The old key belongs to a handler already removed above. If it matched the new one, the
    // dispatch below would log nothing.
    q.removeEventListener("done", old);
    q.dispatchEventWith("done");
    q.removeEventListener("done", last);
    EXPECT_TRUE(watch.expired()) << "frame " << frame;
    // Removed at the start of the next round before any dispatch, so "x" stays out of the log
    // until the loop has ended.
    last = q.addEventListener("done", [&log](Event&) { log.push_back("x"); });
  }
  EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
  EXPECT_TRUE(q.hasEventListener("done"));
  q.dispatchEventWith("done");
  EXPECT_EQ(log.back(), "x");
}

// A bubbling event walks the whole parent chain, however deep, in order from the target up.
TEST(Listeners, BubblingReachesEveryParentOfADeepChain) {
  // Depth 1 is a target without any parent.
  for (const int depth : {1, 24, 40}) {
    std::vector<std::shared_ptr<Sprite>> chain{std::make_shared<Sprite>()};
    for (int i = 1; i < depth; ++i) {
      chain.push_back(std::make_shared<Sprite>());
      chain[i - 1]->addChild(chain[i]);
    }
    int reached = 0;
    // Index 0 is the root, so at depth 24 the target has index 23 and must be call 0, while the
    // root must be call 23.
    for (int i = depth - 1; i >= 0; --i)
      chain[i]->addEventListener("hit", [&reached, i, depth](Event&) { EXPECT_EQ(reached++, depth - 1 - i); });
    chain.back()->dispatchEventWith("hit", true);
    EXPECT_EQ(reached, depth) << "depth " << depth;
  }
}

TEST(StageEvents, AddedAndRemovedReachTheWholeSubtreeOnlyOnStage) {
  auto stage = std::make_shared<Stage>();
  auto group = std::make_shared<Sprite>();
  auto leaf = std::make_shared<Quad>(1, 1);
  group->addChild(leaf);
  Recorder r;
  r.listen(*group, "group+", Event::ADDED_TO_STAGE);
  r.listen(*leaf, "leaf+", Event::ADDED_TO_STAGE);
  r.listen(*group, "group-", Event::REMOVED_FROM_STAGE);
  r.listen(*leaf, "leaf-", Event::REMOVED_FROM_STAGE);
  auto loose = std::make_shared<Sprite>();
  loose->addChild(group);  // not on a stage: nothing
  EXPECT_TRUE(r.log.empty());
  stage->addChild(loose);
  stage->removeChild(loose.get());
  // Parents are told before their children, both on joining and on leaving. The move into loose
  // left no entry, as neither end was on a stage.
  EXPECT_EQ(r.log, (std::vector<std::string>{"group+", "leaf+", "group-", "leaf-"}));
  // A one-time handler that removes itself.
  const ListenerKey once = ListenerKey::of(&r, 1);
  int calls = 0;
  leaf->addEventListener(Event::ADDED_TO_STAGE, once, [&](Event&) {
    ++calls;
    leaf->removeEventListener(Event::ADDED_TO_STAGE, once);
  });
  stage->addChild(group);
  stage->addChild(std::make_shared<Sprite>());
  group->removeFromParent();
  // A second entry to the stage would bring calls to 2 if the handler had not removed itself in
  // the first.
  stage->addChild(group);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
