// One equipped item on the player-stat sheet: its picture, a line per stat bonus, its special
// ability, its enchant line and a button that raises its enchant by one for coins at once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class layOutSlide;
struct STRUCT_ITEM_LIST;

class itemStatInfo : public engine::Sprite {
 public:
  static constexpr int32_t NO_PET = 400;
  static constexpr float LINE_DIST = 20;

  explicit itemStatInfo(int32_t itemID = 0, layOutSlide* refLayOutSlide = nullptr);

  void drawGame();
  void destroy();
  void button_enchantTrigger();

  // The enchant number of an item by its id range (enchant + 1, -1 when not owned, 0 for ids that
  // are no car, driver, assistant or pet).
  static int32_t enchantNumber(int32_t itemID);
  // Whether a direct enchant may charge: a price of 0 or more that the coins cover, an owned item
  // (not the no-pet entry) and an enchant number below 10.
  static bool canEnchant(int32_t itemID, int32_t enchantNum, int32_t price);

  int32_t m_itemID = 0;
  layOutSlide* parentLayOutSlide = nullptr;
  int32_t m_enchantNum = -1;
  std::vector<std::shared_ptr<engine::Image>> vecStat, vecStatPlus;
  std::vector<std::shared_ptr<engine::TextField>> vecStatText;
  std::vector<int32_t> vecStatNum;
  std::shared_ptr<engine::Image> m_enchantImg, m_enchantPlus, specialSkillInfo, iconChar;
  std::shared_ptr<engine::TextField> m_enchantVal, m_enchantText, m_enchantPrice;
  std::shared_ptr<engine::Button> bt_enchant;

 private:
  void onAdded();
  void addStatLine(const char* icon, int32_t value);
  bool built_ = false;
};

}  // namespace fw
