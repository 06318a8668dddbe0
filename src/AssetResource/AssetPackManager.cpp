/*
 * Adds the game's packs and its fallback pictures to the engine's asset manager: packs are queued
 * under their catalogue name, and a lookup is checked first so that a miss goes to MissingTexture.
 */
#include "AssetResource/AssetPackManager.h"

#include "AssetResource/AssetPackCatalogue.h"
#include "AssetResource/MissingTexture.h"
#include "Assets.h"

namespace fw {

void AssetPackManager::enqueuePack(const AssetPack& pack) {
  // Only the file stem depends on the language. The registered name stays the bare one, so lookups
  // and removePack work the same in every locale.
  enqueuePack(pack.name, AssetPackCatalogue::artStem("art/packs", pack.name, Assets::g_strGlobalLocale));
}

void AssetPackManager::removePack(const AssetPack& pack) {
  if (pack.atlas)
    removeTextureAtlas(pack.name);
  else
    removeTexture(pack.name);
}

std::shared_ptr<engine::Texture> AssetPackManager::getTexture(std::string_view name) const {
  return hasTexture(name) ? engine::AssetManager::getTexture(name) : MissingTexture::texture(name);
}

std::vector<std::shared_ptr<engine::Texture>> AssetPackManager::getTextures(std::string_view prefix) const {
  // Tested beforehand so that callers always get at least one frame.
  if (getTextureNames(prefix).empty()) return MissingTexture::frames(prefix);
  return engine::AssetManager::getTextures(prefix);
}

}  // namespace fw
