/*
 * Draws random numbers from one shared 256-bit state, seeded from the steady clock on first use.
 * Seeding with a fixed value makes the sequence after it repeatable.
 */
#include "engine/util/Random.h"

#include <chrono>

namespace engine {
namespace {

uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random& Random::instance() {
  static Random r;
  return r;
}

Random::Random() { seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())); }

void Random::seed(uint64_t s) {
  // splitmix moves s on at each step, so the four words differ even for seed 0; an all-zero state
  // would yield zeros for ever.
  for (auto& v : s_) v = splitmix(s);
}

double Random::next() {
  // xoshiro256**
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53.
  return static_cast<double>(result >> 11) * 0x1.0p-53;
}

int32_t Random::below(int32_t n) {
  if (n <= 0) return 0;
  const auto i = static_cast<int32_t>(next() * n);
  return i < n ? i : n - 1;  // rounding of next() * n must never reach n
}

}  // namespace engine
