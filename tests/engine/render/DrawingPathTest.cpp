// The window's drawing path, chosen before any GL exists: the GPU only where GL can be real.
#include "engine/render/DrawingPath.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Feeds a table of facts to DrawingPaths::choose and compares the path it returns, so no window or
// GL context is needed. A renderer named by the player outranks the machine's facts: "opengl"
// gives Gpu even with GL forced to software and no GPU.
TEST(DrawingPath, TheGpuOnlyWhereGlCanBeRealAndThePlayersChoiceFirst) {
  using P = DrawingPath;
  // The facts are filled by position: video driver, renderer asked for, GL forced to software, GPU
  // present, direct rendering. An empty second string means the player asked for nothing. The
  // label is printed when a row fails.
  const struct {
    const char* what;
    DrawingFacts facts;
    DrawingPath path;
  } cases[] = {
      {"X11 with a GPU and direct rendering", {"x11", "", false, true, true}, P::Gpu},
      {"X11 without a GPU (llvmpipe)", {"x11", "", false, false, true}, P::WindowSurface},
      {"a virtual X server, GPU or not (Xvfb, VNC, remote)", {"x11", "", false, true, false}, P::WindowSurface},
      {"GL forced to software", {"x11", "", true, true, true}, P::WindowSurface},
      {"SDL's invisible drivers", {"dummy", "", false, true, true}, P::WindowSurface},
      {"SDL's offscreen driver", {"offscreen", "", false, false, false}, P::WindowSurface},
      {"Wayland, which has no window surface of its own", {"wayland", "", false, false, false}, P::Gpu},
      {"KMS with a GPU", {"kmsdrm", "", false, true, false}, P::Gpu},
      {"KMS without one", {"kmsdrm", "", false, false, false}, P::WindowSurface},
      {"the player asks for SDL's software renderer", {"x11", "software", false, true, true}, P::SoftwareRenderer},
      {"the player asks for a GL renderer", {"x11", "opengl", true, false, false}, P::Gpu},
  };
  for (const auto& c : cases) EXPECT_EQ(DrawingPaths::choose(c.facts), c.path) << c.what;
}

}  // namespace
}  // namespace engine
