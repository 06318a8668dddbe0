/*
 * Checks the callbacks that Delegate::sendParameters builds from a function and some values. A
 * callback puts the caller's arguments first and the bound values after them, and drops the
 * result. The later tests attach such callbacks to an EventDispatcher, where the handler gets the
 * bound values without the event, and where a listener goes away by its identity, with its owner,
 * or when the dispatcher is cleared. The free functions record their arguments in one shared list,
 * which the fixture empties before each test.
 */
#include "Delegate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/display/Event.h"
#include "engine/display/EventDispatcher.h"

namespace fw {
namespace {

std::vector<std::vector<int>> calls;
void two(int a, int b) { calls.push_back({a, b}); }
void three(int x, int a, int b) { calls.push_back({x, a, b}); }
int returnsSomething(int a) {
  calls.push_back({a});
  return a * 10;
}

class Bound : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
};

TEST_F(Bound, BoundValuesComeAfterTheCallersArguments) {
  auto alone = Delegate::sendParameters(two, 2, 0);
  alone();
  auto withArg = Delegate::sendParameters(three, 2, 0);
  withArg(7);
  EXPECT_EQ(calls, (std::vector<std::vector<int>>{{2, 0}, {7, 2, 0}}));
}

// The bound value is 3 although page is 9 by the time of the call. A menu can therefore bind a
// loop counter without later steps changing it.
TEST_F(Bound, ResultIsIgnoredAndBoundValuesAreCopiedWhenBound) {
  int page = 3;
  auto cb = Delegate::sendParameters(returnsSomething, page);
  page = 9;
  // Checked at compile time: the callback returns void even though the function returns an int.
  static_assert(std::is_void_v<decltype(cb())>);
  cb();
  EXPECT_EQ(calls, (std::vector<std::vector<int>>{{3}}));
}

TEST_F(Bound, MemberHandlersAndEventListenersGetTheBoundValuesAlone) {
  struct Shop {
    std::vector<int> pages;
    void onPage(int index) { pages.push_back(index); }
  } shop;
  engine::EventDispatcher button;
  button.addEventListener(engine::Event::TRIGGERED, Delegate::sendParameters(&Shop::onPage, &shop, 4));
  button.dispatchEventWith(engine::Event::TRIGGERED);
  EXPECT_EQ(shop.pages, std::vector<int>{4});
}

// The listener holds a raw pointer to the shop, so it must be gone once the shop is destroyed.
TEST_F(Bound, ACallbackAttachedWithItsOwnerGoesWithIt) {
  struct Shop : engine::ListenerOwner {
    std::vector<int>* pages = nullptr;
    void onPage(int index) { pages->push_back(index); }
  };
  // Lives outside the shop so that it can still be read after the shop is destroyed.
  std::vector<int> pages;
  auto shop = std::make_unique<Shop>();
  shop->pages = &pages;
  engine::EventDispatcher button;
  button.addEventListener(engine::Event::TRIGGERED, shop.get(), Delegate::sendParameters(&Shop::onPage, shop.get(), 4));
  button.addEventListener(engine::Event::TRIGGERED, Delegate::sendParameters(two, 1, 2));
  button.dispatchEventWith(engine::Event::TRIGGERED);
  shop.reset();
  button.dispatchEventWith(engine::Event::TRIGGERED);
  EXPECT_EQ(pages, std::vector<int>{4});
  // One call came from each of the two dispatches, before and after the shop went away.
  EXPECT_EQ(calls.size(), 2u);  // the callback without an owner stays
}

TEST_F(Bound, CallbacksFromTheSameFunctionAndValuesAreDistinctListeners) {
  engine::EventDispatcher button;
  const auto first = button.addEventListener(engine::Event::TRIGGERED, Delegate::sendParameters(two, 1, 1));
  const auto second = button.addEventListener(engine::Event::TRIGGERED, Delegate::sendParameters(two, 1, 1));
  // Each attach returns its own identity, which is the one way to remove just this listener later.
  EXPECT_FALSE(first == second);
  button.dispatchEventWith(engine::Event::TRIGGERED);
  EXPECT_EQ(calls.size(), 2u);  // both are attached: neither counts as a repeat of the other
  // Removing by one callback's identity leaves the other attached.
  button.removeEventListener(engine::Event::TRIGGERED, first);
  calls.clear();
  button.dispatchEventWith(engine::Event::TRIGGERED);
  EXPECT_EQ(calls.size(), 1u);
  // Users drop such listeners by removing every listener of the object.
  button.removeEventListeners();
  calls.clear();
  button.dispatchEventWith(engine::Event::TRIGGERED);
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace fw
