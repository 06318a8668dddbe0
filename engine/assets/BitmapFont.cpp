/*
 * Reads a bitmap font from its XML description and page picture, and turns text into positioned
 * glyph quads. layout() works in the font's own units: it divides the box by the scale, lets
 * breakLines() wrap the text, shrinks the size and wraps again if asked to, and multiplies by the
 * scale when it writes the quads out. Fonts are shared through a registry keyed by face name.
 * Loading a font does not register it, so registerFont() has to come before find().
 */
#include "engine/assets/BitmapFont.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/assets/PictureDecoder.h"
#include "engine/util/Embedded.h"
#include "engine/util/Log.h"
#include "engine/util/Text.h"

namespace engine {
namespace {

std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>>& registry() {
  static std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>> fonts;
  return fonts;
}

std::string hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
  return buf;
}

// Places where a line may wrap. breakLines() looks up the glyph first, so a space the font lacks
// is dropped and gives no place to wrap.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Smallest size autoScale shrinks to; below it text stops getting readable.
constexpr float kMinAutoSize = 3.0f;

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::fromXml(std::string_view xml, std::shared_ptr<Texture> page) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  const pugi::xml_node root = doc.child("font");
  if (!parsed || !root) {
    Log::write("bad bitmap font description: " +
               (parsed ? std::string("no font element") : std::string(parsed.description())));
    return nullptr;
  }
  const pugi::xml_node info = root.child("info");
  auto font = std::make_shared<BitmapFont>();
  font->name_ = info.attribute("face").as_string();
  if (font->name_.empty()) {
    Log::write("bad bitmap font description: no face name");
    return nullptr;
  }
  if (!page) {
    Log::write("bitmap font " + font->name_ + " has no glyph page");
    return nullptr;
  }
  // BMFont writes a negative size when it matched the cell height instead of the em.
  font->size_ = std::fabs(info.attribute("size").as_float());
  const pugi::xml_node common = root.child("common");
  // The measures stand in for each other: a missing line height takes the size, a missing base
  // takes the line height, and a missing size takes the line height below. A font with neither
  // size nor line height is refused.
  font->lineHeight_ = common.attribute("lineHeight").as_float(font->size_);
  font->base_ = common.attribute("base").as_float(font->lineHeight_);
  if (font->size_ <= 0) font->size_ = font->lineHeight_;
  if (font->size_ <= 0) {
    Log::write("bad bitmap font description " + font->name_ + ": no size");
    return nullptr;
  }
  font->page_ = std::move(page);
  const float pw = font->page_->width(), ph = font->page_->height();
  for (const pugi::xml_node c : root.child("chars").children("char")) {
    Glyph g;
    g.id = c.attribute("id").as_uint();
    g.xOffset = c.attribute("xoffset").as_float();
    g.yOffset = c.attribute("yoffset").as_float();
    g.xAdvance = c.attribute("xadvance").as_float();
    const Rect region{c.attribute("x").as_float(), c.attribute("y").as_float(), c.attribute("width").as_float(),
                      c.attribute("height").as_float()};
    if (region.width > 0 && region.height > 0) {
      // The entry is skipped but the font still loads; text using that glyph then treats it as
      // missing.
      if (region.x < 0 || region.y < 0 || region.x + region.width > pw || region.y + region.height > ph) {
        Log::write("bitmap font " + font->name_ + ": glyph " + std::to_string(g.id) + " lies outside its page");
        continue;
      }
      g.width = region.width;
      g.height = region.height;
      g.texture = Texture::fromRegion(font->page_, region, {}, false, font->name_);
    }
    // Glyphs with no area, such as a space, are kept without a texture because their advance still
    // moves the pen. A repeated id replaces the earlier entry.
    font->glyphs_[g.id] = std::move(g);
  }
  // The key is ordered: an amount for A then V says nothing about V then A.
  for (const pugi::xml_node k : root.child("kernings").children("kerning"))
    font->kernings_[{k.attribute("first").as_uint(), k.attribute("second").as_uint()}] =
        k.attribute("amount").as_float();
  return font;
}

