/*
 * Loads the backdrop's asset pack, builds the pictures when it is ready and shows the piles the
 * player's coins have earned. create returns a still empty sprite; the load callback later runs
 * buildPictures, which sets the flag that updateVisibleBgNum waits for.
 */
#include "screens/store/storeBomulsum.h"

#include "AssetResource/AssetPackManager.h"
#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "LevelMgr.h"

namespace fw {

std::shared_ptr<storeBomulsum> storeBomulsum::create() {
  auto backdrop = std::make_shared<storeBomulsum>();
  Assets::mAssetBomulsum->enqueuePack(AssetResource::EmbededAssets_Bomulsum);
  // The pack may finish after the garage (and its backdrop) are gone.
  std::weak_ptr<storeBomulsum> weak = backdrop;
  Assets::mAssetBomulsum->loadQueue([weak](double ratio) {
    // Ratios below 1 are only progress reports.
    if (ratio < 1) return;
    if (auto self = weak.lock()) self->buildPictures();
  });
  return backdrop;
}

void storeBomulsum::buildPictures() {
  if (textureLoadComplete) return;
  int32_t threshold = 2500;
  for (int32_t i = 0; i < MAX_BG_CNT; ++i) {
    // Doubling comes before storing, so slot 0 gets 5000, slot 1 gets 10000 and slot 6 gets
    // 320000.
    threshold *= 2;
    bomulLevel[static_cast<size_t>(i)] = threshold;
    const std::string name = i == 0 ? "보물섬-배경" : "보물섬-재산" + std::to_string(i);
    auto picture = std::make_shared<engine::Image>(Assets::mAssetBomulsum->getTexture(name));
    vec_ImgBackGround[static_cast<size_t>(i)] = picture;
    picture->setVisible(i == 0);
    if (i == 0) addChild(picture);
  }
  // Layer 6 lies directly over the base, layer 1 on top.
  for (int32_t i = MAX_BG_CNT - 1; i >= 1; --i) addChild(vec_ImgBackGround[static_cast<size_t>(i)]);
  textureLoadComplete = true;
  updateVisibleBgNum();
}

void storeBomulsum::updateVisibleBgNum() {
  if (!textureLoadComplete) return;
  // The base at index 0 is left out and stays visible. The comparison is strict: exactly 10000
  // coins do not yet show the first pile.
  for (size_t i = 1; i < vec_ImgBackGround.size(); ++i)
    vec_ImgBackGround[i]->setVisible(bomulLevel[i] < LevelMgr::g_CashMoney);
}

void storeBomulsum::destroy() {
  removeChildren(0, -1, true);
  vec_ImgBackGround = {};
  Assets::mAssetBomulsum->dispose();
  Assets::mAssetBomulsum->purge();
  // With the flag down, updateVisibleBgNum returns before it reaches the emptied picture slots.
  textureLoadComplete = false;
}

}  // namespace fw
