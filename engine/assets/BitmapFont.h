// A bitmap font from a BMFont XML description and its glyph page: lays text out into glyph quads.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// One placed glyph in the text box's coordinates, already scaled to the requested size.
struct GlyphQuad {
  std::shared_ptr<Texture> texture;
  float x, y, width, height;
};

class BitmapFont {
 public:
  struct Glyph {
    uint32_t id = 0;
    std::shared_ptr<Texture> texture;  // null for glyphs without pixels (space)
    float xOffset = 0, yOffset = 0, xAdvance = 0;
    float width = 0, height = 0;
  };

  // Parses BMFont XML (info face/size, common lineHeight/base, chars, kernings); null plus a log
  // line when the description is unreadable or the page is missing.
  static std::shared_ptr<BitmapFont> fromXml(std::string_view xml, std::shared_ptr<Texture> page);
  // Builds a font from the embedded "art/fonts/<name>.fnt" and its picture "art/fonts/<name>.pix" (or .png).
  static std::shared_ptr<BitmapFont> loadEmbedded(std::string_view name);

  // The face name of the description; fonts are registered under it.
  const std::string& name() const { return name_; }
  float size() const { return size_; }
  float lineHeight() const { return lineHeight_; }
  float baseline() const { return base_; }
  const Glyph* glyph(uint32_t id) const;
  float kerning(uint32_t first, uint32_t second) const;

  // Lays `utf8` out inside a box: scale = fontSize / size() (fontSize <= 0 means native), word
  // wrap at the box width, alignment inside the box; autoScale shrinks the size until the text
  // fits. Glyphs the font lacks are skipped.
  std::vector<GlyphQuad> layout(std::string_view utf8, float boxWidth, float boxHeight, float fontSize, HAlign hAlign,
                                VAlign vAlign, bool autoScale = false) const;

  static void registerFont(std::shared_ptr<BitmapFont> font);
  static std::shared_ptr<BitmapFont> find(std::string_view name);
  static void unregisterFont(std::string_view name);

 private:
  struct Line {
    std::vector<GlyphQuad> quads;  // in font units, y relative to the line's top
    std::vector<float> ends;       // pen position after each quad, to cut a line back at a space
    float width = 0;
  };
  // Breaks at line feeds and wraps whole words at `boxWidth` (font units); `splitWord` tells that a
  // word longer than a line had to be cut.
  std::vector<Line> breakLines(const std::u32string& text, float boxWidth, bool& splitWord) const;

  std::string name_;
  float size_ = 0;
  float lineHeight_ = 0;
  float base_ = 0;
  std::shared_ptr<Texture> page_;
  std::unordered_map<uint32_t, Glyph> glyphs_;
  std::map<std::pair<uint32_t, uint32_t>, float> kernings_;
  mutable std::set<uint32_t> missingLogged_;
};

}  // namespace engine
