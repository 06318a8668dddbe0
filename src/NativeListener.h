// Attaches a member function of a display object to a native service's event, holding the object
// weakly: the listener does nothing once the object is gone.
#pragma once

#include <memory>

#include "engine/platform/native/NativeEvent.h"

namespace fw {

template <class Owner, class... Args>
int listen(engine::NativeEvent<Args...>& event, const std::shared_ptr<Owner>& owner,
           void (Owner::*method)(const Args&...)) {
  std::weak_ptr<Owner> weak = owner;
  return event.add([weak, method](const Args&... args) {
    if (auto o = weak.lock()) ((*o).*method)(args...);
  });
}

}  // namespace fw
