// Text drawn with the system's CJK font into a texture, for text fields that name no bitmap font.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/assets/BitmapFont.h"
#include "engine/assets/Texture.h"

namespace engine {

class SystemFont {
 public:
  // Renders `utf8` word-wrapped at `boxWidth` and aligned inside a `boxWidth` x `boxHeight`
  // picture (rgb is 0xRRGGBB). Without the font file or SDL_ttf it logs once and returns a blank
  // picture of the box size. Cache the result: this is not for every frame.
  static std::shared_ptr<Texture> render(std::string_view utf8, float fontSize, uint32_t rgb, float boxWidth,
                                         float boxHeight, HAlign hAlign, VAlign vAlign, bool bold = false);
  // Picks the face that draws Han characters the locale's way ("ja-JP", "ko-KR", "zh-CN", ...).
  static void setLocale(std::string_view locale);
  // The face index chosen for a locale (Korean for anything unknown).
  static int faceForLocale(std::string_view locale);
  // Whether the font file could be opened (false on machines without it).
  static bool available();
};

}  // namespace engine
