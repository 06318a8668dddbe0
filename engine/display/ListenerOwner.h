// An object whose handlers listen to events on other objects. No listener outlives its owner: once
// the owner has died a dispatcher skips its listeners and drops them, so a screen destroyed and
// built again each run leaves no handler behind on the stage or on a long-lived object, and a new
// object that happens to reuse the old one's address attaches its own handlers afresh.
// Every event dispatcher (so every display object) is one; other classes that listen derive from it.
#pragma once

#include <memory>

namespace engine {

class ListenerOwner {
 public:
  ListenerOwner() = default;
  // A copy is another object: it owns none of the original's listeners.
  ListenerOwner(const ListenerOwner&) {}
  ListenerOwner& operator=(const ListenerOwner&) { return *this; }

  // Expires when this object dies. Made on first use: an object that only listens to itself
  // (its own dispatcher dies with it) never needs one.
  std::weak_ptr<const void> lifetime() const {
    if (!life_) life_ = std::make_shared<char>(0);
    return life_;
  }

 protected:
  ~ListenerOwner() = default;

 private:
  mutable std::shared_ptr<char> life_;
};

}  // namespace engine
