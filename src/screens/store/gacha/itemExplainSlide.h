// The stat panel of one catalogue item, hosted clipped inside the reward pop-up and the purchase
// window: a gun track's level, power and shots per second; one row per bonus the item's record
// carries, at its current enchant; the car's special skill; the description rows; the sub-weapon
// rows; the partner-event notice. It builds once, when it reaches the stage, and publishes
// lastYpos, how far its host may push it up, and where its rows draw, so that its host can raise
// it until every row shows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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

  // The foot of the dark board of the purchase and prize frame that the panel is read on, in its
  // host's space (the frame centred on the host's origin): our picture draws the board from 54 px
  // above the frame's middle to 98 px below it. The last row ends this gap above the foot of what
  // the host shows of the panel.
  static constexpr float kBoardFoot = 98, kFootGap = 3;
  // Where the rows draw, in the panel's space: the box of every pixel their pictures and numbers
  // cover; none before the build or for an empty panel.
  std::optional<engine::Rect> rowsBox();
  // The panel's y in its host that shows every row between the host's `top` and `foot`: 0 (its
  // place) when they fit there, else raised until the last row ends at `foot`, never so far that
  // the first row passes `top` (a panel taller than the band keeps its first rows and logs it).
  float fittedY(float top, float foot);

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
  // ("" for none); ranges read "low ~ high". `parts` are what the row draws: its label picture
  // first, then its number texts and the small pictures between them (a tilde, a point, a plus),
  // held by the panel until `destroy`.
  struct Row {
    std::string label;
    std::string value;
    std::vector<engine::DisplayObject*> parts;
  };
  std::vector<Row> rows;

 private:
  void onAddedToStage();
  void build();
  std::shared_ptr<engine::Image> picture(int atlas, const std::string& name, float x, float y, bool centre = true);
  // A number in one of the two fonts, its digits as tall and as orange in either; it joins the
  // last row's parts.
  std::shared_ptr<engine::TextField> number(const std::string& text, float x, float y, bool statFont, float width = 70,
                                            float height = 50);
  // A range's tilde, its pixels midway between its numbers' digits and on their line: the places
  // given for it suit digits narrower than ours, and a wide upper bound would run into it.
  void tildeBetween(engine::Image& tilde, engine::TextField& low, engine::TextField& high);
  // A new row, its label picture its first part.
  Row& row(const std::shared_ptr<engine::Image>& label, const std::string& value);
  bool built_ = false;
};

}  // namespace fw
