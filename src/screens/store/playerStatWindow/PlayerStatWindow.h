// The player-stat pop-up of the garage: a frame with the stat sheet clipped inside it, dragged up
// and down, and a close button.
#pragma once

#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class layOutSlide;

class PlayerStatWindow : public engine::Sprite {
 public:
  PlayerStatWindow();

  void destroy();
  void bt_CloseTrigger();
  // Drag step: the finger moved dy; the sheet stays within its bounds.
  void dragBy(float dy);

  std::shared_ptr<engine::Image> baseWindow;
  std::shared_ptr<engine::Sprite> m_clip;
  std::shared_ptr<layOutSlide> m_layoutSilde;
  std::shared_ptr<engine::Button> bt_Close;

 private:
  void drawGame();
  void onTouch(engine::Event& event);
};

}  // namespace fw
