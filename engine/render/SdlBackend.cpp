/*
 * Draws batches of textured triangles through an SDL renderer and keeps a copy of each frame's
 * batches. A frame runs beginFrame, then draw once per batch, then endFrame; draw gets its texture
 * from textureFor, which uploads a picture or reuses the earlier upload. While recording, those
 * calls also fill last_, and presentAgain feeds last_ back through the same three methods with
 * replaying_ set, so a replay does not overwrite its own source. Upload handles are held by the
 * pictures, and this class keeps weak references so that it can destroy the textures before the
 * renderer goes.
 */
#include "engine/render/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/render/Letterbox.h"
#include "engine/util/Log.h"

namespace engine {

// draw hands RenderVertex arrays to SDL by reinterpret_cast, so size and field offsets must agree;
// a changed field order should stop the build here.
static_assert(sizeof(RenderVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(RenderVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(RenderVertex, u) == offsetof(SDL_Vertex, tex_coord));

// Shared through the picture's cache slot: when the last reference goes, the texture goes too.
// invalidateTextures nulls the pointer first, so nothing is destroyed twice.
struct SdlBackend::Handle {
  SDL_Texture* texture = nullptr;
  ~Handle() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

SdlBackend::SdlBackend(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlBackend::~SdlBackend() {
  // Pictures outlive backends; their handles must not point into a destroyed renderer.
  invalidateTextures();
}

void SdlBackend::invalidateTextures() {
  for (auto& w : uploaded_)
    if (auto h = w.lock()) {
      if (h->texture) SDL_DestroyTexture(h->texture);
      h->texture = nullptr;
    }
  uploaded_.clear();
}

SDL_Texture* SdlBackend::textureFor(const TextureData& data) {
  auto* handle = static_cast<Handle*>(data.backendHandle.get());
  // The upload is current only if this backend made it and the version matches: a picture uploaded
  // at version 3 and now at 4 falls through to a refresh.
  if (handle && data.backendOwner == this && data.backendVersion == data.version && handle->texture)
    return handle->texture;
  // SDL_UpdateTexture below reads width * height pixels, so a shorter buffer must not reach it.
  if (data.width <= 0 || data.height <= 0 ||
      data.pixels.size() < static_cast<size_t>(data.width) * static_cast<size_t>(data.height))
    return nullptr;
  SDL_Texture* t = nullptr;
  if (handle && data.backendOwner == this && handle->texture) {
    // Same size: refresh the pixels in place.
    int w = 0, h = 0;
    SDL_QueryTexture(handle->texture, nullptr, nullptr, &w, &h);
    if (w == data.width && h == data.height) t = handle->texture;
  }
  if (!t) {
    t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, data.width, data.height);
    if (!t) {
      if (failures_++ < 10) Log::write("render: cannot upload texture " + data.name + ": " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    auto h = std::make_shared<Handle>();
    h->texture = t;
    uploaded_.push_back(h);
    // Handles of dropped pictures leave expired entries; they are swept when the list reaches 128,
    // 192 and so on, not at every upload.
    if (uploaded_.size() > 64 && uploaded_.size() % 64 == 0)
      std::erase_if(uploaded_, [](const std::weak_ptr<Handle>& w) { return w.expired(); });
    data.backendHandle = h;
    data.backendOwner = this;
  }
  SDL_UpdateTexture(t, nullptr, data.pixels.data(), data.width * 4);
  data.backendVersion = data.version;
  return t;
}

void SdlBackend::beginFrame(float stageWidth, float stageHeight, uint32_t rgb) {
  // Reusing the slots needs only used = 0. Until endFrame sets whole again, presentAgain refuses
  // this half-recorded frame.
  if (!replaying_) {
    last_.stageWidth = stageWidth;
    last_.stageHeight = stageHeight;
    last_.rgb = rgb;
    last_.used = 0;
    last_.whole = false;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const Letterbox box = fitStage(w, h, stageWidth, stageHeight);
  // The bars: the whole output black, then the stage's own colour inside its rectangle.
  SDL_RenderSetViewport(renderer_, nullptr);
  // SDL multiplies a viewport by the current scale, so the scale returns to 1 before the letterbox
  // is set: under a left-over scale of 2, a 100 pixel view would become 200.
  SDL_RenderSetScale(renderer_, 1, 1);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // Viewport in output pixels; drawing and clip rectangles in stage units from its corner.
  const SDL_Rect view{box.x, box.y, box.width, box.height};
  SDL_RenderSetViewport(renderer_, &view);
  SDL_RenderSetScale(renderer_, box.scale, box.scale);
  SDL_SetRenderDrawColor(renderer_, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
  const SDL_FRect stage{0, 0, stageWidth, stageHeight};
  SDL_RenderFillRectF(renderer_, &stage);
}

void SdlBackend::draw(const RenderBatch& batch) {
  if (batch.indices.empty()) return;
  if (!replaying_) {
    // Copied into kept slots, so the frames after the first allocate nothing.
    if (last_.used == last_.batches.size()) last_.batches.emplace_back();
    RenderBatch& kept = last_.batches[last_.used++];
    kept.texture = batch.texture;
    kept.blend = batch.blend;
    kept.clipped = batch.clipped;
    kept.clip = batch.clip;
    kept.vertices.assign(batch.vertices.begin(), batch.vertices.end());
    kept.indices.assign(batch.indices.begin(), batch.indices.end());
  }
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (batch.blend == BlendMode::None) mode = SDL_BLENDMODE_NONE;
  if (batch.blend == BlendMode::Add) mode = SDL_BLENDMODE_ADD;
  SDL_Texture* t = nullptr;
  if (batch.texture) {
    t = textureFor(*batch.texture);
    // The batch was already kept, so a replay tries the upload again.
    if (!t) return;
    // SDL stores the blend mode in the texture, and one picture may be drawn in several modes, so
    // it is set for each batch. Geometry without a texture uses the renderer's own mode instead.
    SDL_SetTextureBlendMode(t, mode);
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
  }
  if (batch.clipped) {
    const SDL_Rect r{batch.clip.x, batch.clip.y, batch.clip.width, batch.clip.height};
    SDL_RenderSetClipRect(renderer_, &r);
  } else {
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  if (SDL_RenderGeometry(renderer_, t, reinterpret_cast<const SDL_Vertex*>(batch.vertices.data()),
                         static_cast<int>(batch.vertices.size()), batch.indices.data(),
                         static_cast<int>(batch.indices.size())) != 0 &&
      failures_++ < 10)
    Log::write(std::string("render: draw refused: ") + SDL_GetError());
}

void SdlBackend::endFrame() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderPresent(renderer_);
  if (!replaying_) last_.whole = true;
}

// Without replaying_, beginFrame would reset last_.used to 0 and the loop would draw nothing. The
// output size is read afresh, so a resized window gets the right bars.
bool SdlBackend::presentAgain() {
  if (!last_.whole) return false;
  replaying_ = true;
  beginFrame(last_.stageWidth, last_.stageHeight, last_.rgb);
  for (size_t i = 0; i < last_.used; ++i) draw(last_.batches[i]);
  endFrame();
  replaying_ = false;
  return true;
}

}  // namespace engine
