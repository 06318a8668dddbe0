// Entry point of fennowhirl: the frame loop with the game's root on its stage.
#include "engine/display/Stage.h"
#include "engine/platform/App.h"

int main(int argc, char** argv) {
  return engine::App::main(argc, argv, [](engine::Stage&) {
    // The game's root joins the stage here once the start-up exists.
  });
}
