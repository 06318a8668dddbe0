// Calls an object posts for the next frame; they are dropped when the object is gone by then.
#pragma once

#include <functional>
#include <memory>

#include "engine/platform/native/NativeEventQueue.h"

namespace engine {

class DeferredCalls {
 public:
  void post(std::function<void()> call) const {
    std::weak_ptr<const char> alive = token_;
    NativeEventQueue::post([alive, call = std::move(call)] {
      if (alive.lock()) call();
    });
  }

 private:
  std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

}  // namespace engine
