// The reference of the window figures: an SDL2 program that opens a 406 by 720 window and shows
// one streaming texture of that size 60 times a second through SDL's software renderer (no GL),
// updating the texture each frame, until --seconds S have passed. With FW_PRESENT_LOG=FILE it
// writes each present's frame and monotonic time in milliseconds, as the game does.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

double monotonicMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 10;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[++i]);
  constexpr int kW = 406, kH = 720;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("empty", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kW, kH, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  SDL_Texture* texture =
      renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, kW, kH) : nullptr;
  if (!texture) return 1;
  std::vector<uint32_t> pixels(static_cast<size_t>(kW) * kH, 0xFF204060u);
  struct Present {
    int frame;
    double ms;
  };
  std::vector<Present> log;
  const double start = monotonicMs();
  double next = start;
  for (int frame = 0; monotonicMs() - start < seconds * 1000; ++frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) seconds = 0;
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kW * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    log.push_back({frame, monotonicMs()});
    next += 1000.0 / 60;
    const double wait = next - monotonicMs();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
  }
  if (const char* path = std::getenv("FW_PRESENT_LOG")) {
    if (std::FILE* out = std::fopen(path, "w")) {
      for (const Present& p : log) std::fprintf(out, "%d %.3f 1\n", p.frame, p.ms);
      std::fclose(out);
    }
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
