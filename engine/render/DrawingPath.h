// Which way the window's frames are drawn, decided before any GL library is loaded: on a GPU,
// SDL's accelerated renderer; where GL could only be a software one (Mesa's llvmpipe, softpipe
// or swrast: no GPU device, an X server without direct rendering, a driver forced to software)
// or where there is no GL at all, our own rasteriser shown through the window's surface, so that
// no GL context, JIT compiler or GL thread ever exists. Opening a GL context only to ask it
// what it is would cost what the choice saves.
#pragma once

#include <string>

struct SDL_Window;

namespace engine {

enum class DrawingPath {
  Gpu,              // SDL's accelerated renderer draws the batches
  WindowSurface,    // our rasteriser, shown through the window surface
  SoftwareRenderer  // our rasteriser, shown through SDL's software renderer (asked for by name)
};

// What the choice rests on, gathered from the system by `gather` or set by tests.
struct DrawingFacts {
  std::string videoDriver;       // SDL's video driver: "x11", "wayland", "dummy", ...
  std::string renderDriver;      // SDL_RENDER_DRIVER, when set: the player's own choice
  bool forcedSoftware = false;   // LIBGL_ALWAYS_SOFTWARE, LIBGL_ALWAYS_INDIRECT or a software GALLIUM_DRIVER
  bool gpuDevice = false;        // a DRM render node of a real GPU, or NVIDIA's device
  bool directRendering = false;  // on X11: the server offers DRI3, DRI2 or NVIDIA's GLX
};

class DrawingPaths {
 public:
  static DrawingPath choose(const DrawingFacts& facts);
  // The facts of this machine for `window` (created without GL; its display is asked, on X11,
  // which extensions it has).
  static DrawingFacts gather(SDL_Window* window);
  static const char* name(DrawingPath path);
};

}  // namespace engine
