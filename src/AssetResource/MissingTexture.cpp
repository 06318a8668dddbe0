/*
 * Supplies the empty picture that stands in for an unknown name, and remembers the reported names
 * so that a lookup repeated every frame does not flood the log.
 */
#include "AssetResource/MissingTexture.h"

#include <set>
#include <string>

#include "log.h"

namespace fw {

std::shared_ptr<engine::Texture> MissingTexture::texture(std::string_view name) {
  // The transparent comparator lets a string_view be looked up without building a string.
  static std::set<std::string, std::less<>> reported;
  if (reported.find(name) == reported.end()) {
    reported.emplace(name);
    log("missing texture " + std::string(name));
  }
  return engine::Texture::fromData(nullptr, std::string(name));
}

std::vector<std::shared_ptr<engine::Texture>> MissingTexture::frames(std::string_view prefix) {
  return {texture(prefix)};
}

}  // namespace fw
