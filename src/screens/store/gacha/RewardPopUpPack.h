// What every host of the reward pop-up does before showing it: refuse item id 0, reload the
// pop-up's pack on the player-stat manager and call back once it has loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class DisplayObjectContainer;
}

namespace fw {

class gachaOpenWindow;

// False (with the log line "gacha itemid is 0..") for item id 0; otherwise starts the load and
// calls `loaded` when it is complete. The callback must hold its host weakly.
bool loadRewardPopUpPack(int32_t itemId, std::function<void()> loaded);

// Replaces the pop-up kept in `slot` (the old one is destroyed) with a new reward pop-up centred at
// (x, y) on `parent`.
void openRewardPopUp(std::shared_ptr<gachaOpenWindow>& slot, engine::DisplayObjectContainer* parent, int32_t itemType,
                     int32_t itemId, int32_t itemCnt, float x, float y);

}  // namespace fw
