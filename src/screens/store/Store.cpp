#include "screens/store/Store.h"

#include "Assets.h"

namespace fw {

Store::Store() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &Store::onAddedToStage); }

void Store::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &Store::onAddedToStage);
  Assets::inStore = std::static_pointer_cast<Store>(shared_from_this());
}

void Store::addLayer() { Assets::curScreen = 3; }
void Store::initSkill() {}
void Store::updatePriceText() {}
void Store::checkTodayReward() {}
void Store::button_SettingTrigger() {}

void Store::destroy() {
  removeChildren(0, -1, true);
  if (Assets::inStore.get() == this) Assets::inStore = nullptr;
}

}  // namespace fw
