// The terms window: two agree toggles, two buttons that each show one document in a scrolling area,
// and, once both toggles are on, the agreement recorded in the "provision" store.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieButton.h"
#include "engine/display/Sprite.h"

namespace fw {

class ProvisionWindow : public engine::Sprite {
 public:
  // The completion check runs this long after a toggle press.
  static constexpr double CHECK_DELAY_S = 2;
  static constexpr float VIEW_WIDTH = 330;
  static constexpr float VIEW_HEIGHT = 230;
  // Content shorter than this stays at the top.
  static constexpr float SCROLL_SPAN = 200;
  static constexpr int AGREED = 1;

  ProvisionWindow();
  // Frees every part and empties the terms asset manager; the caller takes it off the display.
  void destroy();
  // A toggle press (1 or 2): flips it, unless both are on already, and checks again 2 s later.
  void onTrigger(int index);
  // A document button (1 or 2): loads that document's pages in place of those shown.
  void onTriggerInfo(int index);
  // Records the agreement and closes the window once both toggles are on.
  void onDeleteWindow();

  std::shared_ptr<engine::Image> m_bgWindow;
  std::shared_ptr<engine::Sprite> viewport;
  std::shared_ptr<engine::Sprite> content;
  std::shared_ptr<engine::Button> bt_agree1Info;
  std::shared_ptr<engine::Button> bt_agree2Info;
  std::shared_ptr<engine::MovieButton> bt_agree1;
  std::shared_ptr<engine::MovieButton> bt_agree2;
  std::vector<std::shared_ptr<engine::Image>> pages;  // img_agreeInfo2 to img_agreeInfo5
  double lastMovedY = 0;

 private:
  void onAddedToStage();
  void loadTexture(int index, double ratio);
  void onScroll(engine::Event& e);
  void removePages();
  bool destroyed_ = false;
};

}  // namespace fw
