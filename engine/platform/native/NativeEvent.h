// One event of a native service or overlay: listeners added and removed by id, fired in the order
// added. A listener may add or remove listeners (itself too) while the event fires.
#pragma once

#include <functional>
#include <map>
#include <utility>

namespace engine {

template <class... Args>
class NativeEvent {
 public:
  using Listener = std::function<void(const Args&...)>;
  int add(Listener l) {
    const int id = nextId_++;
    listeners_[id] = std::move(l);
    return id;
  }
  void remove(int id) { listeners_.erase(id); }
  void clear() { listeners_.clear(); }
  bool empty() const { return listeners_.empty(); }
  // Delivers to every listener present when it starts that is still present when its turn comes.
  void emit(const Args&... args) const {
    if (listeners_.empty()) return;
    const int last = listeners_.rbegin()->first;
    for (auto it = listeners_.begin(); it != listeners_.end() && it->first <= last;) {
      const int id = it->first;
      auto fn = it->second;
      fn(args...);
      it = listeners_.upper_bound(id);
    }
  }

 private:
  std::map<int, Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
