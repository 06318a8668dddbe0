// A texture: a rectangle of a shared picture, with an optional trim frame as atlases give it.
// Pixels stay on the CPU as straight-alpha ARGB8888; render backends upload them on first use
// and keep their own handle in the picture's cache slot.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// One decoded picture. `pixels` is width*height ARGB8888 (0xAARRGGBB), straight alpha.
struct TextureData {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  std::string name;  // for logs and screenshots' tree dumps
  // Bumped whenever pixels change after upload so backends re-upload.
  uint64_t version = 1;
  // A backend's uploaded copy; the backend decides what it holds.
  mutable std::shared_ptr<void> backendHandle;
  mutable const void* backendOwner = nullptr;
  mutable uint64_t backendVersion = 0;
};

class Texture {
 public:
  // A whole picture.
  static std::shared_ptr<Texture> fromData(std::shared_ptr<TextureData> data, std::string name = {});
  static std::shared_ptr<Texture> fromPixels(int width, int height, std::vector<uint32_t> argb, std::string name = {});
  // A sub-image: `region` in the parent's pixel space; `frame` as Starling atlases give it
  // (frameX/frameY are zero or negative offsets, frameWidth/frameHeight the untrimmed size);
  // an empty frame (width 0) means untrimmed.
  static std::shared_ptr<Texture> fromRegion(const std::shared_ptr<Texture>& parent, Rect region, Rect frame = {},
                                             bool rotated = false, std::string name = {});

  // Size as the display list sees it: the frame's size when trimmed, else the region's.
  float width() const { return frame_.width > 0 ? frame_.width : region_.width; }
  float height() const { return frame_.height > 0 ? frame_.height : region_.height; }
  // The rectangle in the root picture's pixels.
  const Rect& region() const { return region_; }
  const Rect& frame() const { return frame_; }
  bool trimmed() const { return frame_.width > 0; }
  bool rotated() const { return rotated_; }
  const std::shared_ptr<TextureData>& data() const { return data_; }
  const std::string& name() const { return name_; }
  // Where the pixels that are not fully transparent lie, as fractions of the width and height
  // of its untrimmed size ({0, 0, 0, 0} when none is). A turned picture counts whole. Found once
  // per change of the pixels.
  Rect inkFraction() const;

 private:
  std::shared_ptr<TextureData> data_;
  Rect region_;
  Rect frame_;
  bool rotated_ = false;
  std::string name_;
  mutable std::optional<Rect> ink_;
  mutable uint64_t inkVersion_ = 0;
};

}  // namespace engine
