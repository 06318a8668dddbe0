// A textured quad: a whole picture or an atlas sub-image, with per-corner texture coordinates
// (kept when the texture changes, so scrolled or cropped mappings survive frame changes).
#pragma once

#include <memory>

#include "engine/assets/Texture.h"
#include "engine/display/Quad.h"

namespace engine {

class Image : public Quad {
 public:
  explicit Image(std::shared_ptr<Texture> texture);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Keeps the current size; call readjustSize() to take the new texture's.
  void setTexture(std::shared_ptr<Texture> texture);
  void readjustSize();

  // Texture coordinates of a corner (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right):
  // 0..1 spans the texture, values beyond repeat it.
  Point texCoords(int corner) const;
  void setTexCoords(int corner, float u, float v);

  void render(Painter& painter, const Matrix& m, float alpha, BlendMode blend) override;
  std::string textureName() const override;

 private:
  std::shared_ptr<Texture> texture_;
};

}  // namespace engine
