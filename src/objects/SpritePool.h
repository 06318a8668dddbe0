// A fixed pool of prebuilt objects: built once with every object it will ever hand out; during play
// objects are only marked taken (`poolEmpty` true) and free, never created or destroyed.
// Family 0 holds pickups, family 1 enemy cars (taken by their monster type).
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace fw {

template <class T>
class SpritePool {
 public:
  // Builds `len` objects by their default construction, filling the slots from the last down to 0.
  explicit SpritePool(int32_t len) : _pool(static_cast<size_t>(len > 0 ? len : 0)) {
    for (auto i = static_cast<int32_t>(_pool.size()) - 1; i >= 0; --i)
      _pool[static_cast<size_t>(i)] = std::make_shared<T>();
  }

  int32_t capacity() const { return static_cast<int32_t>(_pool.size()); }
  const std::shared_ptr<T>& at(int32_t slot) const { return _pool[static_cast<size_t>(slot)]; }

  // The first free object in slot order that matches the kind, marked taken; null when none does.
  // Kind -1 takes any free object and records its slot in `poolIndex`.
  std::shared_ptr<T> getSprite(int32_t _objectType = 0, int32_t _objectMonType = -1) {
    if (_objectType != 0 && _objectType != 1) return nullptr;
    for (size_t i = 0; i < _pool.size(); ++i) {
      const auto& s = _pool[i];
      if (!s) return nullptr;  // a destroyed pool ends every scan
      if (s->poolEmpty) continue;
      if (_objectType == 0) {
        if (_objectMonType != -1 && _objectMonType != 1) continue;
      } else if (_objectMonType != -1) {
        if constexpr (requires { s->getMonType(); }) {
          if (s->getMonType() != _objectMonType) continue;
        } else {
          continue;
        }
      }
      if (_objectMonType == -1) s->poolIndex = static_cast<int32_t>(i);
      s->poolEmpty = true;
      return s;
    }
    return nullptr;
  }

  // Frees the object in slot `_monPoolIdx` (the slot decides, not `s`); true when it was taken.
  bool returnSprite(const std::shared_ptr<T>& /*s*/, int32_t _objectType = 0, int32_t _monPoolIdx = -1) {
    if (_objectType != 0 && _objectType != 1) return false;
    if (_monPoolIdx == -1) throw std::out_of_range("You exhausted the pool!");
    if (_monPoolIdx < 0 || _monPoolIdx >= capacity()) return false;
    const auto& s = _pool[static_cast<size_t>(_monPoolIdx)];
    if (!s || !s->poolEmpty) return false;
    s->poolEmpty = false;
    return true;
  }

  // Tears down every enemy car in the pool and empties its slot; other objects are left alone.
  void allDestroy() {
    for (auto& s : _pool) {
      if (!s) continue;
      if constexpr (requires {
                      s->dellInstanceGranade();
                      s->destroy();
                    }) {
        s->dellInstanceGranade();
        s->destroy();
        s->setVisible(false);
        s->removeFromParent();
        s.reset();
      }
    }
  }

 private:
  std::vector<std::shared_ptr<T>> _pool;
};

}  // namespace fw
