// Turns encoded picture bytes (the game's stored pictures, see PictureFormat.h, or PNG) into
// straight-alpha ARGB8888 pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/Texture.h"

namespace engine {

class PictureDecoder {
 public:
  // Null plus one log line naming `what` when the bytes are no readable picture.
  static std::shared_ptr<TextureData> decode(std::span<const uint8_t> bytes, std::string_view what = "picture");
  // Pixels of an SDL surface (any format) as straight-alpha ARGB8888; null when it cannot convert.
  static std::shared_ptr<TextureData> fromSurface(void* sdlSurface);

  // The embedded picture of `base` ("art/packs/titlemenu"): its stored "<base>.pix", else a
  // "<base>.png"; empty when there is neither.
  static std::span<const uint8_t> findEmbedded(std::string_view base);
  static bool hasEmbedded(std::string_view base);
  // The file name that findEmbedded reads, for log lines: the stored name when there is neither.
  static std::string embeddedName(std::string_view base);
};

}  // namespace engine
