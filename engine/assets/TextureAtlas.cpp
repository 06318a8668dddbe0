/*
 * Builds a name-to-sub-image map over one shared picture and answers lookups from it. loadEmbedded
 * finds the embedded picture and its XML and passes both to fromXml, which checks the entries and
 * stores the good ones through addRegion. The map is sorted by name, and the prefix queries rely
 * on that order. A sub-image is a Texture made from the atlas's own texture, so a lookup hands out
 * a shared pointer and copies no pixels.
 */
#include "engine/assets/TextureAtlas.h"

#include <pugixml.hpp>

#include "engine/assets/PictureDecoder.h"
#include "engine/util/Embedded.h"
#include "engine/util/Log.h"

namespace engine {

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}

std::shared_ptr<TextureAtlas> TextureAtlas::fromXml(std::string_view xml, std::shared_ptr<Texture> texture,
                                                    std::string_view what) {
  // Must come before the loop below, which reads the picture's size through this pointer.
  if (!texture) {
    Log::write("atlas " + std::string(what) + " has no picture");
    return nullptr;
  }
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  const pugi::xml_node root = doc.child("TextureAtlas");
  if (!parsed || !root) {
    // Two failures end here: text that does not parse, reported with pugixml's own description,
    // and well-formed XML whose top element has another name.
    Log::write("bad atlas description " + std::string(what) + ": " +
               (parsed ? std::string("no TextureAtlas element") : std::string(parsed.description())));
    return nullptr;
  }
  auto atlas = std::make_shared<TextureAtlas>(std::move(texture));
  for (const pugi::xml_node sub : root.children("SubTexture")) {
    const std::string name = sub.attribute("name").as_string();
    if (name.empty()) continue;
    const Rect region{sub.attribute("x").as_float(), sub.attribute("y").as_float(), sub.attribute("width").as_float(),
                      sub.attribute("height").as_float()};
    const float pw = atlas->texture_->width(), ph = atlas->texture_->height();
    // Touching the edge is allowed: in a picture 256 wide, x 200 with width 56 ends at 256 and is
    // kept, while width 57 is skipped. A missing width or height reads as 0 and is skipped too.
    // One bad entry does not fail the atlas.
    if (region.x < 0 || region.y < 0 || region.width <= 0 || region.height <= 0 || region.x + region.width > pw ||
        region.y + region.height > ph) {
      Log::write("atlas " + std::string(what) + ": sub-image " + name + " lies outside the picture; skipped");
      continue;
    }
    Rect frame{};
    // Both sizes must be given; frameX or frameY alone leaves the frame empty, which means
    // untrimmed.
    if (sub.attribute("frameWidth") && sub.attribute("frameHeight")) {
      frame = Rect{sub.attribute("frameX").as_float(), sub.attribute("frameY").as_float(),
                   sub.attribute("frameWidth").as_float(), sub.attribute("frameHeight").as_float()};
    }
    atlas->addRegion(name, region, frame, sub.attribute("rotated").as_bool());
  }
  return atlas;
}

std::shared_ptr<TextureAtlas> TextureAtlas::loadEmbedded(std::string_view name) {
  const std::string base = "art/atlases/" + std::string(name);
  if (!PictureDecoder::hasEmbedded(base) || !Embedded::has(base + ".xml")) {
    Log::write("atlas " + std::string(name) + ": " + PictureDecoder::embeddedName(base) + " or .xml is not embedded");
    return nullptr;
  }
  auto data = PictureDecoder::decodeOnUse(PictureDecoder::findEmbedded(base), name);
  if (!data) return nullptr;
  return fromXml(Embedded::text(base + ".xml"), Texture::fromData(std::move(data), std::string(name)), name);
}

std::shared_ptr<Texture> TextureAtlas::findTexture(std::string_view name) const {
  auto it = subTextures_.find(name);
  return it == subTextures_.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
  auto t = findTexture(name);
  if (!t) Log::write("missing texture " + std::string(name));
  return t;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
  std::vector<std::string> names;
  // Names sharing a prefix lie side by side in the sorted map, so the scan starts at the first
  // candidate and stops at the first mismatch. Order is by character, not by number: "run10" comes
  // before "run2". An empty prefix walks the whole map.
  for (auto it = subTextures_.lower_bound(prefix); it != subTextures_.end() && it->first.starts_with(prefix); ++it)
    names.push_back(it->first);
  return names;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
  std::vector<std::shared_ptr<Texture>> out;
  for (auto it = subTextures_.lower_bound(prefix); it != subTextures_.end() && it->first.starts_with(prefix); ++it)
    out.push_back(it->second);
  if (out.empty()) Log::write("missing texture " + std::string(prefix));
  return out;
}

void TextureAtlas::addRegion(const std::string& name, Rect region, Rect frame, bool rotated) {
  // Adding a name again replaces its entry, so the later of two equal names wins; holders of the
  // earlier texture keep it alive.
  subTextures_[name] = Texture::fromRegion(texture_, region, frame, rotated, name);
}

void TextureAtlas::removeRegion(std::string_view name) {
  auto it = subTextures_.find(name);
  if (it != subTextures_.end()) subTextures_.erase(it);
}

}  // namespace engine
