#include "screens/InGame/InGame.h"

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "engine/anim/Juggler.h"

namespace fw {

std::shared_ptr<InGame> InGame::create() {
  auto screen = std::make_shared<InGame>();
  Assets::inGame = screen;
  return screen;
}

InGame::InGame() {
  Assets::backgroundJuggler = std::make_shared<engine::Juggler>();
  Assets::PlayWhenPauseJuggler = std::make_shared<engine::Juggler>();
  Assets::LapTimeJuggler = std::make_shared<engine::Juggler>();
  addEventListener(engine::Event::ADDED_TO_STAGE, this, &InGame::onAddedToStage);
}

void InGame::onAddedToStage() {
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &InGame::onAddedToStage);
  turnel_outWhite = std::make_shared<engine::Image>(Assets::getAtlasTurnelIn1()->getTexture("바깥터널"));
  turnel_outWhite->setScale(2);
  turnel_outWhite->setVisible(false);
  turnel_outWhite->setTouchable(false);
  addChild(turnel_outWhite);
}

}  // namespace fw
