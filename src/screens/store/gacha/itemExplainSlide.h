// The stat panel of one catalogue item, hosted clipped inside the reward pop-up and the purchase
// window: a gun track's level, power and shots per second; one row per bonus the item's record
// carries, at its current enchant; the car's special skill; the description rows; the sub-weapon
// rows; the partner-event notice. It builds once, when it reaches the stage, and publishes
// lastYpos, how far its host may push it up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"
#include "struct/STRUCT_ITEM_LIST.h"

namespace fw {

class itemExplainSlide : public engine::Sprite {
 public:
  explicit itemExplainSlide(int32_t itemid);

  // The whole part and the first decimal (truncated) of a gun's shots per second for its fire
  // interval: 150 ms reads "6" and "6".
  static std::pair<std::string, std::string> rateDigits(int32_t intervalMs);
  // The car skills whose value the current car's enchant sets (criticals, item-box odds, coins on
  // a hit), in order: each writes the record's value into its LevelMgr base and hands `line` its
  // label picture (locale atlas) and the value the current car gives.
  static void runSkillLines(const STRUCT_ITEM_LIST& record, const std::function<void(const char*, int32_t)>& line);

  void destroy();

  int32_t m_itemID = 0;
  int32_t lastYpos = 0;
  int32_t m_curEnchantNum = 0;
  std::vector<std::shared_ptr<engine::Image>> vecStat;
  std::vector<int32_t> vecStatNum;
  std::vector<int32_t> vecGunEnchant;
  std::vector<std::shared_ptr<engine::Image>> vecStat2;
  std::vector<std::string> vecStatString;
  std::vector<std::shared_ptr<engine::TextField>> vecStatText;
  std::vector<std::shared_ptr<engine::Image>> vecStatPlus;
  std::vector<std::shared_ptr<engine::Image>> vecStatSkillText;
  std::shared_ptr<engine::Image> specialSkillInfo;
  std::shared_ptr<engine::TextField> specialSkillText;
  std::shared_ptr<engine::Image> img_eventInfo;
  std::shared_ptr<engine::TextField> text_patskillTextMin, text_patskillTextMax;
  std::shared_ptr<engine::Image> img_patskillWave;
  std::vector<std::shared_ptr<engine::Image>> vecSubWeaponImage;
  std::vector<std::shared_ptr<engine::TextField>> vecSubWeaponText;
  std::shared_ptr<engine::TextField> text_SubWeaponTextMin, text_SubWeaponTextMax;
  std::shared_ptr<engine::Image> img_SubWeaponWave;

  // What the build showed, in order: each label picture's name with the text drawn on its line
  // ("" for none); ranges read "low ~ high".
  struct Row {
    std::string label;
    std::string value;
  };
  std::vector<Row> rows;

 private:
  // The rows stand 20 px apart: their numbers are drawn small enough not to touch.
  static constexpr float kNumberSize = 17;
  void onAddedToStage();
  void build();
  std::shared_ptr<engine::Image> picture(int atlas, const std::string& name, float x, float y, bool centre = true);
  std::shared_ptr<engine::TextField> number(const std::string& text, float x, float y, bool statFont, float width = 70,
                                            float size = kNumberSize, float height = 50);
  bool built_ = false;
};

}  // namespace fw
