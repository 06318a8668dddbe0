// The in-run diamond pop-up the continue offer opens when diamonds are short: three packs for real
// money, each bringing the continue offer back, and a close button that gives the run up.
#pragma once

#include <array>
#include <memory>

#include "engine/display/Sprite.h"

namespace engine {
class Button;
class Image;
class TextField;
}  // namespace engine

namespace fw {

class InGameBuyDiaWindowButton;

class InGameBuyDiaWindow : public engine::Sprite {
 public:
  static inline bool g_PopupState = false;
  static inline InGameBuyDiaWindow* g_InGameBuyDiaWindow = nullptr;

  InGameBuyDiaWindow();
  ~InGameBuyDiaWindow() override;
  void destroy();

  std::array<std::shared_ptr<InGameBuyDiaWindowButton>, 3> m_packs{};
  std::shared_ptr<engine::Button> bt_close;

 private:
  void onAddedToStage();
  void closeTrigger();

  std::shared_ptr<engine::Image> img_window;
  std::shared_ptr<engine::TextField> text_diamond;
};

}  // namespace fw
