// The stage map: one building per bank stage. For now it keeps its place in the screen group and the
// operations the shell calls; the map page comes with the map itself.
#pragma once

#include "engine/display/Sprite.h"

namespace fw {

class MapScreen : public engine::Sprite {
 public:
  MapScreen();

  void init();
  // Shows or hides the map; hiding also drops its touch and frame handlers.
  void visibleMapScreen(bool value);
  void destroy();

 private:
  void onAddedToStage();
};

}  // namespace fw
