// The run's HUD. For now it keeps its place in the lasting group; its gauges and texts come with the
// HUD itself.
#pragma once

#include "engine/display/Sprite.h"

namespace fw {

class UIScreen : public engine::Sprite {
 public:
  UIScreen();

 private:
  void onAddedToStage();
};

}  // namespace fw
