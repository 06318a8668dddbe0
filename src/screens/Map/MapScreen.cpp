#include "screens/Map/MapScreen.h"

#include "Assets.h"

namespace fw {

MapScreen::MapScreen() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &MapScreen::onAddedToStage); }

void MapScreen::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &MapScreen::onAddedToStage);
  Assets::inMap = std::static_pointer_cast<MapScreen>(shared_from_this());
}

void MapScreen::init() { Assets::curScreen = 4; }

void MapScreen::visibleMapScreen(bool value) {
  setVisible(value);
  if (!value) {
    removeEventListeners(engine::Event::TOUCH);
    removeEventListeners(engine::Event::ENTER_FRAME);
  }
}

void MapScreen::destroy() { removeChildren(0, -1, true); }

}  // namespace fw
