// The reward-box screen: the gold, silver and bronze box buttons with their key costs, the safe and
// the odds, an exit back to the shop, and the reward pop-up that shows what a box gave.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class gachaOpenWindow;

class gachaBoxItem;

class gachaShop : public engine::Sprite {
 public:
  gachaShop();

  // Badge index 0 gold, 1 silver, 2 bronze.
  void setGachaBoxBadge(int32_t boxType, int32_t num);
  void popWindowRewardGacha(int32_t itemType, int32_t itemId, int32_t itemCnt);
  void destroy();
  void button_exitTrigger();
  // Where an opened box shows its prize: this screen when it is open, else the shop's box rows.
  static void showPrize(int32_t itemType, int32_t itemId, int32_t itemCnt);
  // Every box badge to the owned counts: this screen's when it is open, and the shop's.
  static void updateBadges();

  std::vector<std::shared_ptr<gachaBoxItem>> vecGachaBox;
  std::vector<std::shared_ptr<engine::Image>> vecKeyImg;
  std::vector<std::shared_ptr<engine::TextField>> vecKeyCost;
  std::shared_ptr<engine::Image> img_safe, img_odds;
  std::shared_ptr<engine::Button> bt_exit;
  std::shared_ptr<gachaOpenWindow> m_popWindowRewardGacha;
  int32_t m_popItemType = 0, m_popItemID = 0, m_popItemCnt = 0;

 private:
  void drawGame();
};

}  // namespace fw
