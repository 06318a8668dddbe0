// The registry's asset manager: queues the game's art packs and never hands out nothing; a name
// that none of its packs holds yields an empty image and is logged once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AssetResource/AssetPack.h"
#include "engine/assets/AssetManager.h"

namespace fw {

class AssetPackManager : public engine::AssetManager {
 public:
  using engine::AssetManager::AssetManager;
  using engine::AssetManager::enqueuePack;

  // Queues the pack in the player's language: its files for the registry's locale where the art
  // has them, else the bare ones (English words).
  void enqueuePack(const AssetPack& pack);
  // Releases a pack's atlas (or single picture) at once.
  void removePack(const AssetPack& pack);

  // A picture or sub-image by name; the empty image when this manager holds none of that name.
  std::shared_ptr<engine::Texture> getTexture(std::string_view name) const;
  // The frames of a prefix in name order; one empty frame when none matches.
  std::vector<std::shared_ptr<engine::Texture>> getTextures(std::string_view prefix = {}) const;
};

}  // namespace fw
