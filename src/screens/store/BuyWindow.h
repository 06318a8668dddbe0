// The shop's purchase confirmation: the chosen item (its picture or a live car), what a coin,
// diamond or key pack grants, OK and cancel. OK pays coins or diamonds at once through the
// purchase grant, or announces a money purchase to the server and starts it in the store.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class itemExplainSlide;

class Car1;

class BuyWindow : public engine::Sprite {
 public:
  // The window while it shows an item; the back key uses it.
  static inline std::shared_ptr<BuyWindow> g_BuyWindow;

  BuyWindow();

  // The amount the window shows for a diamond pack of `coinUp`: during the holiday sale the
  // table's amount, 0 for an amount outside it.
  static int32_t diamondAmountShown(int32_t coinUp);

  // Fills the window for the item; ignored while the window is visible.
  void createWindow(int32_t ItemID);
  // Attaches the per-frame highlight turn (the shop does so when it opens the window).
  void attachHighlightTurn();
  void frameItemEff();
  void initCarLayer();
  void delCarLayer();
  void button_okTrigger();
  void button_cashCancelTrigger();
  // Empties and hides the window and refreshes the shop's buy buttons.
  void destroyWindow();
  // Frees everything (the shop's teardown).
  void destroy();

  int32_t m_ItemID = -1;
  int32_t itemYpos = -40;
  double m_highlightRotation = 0;
  std::shared_ptr<Car1> m_pBasiCar;
  std::shared_ptr<engine::Image> img_item;
  std::shared_ptr<engine::TextField> text_amount;
  std::shared_ptr<engine::Image> img_amountMark;
  std::shared_ptr<engine::Sprite> itemExplainClip;
  std::shared_ptr<itemExplainSlide> itemExplainPanel;
  std::shared_ptr<engine::Image> img_frame;
  std::shared_ptr<engine::Image> img_highlight1;
  std::shared_ptr<engine::Image> img_highlight2;
  std::shared_ptr<engine::Button> bt_ok;
  std::shared_ptr<engine::Button> bt_cancel;

 private:
  void showPicture(const std::shared_ptr<engine::Texture>& texture);
  void loadStatPanel();
};

}  // namespace fw
