// Turns encoded picture bytes (the game's stored pictures, see PictureFormat.h, or PNG) into
// straight-alpha ARGB8888 pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Texture.h"

namespace engine {

class PictureDecoder {
 public:
  // Null plus one log line naming `what` when the bytes are no readable picture.
  static std::shared_ptr<TextureData> decode(std::span<const uint8_t> bytes, std::string_view what = "picture");
  // The same for bytes that live as long as the process (embedded files): a stored picture is only
  // checked now and decodes on its first use (TextureData::usePixels); a PNG decodes now.
  static std::shared_ptr<TextureData> decodeOnUse(std::span<const uint8_t> bytes, std::string_view what = "picture");
  // Decodes stored bytes into the pixels of `data`, whose size they must give. False plus one log
  // line naming `what` when they do not decode.
  static bool decodePixels(std::span<const uint8_t> stored, TextureData& data, std::string_view what);
  // The same for a helper thread: the pixels of stored bytes of that size, and no log line;
  // empty when they do not decode (decodePixels then says why).
  static std::vector<uint32_t> unpackPixels(std::span<const uint8_t> stored, int width, int height);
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
