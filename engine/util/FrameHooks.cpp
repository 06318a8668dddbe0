#include "engine/util/FrameHooks.h"

#include <map>

namespace engine {
namespace {

struct Hooks {
  std::map<int, FrameHooks::Hook> hooks;
  int nextId = 1;
};

Hooks& hooks() {
  static Hooks h;
  return h;
}

}  // namespace

int FrameHooks::add(Hook hook) {
  const int id = hooks().nextId++;
  hooks().hooks[id] = std::move(hook);
  return id;
}

void FrameHooks::remove(int id) { hooks().hooks.erase(id); }

void FrameHooks::runAll(double passedMs) {
  auto& h = hooks().hooks;
  // Walk by id so hooks removed during the walk are skipped and added ones wait a frame.
  if (h.empty()) return;
  const int last = h.rbegin()->first;
  for (auto it = h.begin(); it != h.end() && it->first <= last;) {
    const int id = it->first;
    auto fn = it->second;
    fn(passedMs);
    it = h.upper_bound(id);
  }
}

}  // namespace engine
