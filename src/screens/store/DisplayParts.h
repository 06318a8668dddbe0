// What the roulette's screens share for their parts: a picture centred on a point, and the release
// of a part from its parent.
#pragma once

#include <memory>
#include <string>

#include "AssetResource/AssetPackManager.h"
#include "Assets.h"
#include "engine/display/Image.h"

namespace fw {

inline std::shared_ptr<engine::Image> centredImage(const std::shared_ptr<AssetPackManager>& atlas,
                                                   const std::string& name, float x, float y) {
  auto image = std::make_shared<engine::Image>(atlas->getTexture(name));
  Assets::setCenterImage(image.get());
  image->setX(x);
  image->setY(y);
  return image;
}

// Removes and disposes the part and forgets it; nothing for a part already gone.
template <class T>
void releasePart(std::shared_ptr<T>& object) {
  if (!object) return;
  object->removeFromParent(true);
  object = nullptr;
}

}  // namespace fw
