#include "engine/render/DrawingPath.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool truthy(const std::string& v) { return !v.empty() && v != "0" && v != "false" && v != "no"; }

// A render node of a GPU: a virtual GEM or KMS device (vgem, vkms) draws nothing itself.
bool gpuRenderNode() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/dev/dri", ec)) {
    const std::string node = entry.path().filename().string();
    if (node.rfind("renderD", 0) != 0) continue;
    const fs::path driver = fs::read_symlink(fs::path("/sys/class/drm") / node / "device" / "driver", ec);
    if (ec) return true;  // no /sys to ask: a render node is most likely a GPU's
    const std::string name = driver.filename().string();
    if (name != "vgem" && name != "vkms") return true;
  }
  return false;
}

// Asks the X server through the Xlib SDL has already loaded; nothing is loaded for the question.
bool xDirectRendering(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return false;
  using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
  auto query = reinterpret_cast<QueryExtension>(dlsym(xlib, "XQueryExtension"));
  bool direct = false;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    if (query && query(info.info.x11.display, extension, &opcode, &event, &error)) direct = true;
  }
  dlclose(xlib);
  return direct;
#else
  (void)window;
  return false;
#endif
}

}  // namespace

DrawingPath DrawingPaths::choose(const DrawingFacts& f) {
  // The player's own choice of SDL renderer comes first.
  if (f.renderDriver == "software") return DrawingPath::SoftwareRenderer;
  if (!f.renderDriver.empty()) return DrawingPath::Gpu;
  // SDL's drivers that show nothing have a surface and no GPU.
  if (f.videoDriver == "dummy" || f.videoDriver == "offscreen") return DrawingPath::WindowSurface;
  // Wayland windows have no surface of their own: SDL would make one through GL all the same.
  if (f.videoDriver == "wayland") return DrawingPath::Gpu;
  if (f.forcedSoftware || !f.gpuDevice) return DrawingPath::WindowSurface;
  // On X11, GL without direct rendering is drawn in software (or by the server, slower still).
  if (f.videoDriver == "x11" && !f.directRendering) return DrawingPath::WindowSurface;
  return DrawingPath::Gpu;
}

DrawingFacts DrawingPaths::gather(SDL_Window* window) {
  DrawingFacts f;
  const char* driver = SDL_GetCurrentVideoDriver();
  f.videoDriver = driver ? driver : "";
  f.renderDriver = env("SDL_RENDER_DRIVER");
  const std::string gallium = env("GALLIUM_DRIVER");
  f.forcedSoftware = truthy(env("LIBGL_ALWAYS_SOFTWARE")) || truthy(env("LIBGL_ALWAYS_INDIRECT")) ||
                     gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swr";
  std::error_code ec;
  f.gpuDevice = gpuRenderNode() || fs::exists("/dev/nvidia0", ec);
  if (f.videoDriver == "x11") f.directRendering = xDirectRendering(window);
  return f;
}

const char* DrawingPaths::name(DrawingPath path) {
  switch (path) {
    case DrawingPath::Gpu:
      return "the GPU through SDL's renderer";
    case DrawingPath::WindowSurface:
      return "the CPU, shown through the window surface";
    case DrawingPath::SoftwareRenderer:
      return "the CPU, shown through SDL's software renderer";
  }
  return "?";
}

}  // namespace engine
