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

// The same at the stage centre.
void openRewardPopUpAtCentre(std::shared_ptr<gachaOpenWindow>& slot, engine::DisplayObjectContainer* parent,
                             int32_t itemType, int32_t itemId, int32_t itemCnt);

// An invitation window's reward pop-up: the window keeps the item (item id 0 keeps the last one) and,
// once the pack has loaded and while the window lives, shows the pop-up at the stage centre on the
// container `parent` gives then.
template <class Host>
void popHostRewardAtCentre(Host& host, int32_t itemType, int32_t itemId, int32_t itemCnt,
                           engine::DisplayObjectContainer* (*parent)()) {
  const std::weak_ptr<Host> weak = std::static_pointer_cast<Host>(host.sharedFromThis());
  if (itemId != 0) {
    host.m_popItemType = itemType;
    host.m_popItemID = itemId;
    host.m_itemCnt2 = itemCnt;
  }
  loadRewardPopUpPack(itemId, [weak, parent] {
    auto self = weak.lock();
    if (!self) return;
    openRewardPopUpAtCentre(self->m_popWindowRewardGacha, parent(), self->m_popItemType, self->m_popItemID,
                            self->m_itemCnt2);
  });
}

}  // namespace fw
