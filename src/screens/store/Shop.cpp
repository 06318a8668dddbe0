#include "screens/store/Shop.h"

#include "Assets.h"
#include "screens/store/Store.h"

namespace fw {

Shop::Shop() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &Shop::onAddedToStage); }

void Shop::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &Shop::onAddedToStage);
  Assets::inShop = std::static_pointer_cast<Shop>(shared_from_this());
}

void Shop::init() { Assets::curScreen = 5; }

void Shop::onTriggerShopPage(int32_t idx, int32_t) { curPage = idx; }

void Shop::button_rulletexitTrigger() {
  setVisible(false);
  if (Assets::inStore) {
    Assets::inStore->setVisible(true);
    Assets::inStore->addLayer();
  }
}

void Shop::updateGachaBadge() {}

void Shop::destroy() { removeChildren(0, -1, true); }

}  // namespace fw
