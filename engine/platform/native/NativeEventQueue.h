// Events of the desktop stand-ins wait here and are delivered at the next frame, as a device
// delivers native events between frames (never inside the call that caused them).
#pragma once

#include <functional>

namespace engine {

class NativeEventQueue {
 public:
  static void post(std::function<void()> deliver);
  // Delivers what was posted before this call; what they post waits for the next frame.
  static void pump();
  static size_t pending();
  static void clear();
};

}  // namespace engine
