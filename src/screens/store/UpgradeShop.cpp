#include "screens/store/UpgradeShop.h"

#include "Assets.h"
#include "screens/store/Shop.h"
#include "screens/store/Store.h"

namespace fw {

UpgradeShop::UpgradeShop() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &UpgradeShop::onAddedToStage); }

void UpgradeShop::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &UpgradeShop::onAddedToStage);
  Assets::inUpgradeShop = std::static_pointer_cast<UpgradeShop>(shared_from_this());
}

void UpgradeShop::initShopCircle(int32_t kind, int32_t, int32_t, int32_t) {
  wheelKind = kind;
  Assets::curScreen = 6;
}

void UpgradeShop::button_rulletexitTrigger() {
  setVisible(false);
  // The garage's own wheels go back to the garage, the shop's draws to the shop.
  if (wheelKind >= 4 && wheelKind <= 6) {
    if (Assets::inStore) {
      Assets::inStore->setVisible(true);
      Assets::inStore->addLayer();
    }
  } else if (Assets::inShop) {
    Assets::inShop->setVisible(true);
    Assets::inShop->init();
  }
}

void UpgradeShop::destroy() { removeChildren(0, -1, true); }

}  // namespace fw
