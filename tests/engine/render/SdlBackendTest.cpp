// The SDL backend on SDL's own software renderer: uploads, re-uploads, the letterbox, seams.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlBackend.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

class SdlTarget {
 public:
  SdlTarget(int w, int h) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    backend = std::make_unique<SdlBackend>(renderer);
  }
  ~SdlTarget() {
    backend.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  uint32_t at(int x, int y) const {
    return static_cast<const uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] & 0xFFFFFF;
  }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  std::unique_ptr<SdlBackend> backend;
};

TEST(SdlBackend, LetterboxesTheStageAndReuploadsChangedPictures) {
  auto stage = std::make_shared<Stage>(100, 50);
  stage->setColor(0x202020);
  auto data = std::make_shared<TextureData>();
  data->width = data->height = 4;
  data->pixels.assign(16, 0xFFFF0000);
  data->name = "live";
  auto img = std::make_shared<Image>(Texture::fromData(data));
  img->setX(10);
  img->setY(10);
  img->setScale(5);  // 20 x 20 on the stage
  stage->addChild(img);
  {
    // Twice as wide as the stage: never stretched, the stage centred from x 50 at scale 1.
    SdlTarget wide(200, 50);
    Renderer r;
    r.renderStage(*stage, *wide.backend);
    EXPECT_EQ(wide.at(49, 20), 0x000000u) << "left bar";
    EXPECT_EQ(wide.at(50, 5), 0x202020u) << "the stage's own colour";
    EXPECT_EQ(wide.at(65, 15), 0xFF0000u);  // stage (15, 15)
    EXPECT_EQ(wide.at(85, 25), 0x202020u);  // stage x 35: past the image, not stretched onto it
    EXPECT_EQ(wide.at(150, 20), 0x000000u) << "right bar";
  }
  // Twice as tall, at twice the scale: bars above and below.
  SdlTarget target(200, 200);
  Renderer r;
  r.renderStage(*stage, *target.backend);
  EXPECT_EQ(target.at(100, 49), 0x000000u) << "top bar";
  EXPECT_EQ(target.at(100, 150), 0x000000u) << "bottom bar";
  EXPECT_EQ(target.at(25, 75), 0xFF0000u);  // stage (12, 12)
  EXPECT_EQ(target.at(55, 75), 0xFF0000u);  // stage x 27
  EXPECT_EQ(target.at(65, 75), 0x202020u);  // stage x 32: past the image
  // New pixels in the same picture show once its version moves on.
  data->pixels.assign(16, 0xFF00FF00);
  r.renderStage(*stage, *target.backend);
  EXPECT_EQ(target.at(25, 75), 0xFF0000u) << "same version: the upload stays";
  ++data->version;
  r.renderStage(*stage, *target.backend);
  EXPECT_EQ(target.at(25, 75), 0x00FF00u);
}

TEST(SdlBackend, RepeatedMappingsAreNeverRefusedAndPicturesOutliveBackends) {
  auto stage = std::make_shared<Stage>(64, 64);
  auto tex = Texture::fromPixels(8, 8, std::vector<uint32_t>(64, 0xFF3366CC), "tile");
  auto img = std::make_shared<Image>(tex);
  img->setScale(6);
  img->setTexCoords(0, -1.3f, 0.4f);
  img->setTexCoords(1, 1.7f, 0.4f);
  img->setTexCoords(2, -0.6f, 2.9f);
  img->setTexCoords(3, 2.2f, 2.9f);
  stage->addChild(img);
  const size_t refusedBefore = Log::countContaining("draw refused");
  Renderer r;
  {
    SdlTarget first(64, 64);
    r.renderStage(*stage, *first.backend);
    EXPECT_EQ(first.at(20, 20), 0x3366CCu);
  }
  // The first renderer is gone; its upload must not be used, nor freed twice.
  SdlTarget second(64, 64);
  r.renderStage(*stage, *second.backend);
  EXPECT_EQ(second.at(20, 20), 0x3366CCu);
  EXPECT_EQ(Log::countContaining("draw refused"), refusedBefore);
}

}  // namespace
}  // namespace engine
