// One reward-box button: the gold, silver or bronze box with a badge of how many the player owns,
// opening one box of its kind when pressed; kind 0 is the shop's entry to the box screen.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class gachaBoxItem : public engine::Sprite {
 public:
  static constexpr int32_t ENTRY = 0;

  explicit gachaBoxItem(int32_t _boxtype = 0, int32_t badgeCnt = 0);

  // Shows cnt on the badge; nothing before the button is drawn. The entry hides its badge at 0,
  // the box kinds always show theirs.
  void setBadge(int32_t cnt);
  void destroy();
  // The press: the entry opens or closes the box screen, a box kind opens one box.
  void button_goGachaTrigger();
  // The keys a box kind needs, or -1 for a kind that is not a box.
  static int32_t needKeys(int32_t boxType);

  int32_t m_boxType = 0;
  int32_t m_badgeCnt = 0;
  std::shared_ptr<engine::Button> bt_goGocha;
  std::shared_ptr<engine::Image> bt_badgeIcon;
  std::shared_ptr<engine::TextField> text_badgeText;

 private:
  void drawGame();
  bool drawn_ = false;
};

}  // namespace fw
