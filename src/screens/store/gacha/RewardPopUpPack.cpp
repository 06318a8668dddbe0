#include "screens/store/gacha/RewardPopUpPack.h"

#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "log.h"

namespace fw {

bool loadRewardPopUpPack(int32_t itemId, std::function<void()> loaded) {
  if (itemId == 0) {
    log("gacha itemid is 0..");
    return false;
  }
  Assets::mAssetPlayerStatMgr->purge();
  Assets::mAssetPlayerStatMgr->enqueuePack(AssetResource::PlayerStat01);
  Assets::mAssetPlayerStatMgr->loadQueue([loaded = std::move(loaded)](double ratio) {
    if (ratio >= 1 && loaded) loaded();
  });
  return true;
}

}  // namespace fw
