#include "engine/assets/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <lz4.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/mman.h>
#endif

#include <bit>
#include <cstring>
#include <optional>
#include <string>

#include "engine/assets/PictureFormat.h"
#include "engine/util/Embedded.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// glibc raises its mmap threshold to the size of every large block it frees, so after the first
// sheet is released the next ones land in the heap, which never shrinks: a purged pack would keep
// its memory for the rest of the process. A fixed threshold (glibc's usual starting value) keeps
// every picture in its own mapping, returned as soon as the picture goes.
void keepPicturesReturnable() {
#if defined(__GLIBC__)
  static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1; }();
  (void)once;
#endif
}

// Room for a picture's pixels. Most of a start's time goes to the kernel handing out fresh pages
// for the sheets; huge pages, where the system gives them on request, halve that.
void allocatePixels(std::vector<uint32_t>& pixels, size_t count) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  if (count * 4 >= 2 * kHuge) {
    pixels.reserve(count);
    const auto begin = (reinterpret_cast<uintptr_t>(pixels.data()) + kHuge - 1) & ~(kHuge - 1);
    const auto end = reinterpret_cast<uintptr_t>(pixels.data() + count) & ~(kHuge - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  }
#endif
  pixels.resize(count);
}

std::optional<pictureformat::Header> storedHeader(std::span<const uint8_t> bytes, std::string_view what) {
  auto header = pictureformat::readHeader(bytes);
  if (!header) Log::write("cannot decode " + std::string(what) + ": damaged picture header");
  return header;
}

// The pixels behind a read header; false when they are damaged or cut short. Writes no log line.
bool unpackPixels(std::span<const uint8_t> bytes, const pictureformat::Header& header, std::vector<uint32_t>& out) {
  const size_t count = size_t(header.width) * header.height;
  std::vector<uint32_t> pixels;
  allocatePixels(pixels, count);
  const int want = static_cast<int>(count * 4);
  const int got =
      LZ4_decompress_safe(reinterpret_cast<const char*>(bytes.data() + pictureformat::kHeaderSize),
                          reinterpret_cast<char*>(pixels.data()), static_cast<int>(header.packedSize), want);
  if (got != want) return false;
  if constexpr (std::endian::native == std::endian::big) {
    for (uint32_t& p : pixels) p = __builtin_bswap32(p);
  }
  out = std::move(pixels);
  return true;
}

bool decodeStoredPixels(std::span<const uint8_t> bytes, const pictureformat::Header& header, TextureData& data,
                        std::string_view what) {
  std::vector<uint32_t> pixels;
  if (!unpackPixels(bytes, header, pixels)) {
    Log::write("cannot decode " + std::string(what) + ": damaged or cut-short pixels");
    return false;
  }
  data.pixels = std::move(pixels);
  return true;
}

std::shared_ptr<TextureData> sizedFor(const pictureformat::Header& header) {
  auto data = std::make_shared<TextureData>();
  data->width = static_cast<int>(header.width);
  data->height = static_cast<int>(header.height);
  return data;
}

std::shared_ptr<TextureData> decodeStored(std::span<const uint8_t> bytes, std::string_view what) {
  const auto header = storedHeader(bytes, what);
  if (!header) return nullptr;
  auto data = sizedFor(*header);
  if (!decodeStoredPixels(bytes, *header, *data, what)) return nullptr;
  return data;
}

}  // namespace

std::shared_ptr<TextureData> PictureDecoder::fromSurface(void* sdlSurface) {
  auto* src = static_cast<SDL_Surface*>(sdlSurface);
  if (!src) return nullptr;
  auto data = std::make_shared<TextureData>();
  data->width = src->w;
  data->height = src->h;
  allocatePixels(data->pixels, static_cast<size_t>(src->w) * static_cast<size_t>(src->h));
  // Straight into the picture's own pixels where SDL can convert without a palette or a colour key
  // (which only a surface conversion turns into alpha); through a converted surface otherwise.
  if (!SDL_ISPIXELFORMAT_INDEXED(src->format->format) && !SDL_MUSTLOCK(src) && !SDL_HasColorKey(src) &&
      SDL_ConvertPixels(src->w, src->h, src->format->format, src->pixels, src->pitch, SDL_PIXELFORMAT_ARGB8888,
                        data->pixels.data(), src->w * 4) == 0)
    return data;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return nullptr;
  SDL_LockSurface(argb);
  const auto* base = static_cast<const uint8_t*>(argb->pixels);
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(data->pixels.data() + static_cast<size_t>(y) * argb->w, base + static_cast<size_t>(y) * argb->pitch,
                static_cast<size_t>(argb->w) * 4);
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return data;
}

std::shared_ptr<TextureData> PictureDecoder::decode(std::span<const uint8_t> bytes, std::string_view what) {
  keepPicturesReturnable();
  if (bytes.empty()) {
    Log::write("cannot decode " + std::string(what) + ": no picture data");
    return nullptr;
  }
  std::shared_ptr<TextureData> data;
  if (pictureformat::isStored(bytes)) {
    data = decodeStored(bytes, what);
    if (!data) return nullptr;
  } else {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
      Log::write("cannot decode " + std::string(what) + ": " + IMG_GetError());
      return nullptr;
    }
    data = fromSurface(surface);
    SDL_FreeSurface(surface);
    if (!data) {
      Log::write("cannot decode " + std::string(what) + ": " + SDL_GetError());
      return nullptr;
    }
  }
  data->name = std::string(what);
  return data;
}

std::shared_ptr<TextureData> PictureDecoder::decodeOnUse(std::span<const uint8_t> bytes, std::string_view what) {
  if (!pictureformat::isStored(bytes)) return decode(bytes, what);
  keepPicturesReturnable();
  const auto header = storedHeader(bytes, what);
  if (!header) return nullptr;
  auto data = sizedFor(*header);
  data->stored = bytes;
  data->name = std::string(what);
  return data;
}

bool PictureDecoder::decodePixels(std::span<const uint8_t> stored, TextureData& data, std::string_view what) {
  const auto header = storedHeader(stored, what);
  if (!header) return false;
  if (int(header->width) != data.width || int(header->height) != data.height) {
    Log::write("cannot decode " + std::string(what) + ": stored size differs from the picture's");
    return false;
  }
  return decodeStoredPixels(stored, *header, data, what);
}

std::vector<uint32_t> PictureDecoder::unpackPixels(std::span<const uint8_t> stored, int width, int height) {
  const auto header = pictureformat::readHeader(stored);
  if (!header || int(header->width) != width || int(header->height) != height) return {};
  std::vector<uint32_t> pixels;
  engine::unpackPixels(stored, *header, pixels);
  return pixels;
}

std::span<const uint8_t> PictureDecoder::findEmbedded(std::string_view base) {
  const std::string b(base);
  if (auto stored = Embedded::find(b + pictureformat::kExtension); !stored.empty()) return stored;
  return Embedded::find(b + ".png");
}

bool PictureDecoder::hasEmbedded(std::string_view base) {
  const std::string b(base);
  return Embedded::has(b + pictureformat::kExtension) || Embedded::has(b + ".png");
}

std::string PictureDecoder::embeddedName(std::string_view base) {
  const std::string b(base);
  return Embedded::has(b + ".png") && !Embedded::has(b + pictureformat::kExtension) ? b + ".png"
                                                                                    : b + pictureformat::kExtension;
}

}  // namespace engine
