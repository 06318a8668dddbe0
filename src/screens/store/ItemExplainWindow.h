// The details pop-up of a shop item: a localized explanation picture, the item's picture or a live
// car, two highlights turning behind it and a close button; one open at a time, above every screen
// while the shop is in front. Leaving the shop closes it, and so does the launch of a run.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"

namespace fw {

class Car1;

class ItemExplainWindow : public engine::Sprite {
 public:
  // The open pop-up; the opener closes it before it opens the next one.
  static inline std::shared_ptr<ItemExplainWindow> g_ItemExplainWindow;

  // Registers the pop-up and starts the load of the explanation pack for the locale; the pop-up is
  // built when it has loaded.
  static std::shared_ptr<ItemExplainWindow> create(int32_t itemid);
  // Closes the open pop-up, if any: the next details press, leaving the shop and a run's launch.
  static void closeOpen();
  explicit ItemExplainWindow(int32_t itemid) : m_itemid(itemid) {}

  void frameItemEff();
  void initCarLayer();
  void button_closeTrigger();
  void destroy();

  int32_t m_itemid = 0;
  std::shared_ptr<Car1> m_pBasiCar;
  double m_highlightRotation = 0;
  std::shared_ptr<engine::Image> img_frame;
  std::shared_ptr<engine::Button> bt_close;
  std::shared_ptr<engine::Image> img_explain;
  std::shared_ptr<engine::Image> img_item;
  std::shared_ptr<engine::Image> img_highlight1;
  std::shared_ptr<engine::Image> img_highlight2;

 private:
  void build();
};

}  // namespace fw
