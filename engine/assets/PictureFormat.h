// The game's own stored picture: the raw straight-alpha ARGB8888 pixels, LZ4-compressed, behind a
// 16-byte header. The art generator writes it; PictureDecoder reads it. It decodes at memory speed
// (a 2000 by 2000 sheet in a few milliseconds, where its PNG takes more than a hundred) and the
// generated art compresses to about the size of its PNGs.
//
//   bytes 0-3    "FWP1"
//   bytes 4-7    width, little-endian
//   bytes 8-11   height, little-endian
//   bytes 12-15  size of the LZ4 block that follows, little-endian
//   then         one LZ4 block of width * height pixels, each 0xAARRGGBB stored little-endian
//                (B, G, R, A), rows top to bottom
//
// Embedded pictures are stored as "<name>.pix"; a "<name>.png" is still read where no ".pix" is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace engine::pictureformat {

inline constexpr char kMagic[4] = {'F', 'W', 'P', '1'};
inline constexpr size_t kHeaderSize = 16;
// Larger sides are refused as damage rather than allocated.
inline constexpr uint32_t kMaxSide = 16384;
inline constexpr const char* kExtension = ".pix";

struct Header {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t packedSize = 0;
};

inline void putU32(uint8_t* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint32_t getU32(const uint8_t* at) {
  return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

inline bool isStored(std::span<const uint8_t> bytes) {
  return bytes.size() >= 4 && bytes[0] == kMagic[0] && bytes[1] == kMagic[1] && bytes[2] == kMagic[2] &&
         bytes[3] == kMagic[3];
}

inline void writeHeader(uint8_t* at, const Header& h) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(kMagic[i]);
  putU32(at + 4, h.width);
  putU32(at + 8, h.height);
  putU32(at + 12, h.packedSize);
}

// The header of a stored picture; none when the bytes are too short or the sizes cannot be right.
inline std::optional<Header> readHeader(std::span<const uint8_t> bytes) {
  if (bytes.size() < kHeaderSize || !isStored(bytes)) return std::nullopt;
  Header h{getU32(bytes.data() + 4), getU32(bytes.data() + 8), getU32(bytes.data() + 12)};
  if (h.width == 0 || h.height == 0 || h.width > kMaxSide || h.height > kMaxSide) return std::nullopt;
  if (h.packedSize > bytes.size() - kHeaderSize) return std::nullopt;
  return h;
}

}  // namespace engine::pictureformat
