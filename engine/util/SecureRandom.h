// Chance that no seed chooses: the system's secure random source, for the ids that name a player
// or a device. The game's own chance (engine::Random) stays seedable and reproducible.
#pragma once

#include <cstdint>

namespace engine::secure {

// 64 random bits from getrandom(2); /dev/urandom where the call is missing.
uint64_t bits();
// Uniform in [0, 1), with 53 random bits.
double unit();

}  // namespace engine::secure
