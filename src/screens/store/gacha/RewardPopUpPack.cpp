/*
 * Reloads the atlas a reward pop-up draws from and swaps the pop-up held in a host's slot; the two
 * steps are separate, so a host opens the pop-up from the load's callback.
 */
#include "screens/store/gacha/RewardPopUpPack.h"

#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "log.h"
#include "screens/store/gacha/gachaOpenWindow.h"

namespace fw {

bool loadRewardPopUpPack(int32_t itemId, std::function<void()> loaded) {
  if (itemId == 0) {
    log("gacha itemid is 0..");
    return false;
  }
  Assets::mAssetPlayerStatMgr->purge();
  Assets::mAssetPlayerStatMgr->enqueuePack(AssetResource::PlayerStat01);
  // The callback gets progress as a ratio; anything below 1 is ignored, so 0.5 does nothing, and
  // an empty function is skipped.
  Assets::mAssetPlayerStatMgr->loadQueue([loaded = std::move(loaded)](double ratio) {
    if (ratio >= 1 && loaded) loaded();
  });
  return true;
}

void openRewardPopUp(std::shared_ptr<gachaOpenWindow>& slot, engine::DisplayObjectContainer* parent, int32_t itemType,
                     int32_t itemId, int32_t itemCnt, float x, float y) {
  if (slot) {
    slot->destroy();
    slot->removeFromParent(true);
    slot = nullptr;
  }
  auto popup = std::make_shared<gachaOpenWindow>(itemType, itemId, itemCnt);
  Assets::setCenterImage(popup.get());
  popup->setX(x);
  popup->setY(y);
  // The slot is filled before addChild, because joining a parent on the stage builds the pop-up at
  // once.
  slot = popup;
  if (parent) parent->addChild(popup);
}

void openRewardPopUpAtCentre(std::shared_ptr<gachaOpenWindow>& slot, engine::DisplayObjectContainer* parent,
                             int32_t itemType, int32_t itemId, int32_t itemCnt) {
  openRewardPopUp(slot, parent, itemType, itemId, itemCnt, static_cast<float>(Assets::stageWCenter),
                  static_cast<float>(Assets::stageHCenter));
}

}  // namespace fw
