// The window's drawing where no GPU is: our frame shown through SDL's renderer or the window's
// surface, in the stage's letterboxed rectangle.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/FramebufferBackend.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// A 32x48 stage of colour 0x102030 with an 8x8 quad of 0xE04020 at (16, 24).
std::shared_ptr<Stage> quadOnStage() {
  auto stage = std::make_shared<Stage>(32, 48);
  stage->setColor(0x102030);
  auto q = std::make_shared<Quad>(8, 8, 0xE04020);
  q->setX(16);
  q->setY(24);
  stage->addChild(q);
  return stage;
}

TEST(FramebufferBackend, SoftwareRendererCountsAsCpuAndShowsTheFrameLetterboxed) {
  struct Case {
    int width, height;  // the window
    int barX;           // the stage's left edge in the window (scale 2 in both cases)
  };
  for (const Case c : {Case{64, 96, 0}, Case{96, 96, 16}}) {
    SCOPED_TRACE(c.width);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    EXPECT_TRUE(FramebufferBackend::drawsOnCpu(sdl));
    auto at = [&](int x, int y) {
      return static_cast<const uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] & 0xFFFFFF;
    };
    {
      FramebufferBackend backend(sdl);
      auto stage = quadOnStage();
      Renderer r;
      for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        r.renderStage(*stage, backend);
        // Stage (16..24, 24..32) is window (barX+32..barX+48, 48..64).
        EXPECT_EQ(at(c.barX + 40, 56), 0xE04020u);
        EXPECT_EQ(at(c.barX + 33, 49), 0xE04020u);
        EXPECT_EQ(at(c.barX + 30, 56), 0x102030u);
        EXPECT_EQ(at(c.barX + 40, 66), 0x102030u);
        EXPECT_EQ(at(c.barX + 2, 2), 0x102030u);
        if (c.barX > 0) {
          EXPECT_EQ(at(c.barX - 2, 56), 0u) << "the bars are black";
          EXPECT_EQ(at(c.width - 2, 56), 0u) << "the bars are black";
        }
        // A lost device takes the streaming texture with it; the next frame makes a new one.
        backend.invalidateTextures();
      }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
}

TEST(FramebufferBackend, TheWindowSurfaceShowsTheFrameAndPutsItBackWhenExposed) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Window* window = SDL_CreateWindow("test", 0, 0, 96, 96, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  auto at = [&](int x, int y) {
    return static_cast<const uint32_t*>(surface->pixels)[y * (surface->pitch / 4) + x] & 0xFFFFFF;
  };
  {
    FramebufferBackend backend(window);
    auto stage = quadOnStage();
    Renderer r;
    EXPECT_FALSE(backend.presentAgain()) << "no frame yet";
    ASSERT_TRUE(r.presentStage(*stage, backend));
    // Scale 2, the stage from x 16: stage (16..24, 24..32) is window (48..64, 48..64).
    EXPECT_EQ(at(56, 56), 0xE04020u);
    EXPECT_EQ(at(30, 56), 0x102030u);
    EXPECT_EQ(at(8, 56), 0u) << "the bars are black";
    EXPECT_EQ(at(90, 56), 0u) << "the bars are black";
    // Unchanged, the surface keeps the frame; uncovered, the window gets it back.
    SDL_FillRect(surface, nullptr, 0);
    EXPECT_FALSE(r.presentStage(*stage, backend));
    EXPECT_EQ(at(56, 56), 0u);
    backend.exposed();
    EXPECT_FALSE(r.presentStage(*stage, backend));
    EXPECT_EQ(at(56, 56), 0xE04020u);
    // Another size is drawn anew, letterboxed for it.
    SDL_SetWindowSize(window, 64, 48);
    surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(r.presentStage(*stage, backend));
    // Scale 1 from x 16: stage (16..24, 24..32) is window (32..40, 24..32).
    EXPECT_EQ(at(36, 28), 0xE04020u);
    EXPECT_EQ(at(20, 28), 0x102030u);
    EXPECT_EQ(at(8, 20), 0u);
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
