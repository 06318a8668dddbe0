// What every host of the reward pop-up does before showing it: refuse item id 0, reload the
// pop-up's pack on the player-stat manager and call back once it has loaded.
#pragma once

#include <cstdint>
#include <functional>

namespace fw {

// False (with the log line "gacha itemid is 0..") for item id 0; otherwise starts the load and
// calls `loaded` when it is complete. The callback must hold its host weakly.
bool loadRewardPopUpPack(int32_t itemId, std::function<void()> loaded);

}  // namespace fw
