// The item info and upgrade panel under the garage's car: an owned item's picture, level, stat
// rows, special skill, coin capacity, sub-weapon rows and an upgrade button with its coin price.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "struct/STRUCT_ITEM_LIST.h"

namespace fw {

class ItemInfoWindow : public engine::Sprite {
 public:
  explicit ItemInfoWindow(int32_t itemid);

  // The item's level value: gun level + 1, enchant number, or a sub-weapon's stored enchant.
  static int32_t levelValue(int32_t itemid);
  // The coin price of the next step; -1 when the item is not for sale.
  static int32_t upgradePrice(int32_t itemid, int32_t levelValue, const STRUCT_ITEM_LIST* record);
  // Whether the item is at its top level ("max").
  static bool atTop(int32_t itemid, int32_t levelValue);
  // The rate of a gun: whole shots per second, and "." with the first two decimals of the
  // shortest form of 1000 / interval (capped at 30).
  static std::pair<std::string, std::string> rateTexts(int32_t intervalMs);

  void drawGame();
  void destroy();
  void updateEnchant();
  void onTriggerUpgrade();

  int32_t m_itemid = 0;
  const STRUCT_ITEM_LIST* m_stItemInfo = nullptr;
  int32_t m_curEnchantNum = 0;
  std::shared_ptr<engine::Button> upgradeButton;
  std::shared_ptr<engine::TextField> priceText;
  std::shared_ptr<engine::TextField> levelText;
  std::shared_ptr<engine::Image> maxImage;
  // Every label and value drawn, in drawing order, by the name of its picture or its text.
  struct Row {
    std::string label;
    std::string value;
  };
  std::vector<Row> rows;
  std::string specialSkill, specialValue;

 private:
  void onAddedToStage();
  // A picture centred at (x, y), or with its top left corner there.
  std::shared_ptr<engine::Image> addPicture(bool locale, const std::string& name, float x, float y,
                                            bool centred = true);
  std::shared_ptr<engine::TextField> addText(const std::string& text, float x, float y, float size,
                                             engine::HAlign align = engine::HAlign::Center, float width = 80);
  void addRow(bool locale, const std::string& label, const std::string& value, int32_t i);
  bool drawn_ = false;
};

}  // namespace fw
