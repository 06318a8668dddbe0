// A texture: a rectangle of a shared picture, with an optional trim frame as atlases give it.
// Pixels stay on the CPU as straight-alpha ARGB8888; render backends upload them on first use
// and keep their own handle in the picture's cache slot.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

// One picture. `pixels` is width*height ARGB8888 (0xAARRGGBB), straight alpha.
//
// A picture read from the game's own stored form keeps those bytes (`stored`, which outlive it;
// the embedded ones live as long as the process) and holds its pixels only while they are used:
// they are decoded by the first draw or read that needs them (`usePixels`) and given back when a
// draw finds them unused for a while (`beginDraw`) or when their asset manager lets the picture go
// (`releasePixels`). Its size and name stay; so do atlases and images made from it. Pictures made
// in memory keep their pixels.
struct TextureData {
  TextureData();
  ~TextureData();
  TextureData(const TextureData&) = delete;
  TextureData& operator=(const TextureData&) = delete;

  int width = 0;
  int height = 0;
  // Empty while a stored picture is not decoded.
  std::vector<uint32_t> pixels;
  // The stored picture the pixels come back from; empty for pictures made in memory.
  std::span<const uint8_t> stored;
  std::string name;  // for logs and screenshots' tree dumps
  // Bumped whenever pixels change after upload so backends re-upload.
  uint64_t version = 1;
  // A backend's uploaded copy; the backend decides what it holds.
  mutable std::shared_ptr<void> backendHandle;
  mutable const void* backendOwner = nullptr;
  mutable uint64_t backendVersion = 0;

  // The pixels, decoded now if they are not held; false (with one log line) when the stored
  // bytes do not decode, and then the picture draws nothing. Marks the picture as used by the
  // draw in progress (outside a draw: by the last one).
  bool usePixels();
  bool hasPixels() const { return !pixels.empty(); }
  // Gives a stored picture's decoded pixels (and a backend's copy of them) back; the next use
  // decodes them again. Pictures made in memory keep theirs.
  void releasePixels();
  // For a stored picture that a draw is about to need: its pixels start decoding now on a helper
  // thread of their own, and the first use takes them (waiting for the rest) instead of decoding
  // them itself. A release or the picture's end waits for the helper too (one that has not begun
  // decodes nothing), and so does the process's exit for a picture it outlives: no helper reads
  // the stored bytes after they are gone. Nothing for a picture that holds its pixels, has no
  // stored bytes or is decoding, nor in headless runs, which decode only what a screenshot shows.
  void decodeAhead();
  bool decodingAhead() const { return ahead_ != nullptr; }

  // Called by the stage before it draws: stored pictures that the last draw did not use and that
  // no draw has used for `keepMs` of the game clock give their pixels back.
  static void beginDraw(double keepMs = kKeepMs);
  static constexpr double kKeepMs = 2000;
  // Bytes of stored pictures' pixels held decoded now, across the process.
  static size_t decodedBytes();
  // The stored pictures held decoded now, for memory reports.
  static std::vector<const TextureData*> decoded();

 private:
  struct Ahead;
  std::unique_ptr<Ahead> ahead_;
  bool decodeFailed_ = false;
  double lastUseMs_ = 0;
  uint64_t lastUseDraw_ = 0;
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

  // A trimmed texture as a picture of its own with its whole frame: its pixels at their offset,
  // transparency around them. For draws that map texture coordinates of their own onto the frame
  // (a part of it, a skew, repeats past its edges), which the trimmed pixels alone cannot give.
  // Made from the trimmed pixels on the first call and kept; null for an untrimmed or turned
  // texture, or when the pixels cannot be had.
  std::shared_ptr<Texture> wholeFrame() const;

 private:
  std::shared_ptr<TextureData> data_;
  Rect region_;
  Rect frame_;
  bool rotated_ = false;
  std::string name_;
  mutable std::shared_ptr<Texture> wholeFrame_;
  mutable std::optional<Rect> ink_;
  mutable uint64_t inkVersion_ = 0;
};

}  // namespace engine
