// The names of fetched textures, to compare what a lookup returns and in which order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"

namespace testsupport {

inline std::vector<std::string> textureNames(const std::vector<std::shared_ptr<engine::Texture>>& textures) {
  std::vector<std::string> out;
  for (const auto& t : textures) out.push_back(t->name());
  return out;
}

}  // namespace testsupport