std::shared_ptr<BitmapFont> BitmapFont::loadEmbedded(std::string_view name) {
  const std::string base = "art/fonts/" + std::string(name);
  if (!Embedded::has(base + ".fnt") || !PictureDecoder::hasEmbedded(base)) {
    Log::write("bitmap font " + std::string(name) + ": " + base + ".fnt or " + PictureDecoder::embeddedName(base) +
               " is not embedded");
    return nullptr;
  }
  auto data = PictureDecoder::decodeOnUse(PictureDecoder::findEmbedded(base), name);
  if (!data) return nullptr;
  return fromXml(Embedded::text(base + ".fnt"), Texture::fromData(std::move(data), std::string(name)));
}

// The result points into the font's own table, so it must not outlive the font.
const BitmapFont::Glyph* BitmapFont::glyph(uint32_t id) const {
  auto it = glyphs_.find(id);
  return it == glyphs_.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(uint32_t first, uint32_t second) const {
  auto it = kernings_.find({first, second});
  return it == kernings_.end() ? 0.0f : it->second;
}

// Wraps greedily within boxWidth, in unscaled font units. splitWord is set when a word had to be
// cut and left untouched otherwise, so the caller clears it first.
std::vector<BitmapFont::Line> BitmapFont::breakLines(const std::u32string& text, float boxWidth,
                                                     bool& splitWord) const {
  std::vector<Line> lines;
  Line cur;
  float x = 0;
  uint32_t prev = 0;
  // Where the last space of the current line stands, to wrap whole words.
  size_t spaceAt = std::u32string::npos;
  size_t quadsAtSpace = 0;
  auto newLine = [&] {
    lines.push_back(std::move(cur));
    cur = Line{};
    x = 0;
    prev = 0;
    spaceAt = std::u32string::npos;
  };
  for (size_t i = 0; i < text.size();) {
    const char32_t c = text[i];
    if (c == U'\n') {
      newLine();
      ++i;
      continue;
    }
    // Missing characters leave x and prev alone, so their neighbours are kerned with each other. A
    // carriage return without a glyph is dropped without a log line.
    const Glyph* g = glyph(c);
    if (!g) {
      // A character the font lacks is left out; say so once so the art can be mended.
      if (c != U'\r' && missingLogged_.insert(c).second)
        Log::write("bitmap font " + name_ + " has no glyph U+" + hex(c));
      ++i;
      continue;
    }
    const float kern = prev ? kerning(prev, c) : 0.0f;
    // Spaces add no quad and leave cur.width alone, so trailing ones do not shift centred or
    // right-aligned text.
    if (isSpace(c)) {
      spaceAt = i;
      quadsAtSpace = cur.quads.size();
      x += kern + g->xAdvance;
      prev = c;
      ++i;
      continue;
    }
    const float left = x + kern + g->xOffset;
    // A line takes its first glyph however narrow the box is. Without that the loop would not end,
    // since cutting a word retries the same character on a new line.
    if (left + g->width > boxWidth && !cur.quads.empty()) {
      if (spaceAt != std::u32string::npos && quadsAtSpace > 0) {
        // Cut back to the last space and read the word again on the next line: "ab cd" overflowing
        // at d keeps two quads and resumes at i = 3.
        cur.quads.resize(quadsAtSpace);
        cur.ends.resize(quadsAtSpace);
        cur.width = cur.ends.back();
        i = spaceAt + 1;
      } else {
        // There is no space with glyphs before it, so the word is cut here and the current glyph
        // starts the next line.
        splitWord = true;
      }
      newLine();
      continue;
    }
    // A glyph without a texture still gets a quad, so that quads and ends stay the same length.
    // Each entry of ends is the pen position after its quad, which gives the width when a line is
    // cut back.
    if (g->texture)
      cur.quads.push_back(GlyphQuad{g->texture, left, g->yOffset, g->width, g->height});
    else
      cur.quads.push_back(GlyphQuad{nullptr, left, g->yOffset, 0, 0});
    x += kern + g->xAdvance;
    cur.ends.push_back(x);
    cur.width = x;
    prev = c;
    ++i;
  }
  // Even empty text gives one line, and a trailing newline adds an empty one that counts towards
  // the height.
  lines.push_back(std::move(cur));
  return lines;
}

std::vector<GlyphQuad> BitmapFont::layout(std::string_view utf8, float boxWidth, float boxHeight, float fontSize,
                                          HAlign hAlign, VAlign vAlign, bool autoScale) const {
  std::vector<GlyphQuad> out;
  if (size_ <= 0 || lineHeight_ <= 0) return out;
  const std::u32string text = text::utf8ToUtf32(utf8);
  float sizeNow = fontSize > 0 ? fontSize : size_;
  std::vector<Line> lines;
  float scale = 1, width = 0, height = 0;
  for (;;) {
    // With size_ 32 and a wanted size of 16 the scale is 0.5, so a box 100 wide holds 200 font
    // units. A box side of 0 or less means no limit.
    scale = sizeNow / size_;
    width = boxWidth > 0 ? boxWidth / scale : INFINITY;
    height = boxHeight > 0 ? boxHeight / scale : INFINITY;
    bool splitWord = false;
    lines = breakLines(text, width, splitWord);
    bool fits = !splitWord && lines.size() * lineHeight_ <= height;
    // A glyph alone on its line can still be wider than the box, which breakLines() does not
    // report.
    for (const Line& l : lines)
      for (const GlyphQuad& q : l.quads)
        if (q.x + q.width > width) fits = false;
    // Each smaller size is wrapped afresh, as the box then holds more font units. Shrinking stops
    // before it would pass the minimum: 4 may go to 3, but 3.5 stays.
    if (!autoScale || fits || sizeNow - 1 < kMinAutoSize) break;
    sizeNow -= 1;
  }
  // Lines below the box are cut; the first line always shows.
  size_t shown = lines.size();
  while (shown > 1 && shown * lineHeight_ > height) --shown;
  lines.resize(shown);
  float widest = 0;
  for (const Line& l : lines) widest = std::max(widest, l.width);
  // Without a box width, lines align against the widest one; without a box height, the block
  // starts at 0.
  const float boxW = std::isfinite(width) ? width : widest;
  const float textH = static_cast<float>(lines.size()) * lineHeight_;
  const float boxH = std::isfinite(height) ? height : textH;
  // A single line taller than the box starts above it unless aligned to the top: 40 high in a box
  // of 30, centred, gives -5.
  float y = vAlign == VAlign::Top ? 0 : vAlign == VAlign::Center ? (boxH - textH) / 2 : boxH - textH;
  for (const Line& l : lines) {
    const float dx = hAlign == HAlign::Left ? 0 : hAlign == HAlign::Center ? (boxW - l.width) / 2 : boxW - l.width;
    for (const GlyphQuad& q : l.quads) {
      if (!q.texture) continue;
      out.push_back(GlyphQuad{q.texture, (q.x + dx) * scale, (q.y + y) * scale, q.width * scale, q.height * scale});
    }
    y += lineHeight_;
  }
  return out;
}

void BitmapFont::registerFont(std::shared_ptr<BitmapFont> font) {
  if (!font) return;
  // Replaces a font registered under the same face name; whoever holds the old one keeps it.
  registry()[font->name_] = std::move(font);
}

std::shared_ptr<BitmapFont> BitmapFont::find(std::string_view name) {
  auto& r = registry();
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

void BitmapFont::unregisterFont(std::string_view name) {
  auto& r = registry();
  auto it = r.find(name);
  if (it != r.end()) r.erase(it);
}

}  // namespace engine
