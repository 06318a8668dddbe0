// Draws batches with SDL_RenderGeometry on any SDL renderer, the stage scaled to fit the renderer's
// output in its own shape and centred between black bars (see Letterbox.h). Pictures are uploaded
// on first use and kept in their cache slot until their pixels change.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class SdlBackend : public RenderBackend {
 public:
  // Does not own `renderer`; destroy this backend before it.
  explicit SdlBackend(SDL_Renderer* renderer);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void beginFrame(float stageWidth, float stageHeight, uint32_t rgb) override;
  void draw(const RenderBatch& batch) override;
  void endFrame() override;

  void invalidateTextures() override;
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  struct Handle;
  SDL_Texture* textureFor(const TextureData& data);

  SDL_Renderer* renderer_;
  std::vector<std::weak_ptr<Handle>> uploaded_;
  int failures_ = 0;
};

}  // namespace engine
