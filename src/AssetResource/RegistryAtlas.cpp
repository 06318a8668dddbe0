/*
 * Builds an atlas whose lookups never answer null. The engine's parser produces a plain
 * TextureAtlas, so make copies its regions into a RegistryAtlas on the same texture. Lookups then
 * try those regions and fall back to MissingTexture.
 */
#include "AssetResource/RegistryAtlas.h"

#include "AssetResource/MissingTexture.h"

namespace fw {

std::shared_ptr<RegistryAtlas> RegistryAtlas::make(std::shared_ptr<engine::Texture> texture, std::string_view xml,
                                                   std::string_view what) {
  // Created before parsing, so a description that cannot be read still gives an atlas, one without
  // names.
  auto atlas = std::make_shared<RegistryAtlas>(texture);
  // The engine reads the description; its regions are taken over as they stand.
  if (const auto parsed = engine::TextureAtlas::fromXml(xml, texture, what)) {
    for (const auto& name : parsed->getNames()) {
      const auto sub = parsed->findTexture(name);
      // Region, frame and rotation are carried over together, because a sub-image is drawn
      // correctly only with all three.
      atlas->addRegion(name, sub->region(), sub->frame(), sub->rotated());
    }
  }
  return atlas;
}

std::shared_ptr<engine::Texture> RegistryAtlas::getTexture(std::string_view name) const {
  auto t = findTexture(name);
  return t ? t : MissingTexture::texture(name);
}

std::vector<std::shared_ptr<engine::Texture>> RegistryAtlas::getTextures(std::string_view prefix) const {
  // Checked first so that an animation built from the result has a frame.
  if (getNames(prefix).empty()) return MissingTexture::frames(prefix);
  return engine::TextureAtlas::getTextures(prefix);
}

}  // namespace fw
