// Binds extra values to a callback: the callback's own arguments come first, the bound values last.
#pragma once

#include <functional>
#include <utility>

namespace fw {

class Delegate {
 public:
  // Each call makes a distinct callback object; the wrapped function's result is ignored.
  template <class F, class... Bound>
  static auto sendParameters(F func, Bound... bound) {
    return [func = std::move(func), ... bound = std::move(bound)](auto&&... args) {
      std::invoke(func, std::forward<decltype(args)>(args)..., bound...);
    };
  }
};

}  // namespace fw
