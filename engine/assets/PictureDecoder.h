// Turns encoded picture bytes (PNG) into straight-alpha ARGB8888 pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/assets/Texture.h"

namespace engine {

class PictureDecoder {
 public:
  // Null plus one log line naming `what` when the bytes are no readable picture.
  static std::shared_ptr<TextureData> decode(std::span<const uint8_t> bytes, std::string_view what = "picture");
  // Pixels of an SDL surface (any format) as straight-alpha ARGB8888; null when it cannot convert.
  static std::shared_ptr<TextureData> fromSurface(void* sdlSurface);
};

}  // namespace engine
