// The bottom bar with coins, diamonds and car keys. For now it keeps its place in the screen group and
// the key operations the shell calls; its pictures and the key timer come with the bar itself.
#pragma once

#include <memory>

#include "engine/display/Button.h"
#include "engine/display/Sprite.h"

namespace fw {

class CashWindowScreen : public engine::Sprite {
 public:
  // Registers the bar as Assets.inCashWindow.
  static std::shared_ptr<CashWindowScreen> create();

  void updatePriceText();
  void updateGameTicket();
  // Charges one car key and saves the key store.
  void chargeGameTicket();
  void onCashBuyWindow(bool show);
  // Frees the bar and clears Assets.inCashWindow.
  void destroy();

  // The bar's back button; null until the bar builds its controls.
  std::shared_ptr<engine::Button> bt_prevBt;
};

}  // namespace fw
