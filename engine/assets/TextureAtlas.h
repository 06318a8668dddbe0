// A texture atlas: named sub-images of one picture, as a Starling-style XML description lists them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Texture.h"

namespace engine {

class TextureAtlas {
 public:
  explicit TextureAtlas(std::shared_ptr<Texture> texture);

  // Reads `<TextureAtlas><SubTexture name x y width height [frameX frameY frameWidth frameHeight]
  // [rotated]/>...`; null plus one log line naming `what` when the XML is unreadable.
  static std::shared_ptr<TextureAtlas> fromXml(std::string_view xml, std::shared_ptr<Texture> texture,
                                               std::string_view what = "atlas");
  // The atlas embedded as "art/atlases/<name>.pix" (or .png) and ".xml"; null plus a log line when missing.
  static std::shared_ptr<TextureAtlas> loadEmbedded(std::string_view name);

  // The sub-image of that exact name; logs "missing texture NAME" and returns null when absent.
  std::shared_ptr<Texture> getTexture(std::string_view name) const;
  // The same without the log line, for callers that search several atlases.
  std::shared_ptr<Texture> findTexture(std::string_view name) const;
  // Every sub-image whose name starts with `prefix` (an exact name included), sorted by name.
  // Logs "missing texture PREFIX" when none does.
  std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
  std::vector<std::string> getNames(std::string_view prefix = {}) const;

  // `region` in the atlas picture's pixels; `frame` as the description gives it (empty: untrimmed).
  void addRegion(const std::string& name, Rect region, Rect frame = {}, bool rotated = false);
  void removeRegion(std::string_view name);

  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  std::shared_ptr<Texture> texture_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> subTextures_;
};

}  // namespace engine
