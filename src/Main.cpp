// Entry point of fennowhirl: the frame loop with the game's root on its stage.
#include <memory>

#include "Main.h"
#include "engine/platform/App.h"

int main(int argc, char** argv) {
  std::unique_ptr<fw::Main> entry;
  const int code =
      engine::App::main(argc, argv, [&entry](engine::Stage& stage) { entry = std::make_unique<fw::Main>(stage); });
  entry.reset();
  return code;
}
