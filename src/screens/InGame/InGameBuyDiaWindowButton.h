// One diamond pack of the in-run diamond pop-up: the count of diamonds, its price as the platform
// shows it and the price unit (dollars on iOS, won elsewhere). Choosing it starts the store purchase.
#pragma once

#include <memory>
#include <string>

#include "engine/display/Sprite.h"

namespace engine {
class Button;
class Image;
class TextField;
}  // namespace engine

namespace fw {

class InGameBuyDiaWindowButton : public engine::Sprite {
 public:
  InGameBuyDiaWindowButton(int32_t diaCnt, std::string diaPrice);
  // The shop item number of a pack of this many diamonds; 0 for any other count.
  static int32_t itemNumberOf(int32_t diaCnt);
  // Buys the pack (see the pop-up); any other count only logs.
  void onTriggerBuy();
  void destroy();

  int32_t m_diaCnt = 0;
  std::string m_diaPrice;
  std::shared_ptr<engine::Button> bt_buy;
  std::shared_ptr<engine::TextField> text_cnt, text_price;
  std::shared_ptr<engine::Image> img_unit;
};

}  // namespace fw
