// One of the registry's shared atlases: like any atlas, but a name it lacks yields an empty image
// (logged once) instead of nothing.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/TextureAtlas.h"

namespace fw {

class RegistryAtlas : public engine::TextureAtlas {
 public:
  using engine::TextureAtlas::TextureAtlas;

  // The atlas that `xml` describes on `texture`; with no usable description it holds no names.
  static std::shared_ptr<RegistryAtlas> make(std::shared_ptr<engine::Texture> texture, std::string_view xml,
                                             std::string_view what);

  std::shared_ptr<engine::Texture> getTexture(std::string_view name) const;
  std::vector<std::shared_ptr<engine::Texture>> getTextures(std::string_view prefix = {}) const;
};

}  // namespace fw
