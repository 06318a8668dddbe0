// The single play screen of every run. For now it creates the run's clocks and the white fade image
// the shell lays over everything; the road, the car and the run tick come with the run itself.
#pragma once

#include <memory>

#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"

namespace fw {

class InGame : public engine::Sprite {
 public:
  // Registers the screen as Assets.inGame and creates the background, pause-proof and lap-time clocks.
  static std::shared_ptr<InGame> create();
  InGame();

  // True from construction until a run starts.
  bool getPause() const { return _pause; }

  // The full-screen white of every white fade.
  std::shared_ptr<engine::Image> turnel_outWhite;

  // True from a finger's first touch-move on the play screen until it lifts.
  bool touchState = false;
  // The gun-booster and golden super-booster speed streaks; null until the road scene is built.
  std::shared_ptr<engine::MovieClip> effect_Booster2;
  std::shared_ptr<engine::MovieClip> effect_Booster3;

 private:
  void onAddedToStage();
  bool _pause = true;
};

}  // namespace fw
