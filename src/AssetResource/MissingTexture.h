// What a fetch of a picture name that no atlas holds yields: an empty image (no size, no pixels)
// that draws nothing, and one log line per name for the whole process.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/Texture.h"

namespace fw {

class MissingTexture {
 public:
  MissingTexture() = delete;

  // Logs "missing texture NAME" the first time this name is reported.
  static std::shared_ptr<engine::Texture> texture(std::string_view name);
  // A one-frame animation of the empty image, so that a clip made from it has a frame to show.
  static std::vector<std::shared_ptr<engine::Texture>> frames(std::string_view prefix);
};

}  // namespace fw
