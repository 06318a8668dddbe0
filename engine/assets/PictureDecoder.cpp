#include "engine/assets/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>

#include "engine/util/Log.h"

namespace engine {

std::shared_ptr<TextureData> PictureDecoder::fromSurface(void* sdlSurface) {
  auto* src = static_cast<SDL_Surface*>(sdlSurface);
  if (!src) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return nullptr;
  auto data = std::make_shared<TextureData>();
  data->width = argb->w;
  data->height = argb->h;
  data->pixels.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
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
  if (bytes.empty()) {
    Log::write("cannot decode " + std::string(what) + ": no picture data");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!surface) {
    Log::write("cannot decode " + std::string(what) + ": " + IMG_GetError());
    return nullptr;
  }
  auto data = fromSurface(surface);
  SDL_FreeSurface(surface);
  if (!data) {
    Log::write("cannot decode " + std::string(what) + ": " + SDL_GetError());
    return nullptr;
  }
  data->name = std::string(what);
  return data;
}

}  // namespace engine
