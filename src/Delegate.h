// Binds extra values to a callback: the callback's own arguments come first, the bound values last.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace fw {

class Delegate {
 public:
  // Each call makes a distinct callback object; the wrapped function's result is ignored.
  // A handler that takes only the bound values also serves as an event listener: when the
  // caller's arguments do not fit in front of the bound values, the handler gets the bound
  // values alone, as a handler that declares no event parameter expects.
  // A callback bound to an object's member is attached with that object as its owner, so that it
  // goes when the object does: addEventListener(type, shop, Delegate::sendParameters(&Shop::onPage, shop, 4)).
  template <class F, class... Bound>
  static auto sendParameters(F func, Bound... bound) {
    return [func = std::move(func), ... bound = std::move(bound)](auto&&... args) {
      if constexpr (std::is_invocable_v<const F&, decltype(args)..., const Bound&...>) {
        std::invoke(func, std::forward<decltype(args)>(args)..., bound...);
      } else {
        static_assert(std::is_invocable_v<const F&, const Bound&...>,
                      "the handler takes neither the caller's arguments and the bound values nor the bound values");
        std::invoke(func, bound...);
      }
    };
  }
};

}  // namespace fw
