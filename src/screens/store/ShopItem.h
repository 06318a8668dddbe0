// One row of a shop page: the item's picture (or a live car), its grade, what it grants or improves
// and a buy button labelled with its price in coins, diamonds or the locale's money; id -99 is the
// gacha-box display row instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class Car1;
class gachaBoxItem;
class gachaOpenWindow;
struct STRUCT_ITEM_LIST;

class ShopItem : public engine::Sprite {
 public:
  static constexpr int32_t BUTTON_X_POS = 170;
  // The id of the gacha-box display row.
  static constexpr int32_t BOX_ROW = -99;

  // Builds the row at once; every id but -99 must have a catalogue record.
  explicit ShopItem(int32_t itemID);

  // The buy button's label for a money price `cash` (the catalogue's text) in `locale`, as
  // MoneyPrice writes it ("1100", "0.99", "2.0900000000000003").
  static std::string cashLabel(const std::string& cash, const std::string& locale);
  // The number the row's amount line shows for an item, or -1 when the row has no amount line.
  static int32_t amountShown(const STRUCT_ITEM_LIST& item);

  // Enables (true) or disables the first buy button, when the row has one.
  void onlock(bool val);
  void initCarLayer();
  void onCarTexLoadComplete(double ratio);
  void delCarLayer();
  void setGachaBoxBadge(int32_t boxType, int32_t num);
  void popWindowRewardGacha(int32_t itemType, int32_t itemId, int32_t itemCnt);
  void destroy();

  // The press of the buy button and of the details button.
  void button_shopBuyTrigger();
  void onExplain();

  int32_t m_ItemID = 0;
  std::shared_ptr<engine::Button> bt_buy;
  std::vector<std::shared_ptr<engine::Button>> vec_bt_Buy;
  std::shared_ptr<Car1> m_pBasiCar;
  std::shared_ptr<engine::Button> bt_explain;
  // The row's parts as they are shown, for the tests and the dump: the amount line's number, the
  // stat lines' pictures, the label of the buy button and its currency mark.
  std::shared_ptr<engine::TextField> text_amount;
  std::vector<std::shared_ptr<engine::Image>> vec_statImg;
  std::vector<std::shared_ptr<engine::TextField>> vec_statText;
  std::shared_ptr<engine::Image> img_priceMark;
  std::shared_ptr<engine::Image> img_amountInfo;
  std::shared_ptr<engine::Image> img_item;
  std::shared_ptr<engine::Image> img_option;
  std::shared_ptr<engine::Image> img_enchant;
  std::shared_ptr<engine::Image> img_protect;
  std::shared_ptr<engine::MovieClip> mv_safeDriver;
  // Row -99: its three box buttons, 0 gold, 1 silver, 2 bronze. A box-pack row: its gold box button.
  std::vector<std::shared_ptr<gachaBoxItem>> vecGachaBox;
  std::vector<std::shared_ptr<gachaBoxItem>> vec_gachaBox;
  // The reward pop-up the row opened last; it stays, hidden once closed, until the next one.
  std::shared_ptr<gachaOpenWindow> m_popWindowRewardGacha;

 private:
  void buildBoxRow();
  void buildItemRow(const STRUCT_ITEM_LIST& item);
  void addBuyButton(const STRUCT_ITEM_LIST& item);
  std::shared_ptr<engine::Image> place(const std::shared_ptr<engine::Image>& image, float x, float y);
  std::shared_ptr<engine::TextField> addText(const std::string& text, const std::string& font, float w, float h,
                                             float x, float y, float size = 24);
};

}  // namespace fw
