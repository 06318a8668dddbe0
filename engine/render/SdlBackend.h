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
  // Draws the last frame's batches once more: their pictures are those the renderer checked.
  bool presentAgain() override;

  void invalidateTextures() override;
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  struct Handle;
  SDL_Texture* textureFor(const TextureData& data);

  SDL_Renderer* renderer_;
  std::vector<std::weak_ptr<Handle>> uploaded_;
  // The last frame, kept to be shown again: the buffer a present leaves behind is undefined.
  struct Frame {
    float stageWidth = 0, stageHeight = 0;
    uint32_t rgb = 0;
    std::vector<RenderBatch> batches;
    size_t used = 0;
    bool whole = false;
  } last_;
  bool replaying_ = false;
  int failures_ = 0;
};

}  // namespace engine
