// The game's number rules: integers are 32-bit, reals stored into integers truncate toward zero,
// remainders keep the dividend's sign, and looking up a missing key reads 0 without inserting it.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace engine::num {

// Wraps any integer to a signed 32-bit value (two's complement), like storing into an int.
constexpr int32_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

// Real to integer: truncates toward zero, then wraps to 32 bits; NaN and infinities give 0.
inline int32_t toInt(double v) {
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(v);
  const double m = std::fmod(t, 4294967296.0);  // keeps the sign of t
  int64_t i = static_cast<int64_t>(m);
  return wrap32(i);
}

// Integer remainder with the dividend's sign ((0 - 1) mod 10 is -1). A zero divisor gives 0.
constexpr int32_t mod(int32_t a, int32_t b) {
  if (b == 0) return 0;
  if (b == -1) return 0;  // INT32_MIN % -1 would trap
  return a % b;
}

// Real remainder with the dividend's sign.
inline double fmod(double a, double b) { return std::fmod(a, b); }

// Reads m[k], or a value-initialised V when the key is missing; never inserts.
template <class Map, class Key>
auto lookup(const Map& m, const Key& k) -> typename Map::mapped_type {
  auto it = m.find(k);
  if (it == m.end()) return typename Map::mapped_type{};
  return it->second;
}

// Integer arithmetic that wraps like 32-bit ints instead of overflowing.
constexpr int32_t add32(int32_t a, int32_t b) { return wrap32(static_cast<int64_t>(a) + b); }
constexpr int32_t sub32(int32_t a, int32_t b) { return wrap32(static_cast<int64_t>(a) - b); }
constexpr int32_t mul32(int32_t a, int32_t b) { return wrap32(static_cast<int64_t>(a) * b); }

// Addition that stops at the 32-bit bounds: a wallet at its top stays full instead of wrapping
// round to a debt.
constexpr int32_t addSat32(int32_t a, int32_t b) {
  const int64_t v = static_cast<int64_t>(a) + b;
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace engine::num
