// One cash-pack button of the bar's cash window: a face, a dollar sign, a coin icon, the amount and
// the price. A press adds 1000 coins.
#pragma once

#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/TextField.h"

namespace fw {

class StoreCashButton : public engine::Sprite {
 public:
  static constexpr int32_t COINS_PER_PRESS = 1000;
  StoreCashButton();
  void destroy();

  std::shared_ptr<engine::Button> bt_cash;
  std::shared_ptr<engine::Image> img_dollar;
  std::shared_ptr<engine::Image> img_coin;
  std::shared_ptr<engine::TextField> txt_amount;
  std::shared_ptr<engine::TextField> txt_price;

 private:
  void onTrigger();
};

}  // namespace fw
