#include "engine/assets/Texture.h"

#include <algorithm>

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

Rect Texture::inkFraction() const {
  const auto& d = data_;
  if (ink_ && (!d || d->version == inkVersion_)) return *ink_;
  if (d) inkVersion_ = d->version;
  if (rotated() || !d || d->width <= 0) return *(ink_ = Rect{0, 0, 1, 1});
  const Rect& r = region_;
  const int rows = static_cast<int>(d->pixels.size()) / d->width;
  const int left = std::max(0, static_cast<int>(r.x)), top = std::max(0, static_cast<int>(r.y));
  const int right = std::min(d->width, static_cast<int>(r.x + r.width));
  const int bottom = std::min(rows, static_cast<int>(r.y + r.height));
  int x0 = right, y0 = bottom, x1 = left - 1, y1 = top - 1;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (d->pixels[static_cast<size_t>(y) * static_cast<size_t>(d->width) + static_cast<size_t>(x)] >> 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  const float w = width(), h = height();
  if (x1 < x0 || w <= 0 || h <= 0) return *(ink_ = Rect{0, 0, 0, 0});
  // A trimmed picture's region sits at -frame.x, -frame.y inside its untrimmed size.
  const float ox = trimmed() ? -frame_.x : 0, oy = trimmed() ? -frame_.y : 0;
  return *(ink_ = Rect{(ox + static_cast<float>(x0) - r.x) / w, (oy + static_cast<float>(y0) - r.y) / h,
                       static_cast<float>(x1 - x0 + 1) / w, static_cast<float>(y1 - y0 + 1) / h});
}

}  // namespace engine
