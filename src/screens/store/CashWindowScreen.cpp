#include "screens/store/CashWindowScreen.h"

#include "Assets.h"
#include "LocalSaveMgr.h"

namespace fw {

std::shared_ptr<CashWindowScreen> CashWindowScreen::create() {
  auto bar = std::make_shared<CashWindowScreen>();
  Assets::inCashWindow = bar;
  return bar;
}

void CashWindowScreen::updatePriceText() {}
void CashWindowScreen::updateGameTicket() {}

void CashWindowScreen::chargeGameTicket() {
  LocalSaveMgr::chargeGameTicket();
  updateGameTicket();
}

void CashWindowScreen::onCashBuyWindow(bool) {}

void CashWindowScreen::destroy() {
  removeChildren(0, -1, true);
  if (Assets::inCashWindow.get() == this) Assets::inCashWindow = nullptr;
}

}  // namespace fw
