// The continue offer after the car's last HP: pay diamonds to drive on with full HP and the missile
// gun, or give up. With too few diamonds the continue button opens the in-run diamond pop-up.
// Opened by the car's death check and by the diamond pop-up's packs:
//   Assets::mStarling->addChild(std::make_shared<InGameContinuePlayWindow>());
// The run stays paused while it is open.
#pragma once

#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class Button;
class Image;
class TextField;
}  // namespace engine

namespace fw {

class InGameContinuePlayWindow : public engine::Sprite {
 public:
  // True while a continue pop-up exists: the pause menu refuses to open then.
  static inline bool g_PopupState = false;
  static inline InGameContinuePlayWindow* g_InGameContinuePlayWindow = nullptr;

  InGameContinuePlayWindow();
  ~InGameContinuePlayWindow() override;
  void destroy();

  std::shared_ptr<engine::TextField> text_diamond;
  std::shared_ptr<engine::TextField> text_needDiamond;
  std::shared_ptr<engine::Button> bt_continue;
  std::shared_ptr<engine::Button> bt_giveUp;

 private:
  void onAddedToStage();
  void continueTrigger();
  void giveUpTrigger();

  std::shared_ptr<engine::Image> img_window;
};

}  // namespace fw
