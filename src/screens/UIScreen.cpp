#include "screens/UIScreen.h"

#include "Assets.h"

namespace fw {

UIScreen::UIScreen() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &UIScreen::onAddedToStage); }

void UIScreen::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &UIScreen::onAddedToStage);
  Assets::inScreenUI = std::static_pointer_cast<UIScreen>(shared_from_this());
}

}  // namespace fw
