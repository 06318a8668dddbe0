/*
 * Shows a centred logo at half size, then removes it and starts loading the title menu assets.
 * Joining the stage builds the image; playLogo, called separately, starts a two-second delay that
 * ends in destroy. The logo's assets are released before the title menu pack is queued.
 */
#include "Logo.h"

#include "AssetResource/AssetPacks.h"
#include "Assets.h"
#include "Game.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Stage.h"

namespace fw {

Logo::Logo() { addEventListener(engine::Event::ADDED_TO_STAGE, this, &Logo::onAddedToStage); }

void Logo::onAddedToStage() {
  // Without this, a second arrival on the stage would build and add another image.
  removeEventListener(engine::Event::ADDED_TO_STAGE, this, &Logo::onAddedToStage);
  companyName = std::make_shared<engine::Image>(Assets::mAssetLogo->getTexture("Google play logo"));
  Assets::setCenterImage(companyName.get());
  companyName->setScale(0.5f);
  const engine::Stage* s = stage();
  companyName->setX(s ? s->stageWidth() / 2 : engine::Stage::kWidth / 2);
  companyName->setY(s ? s->stageHeight() / 2 : engine::Stage::kHeight / 2);
  addChild(companyName);
}

void Logo::playLogo() {
  auto self = std::static_pointer_cast<Logo>(shared_from_this());
  engine::Juggler::defaultJuggler()->delayedCall(2.0, self, [this] {
    setTouchable(false);
    setVisible(false);
    endLogo = true;
    destroy();
  });
}

void Logo::destroy() {
  Assets::releaseLogoSound("logo");
  // The image goes first because its texture comes from the assets disposed below.
  if (companyName) {
    companyName->removeFromParent(true);
    companyName = nullptr;
  }
  Assets::mAssetLogo->dispose();
  Assets::mAssetLogo->purge();
  // Keep this object alive until the end of the call: its parent may hold the last reference.
  auto self = shared_from_this();
  removeFromParent(true);
  Assets::mAssetTitleMenuMgr->dispose();
  Assets::mAssetTitleMenuMgr->enqueuePack(AssetResource::EmbededAssets_Titlemenu);
  if (auto game = Assets::myGame) {
    // The callback holds no ownership of the game, so progress arriving after its release is
    // dropped.
    std::weak_ptr<Game> weak = game;
    Assets::mAssetTitleMenuMgr->loadQueue([weak](double ratio) {
      if (auto g = weak.lock()) g->onTitlemenuLoadProcess(ratio);
    });
  }
}

}  // namespace fw
