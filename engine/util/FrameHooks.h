// Services that must be pumped once a frame (sockets, HTTP, sound channels) register here; the
// frame loop runs them after input and before enter-frame, in the order registered.
#pragma once

#include <functional>

namespace engine {

class FrameHooks {
 public:
  using Hook = std::function<void(double passedMs)>;
  // Returns an id for remove(). A hook may remove itself or others while running.
  static int add(Hook hook);
  static void remove(int id);
  static void runAll(double passedMs);
};

}  // namespace engine
