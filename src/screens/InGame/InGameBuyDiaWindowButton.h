// One diamond pack of the in-run diamond pop-up: the count of diamonds, its price as the shop asks it
// in the player's locale and the mark of that price's money before it on the button (won in ko-KR,
// dollars elsewhere). Choosing it starts the store purchase.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/display/Sprite.h"
#include "screens/store/MoneyPrice.h"

namespace engine {
class Button;
class Image;
class TextField;
}  // namespace engine

namespace fw {

class InGameBuyDiaWindowButton : public engine::Sprite {
 public:
  // A pack without a price (no catalogue record) shows none.
  InGameBuyDiaWindowButton(int32_t diaCnt, const std::optional<MoneyPrice>& diaPrice);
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

 private:
  // Places the money's mark before the price so the two read as one.
  void markPrice();
};

}  // namespace fw
