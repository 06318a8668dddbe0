// The identity of an event listener: its owner and which of the owner's handlers it is, so that
// attaching the same handler twice keeps one and it can be removed again, even during its own call.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace engine {

struct ListenerKey {
  const void* owner = nullptr;
  std::array<unsigned char, 16> handler{};

  bool operator==(const ListenerKey&) const = default;

  // A member-function handler of `owner`.
  template <class C, class M>
  static ListenerKey method(const C* owner, M C::*member) {
    static_assert(sizeof(member) <= 16, "member pointer too large for a listener key");
    ListenerKey k;
    k.owner = owner;
    std::memcpy(k.handler.data(), &member, sizeof(member));
    return k;
  }
  // Handler number `id` of `owner` (for lambdas: pick a number per handler of that owner).
  static ListenerKey of(const void* owner, uint64_t id) {
    ListenerKey k;
    k.owner = owner;
    std::memcpy(k.handler.data(), &id, sizeof(id));
    k.handler[15] = 1;  // keeps numbered keys apart from member pointers
    return k;
  }
};

}  // namespace engine
