#include "engine/assets/Texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::fromData(std::shared_ptr<TextureData> data, std::string name) {
  auto t = std::make_shared<Texture>();
  t->region_ = Rect{0, 0, static_cast<float>(data ? data->width : 0), static_cast<float>(data ? data->height : 0)};
  t->name_ = name.empty() && data ? data->name : std::move(name);
  t->data_ = std::move(data);
  return t;
}

std::shared_ptr<Texture> Texture::fromPixels(int width, int height, std::vector<uint32_t> argb, std::string name) {
  auto d = std::make_shared<TextureData>();
  d->width = width;
  d->height = height;
  d->pixels = std::move(argb);
  d->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  d->name = name;
  return fromData(std::move(d), std::move(name));
}

std::shared_ptr<Texture> Texture::fromRegion(const std::shared_ptr<Texture>& parent, Rect region, Rect frame,
                                             bool rotated, std::string name) {
  auto t = std::make_shared<Texture>();
  if (parent) {
    t->data_ = parent->data_;
    region.x += parent->region_.x;
    region.y += parent->region_.y;
  }
  t->region_ = region;
  t->frame_ = frame;
  t->rotated_ = rotated;
  t->name_ = std::move(name);
  return t;
}

}  // namespace engine
