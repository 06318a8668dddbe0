// The one seedable source of chance: every random number of the game comes from here.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  static Random& instance();
  void seed(uint64_t s);
  // Uniform in [0, 1).
  double next();
  // Uniform integer in [0, n) for n > 0; 0 otherwise.
  int32_t below(int32_t n);

 private:
  uint64_t s_[4]{};
  Random();
};

}  // namespace engine
