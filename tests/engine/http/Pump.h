// Runs frames of the service pump until a condition holds or real time runs out.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "engine/util/FrameHooks.h"

namespace engine::testing {

// Returns whether `done` came true within `limitMs`.
inline bool pumpUntil(const std::function<bool()>& done, int limitMs = 5000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    FrameHooks::runAll(16.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Pumps frames for `ms` of real time.
inline void pumpFor(int ms) {
  pumpUntil([] { return false; }, ms);
}

}  // namespace engine::testing
