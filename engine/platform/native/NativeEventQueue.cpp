/*
 * Keeps posted callbacks in one process-wide queue and runs them in batches from a frame hook,
 * which post registers when there is none yet.
 */
#include "engine/platform/native/NativeEventQueue.h"

#include <deque>

#include "engine/util/FrameHooks.h"

namespace engine {
namespace {

struct Queue {
  std::deque<std::function<void()>> items;
  int hook = 0;
};

Queue& queue() {
  static Queue q;
  return q;
}

}  // namespace

void NativeEventQueue::post(std::function<void()> deliver) {
  auto& q = queue();
  q.items.push_back(std::move(deliver));
  if (!q.hook) q.hook = FrameHooks::add([](double) { pump(); });
}

void NativeEventQueue::pump() {
  auto& q = queue();
  // Taking the whole batch first lets a callback post again without disturbing this loop; the new
  // item waits for the next pump.
  auto batch = std::move(q.items);
  q.items.clear();
  for (auto& f : batch) f();
}

size_t NativeEventQueue::pending() { return queue().items.size(); }

void NativeEventQueue::clear() { queue().items.clear(); }

}  // namespace engine
