// The reference of the start-up figures: an SDL2 program that does nothing, started the way the
// game is (its flags: --headless, --frames N, --script FILE and the rest, which it ignores) and
// ending the same way: after N empty frames, having written the screenshots its script asks for
// (a blank picture of the stage's size).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  int frames = 0;
  std::map<int, std::vector<std::string>> shots;
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--frames") frames = std::atoi(argv[++i]);
    if (a == "--script") {
      std::ifstream in(argv[++i]);
      std::string line;
      while (std::getline(in, line)) {
        std::istringstream words(line);
        int frame = 0;
        std::string command, path;
        if (words >> frame >> command >> path && command == "screenshot") shots[frame].push_back(path);
      }
    }
  }
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
  for (int f = 0; f < frames; ++f) {
    SDL_PumpEvents();
    for (const std::string& path : shots[f]) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 320, 568, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!s || IMG_SavePNG(s, path.c_str()) != 0) return 1;
      SDL_FreeSurface(s);
    }
  }
  SDL_Quit();
  return 0;
}
