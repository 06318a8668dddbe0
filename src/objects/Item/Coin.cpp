/*
 * Builds the clips for a pickup kind and plays the break effect when a box is taken. The pickup
 * clip runs on the item clock, while the break clip runs on the default juggler and so keeps
 * playing when the item clock is paused.
 */
#include "objects/Item/Coin.h"

#include "AssetResource/RegistryAtlas.h"
#include "Assets.h"
#include "engine/anim/Juggler.h"
#include "engine/display/Event.h"
#include "engine/display/MovieClip.h"
#include "objects/Item/ItemClock.h"

namespace fw {

// Kinds other than the box and the booster only record _kind and get no clip. The collision width
// is a tenth of the clip's width, so 120 px gives 12.
void Coin::init(uint32_t coinType) {
  _kind = static_cast<int32_t>(coinType);
  if (coinType == E_ITEM_BOX) {
    _clip = std::make_shared<engine::MovieClip>(Assets::getAtlasItemBox()->getTextures("아이템 상자"), 30.0F);
    Assets::setCenterMC(_clip.get());
    itemClock()->add(_clip);
    _collisionWidth = _clip->width() / 10;
    addChild(_clip);
    _breakClip =
        std::make_shared<engine::MovieClip>(Assets::getAtlasEffectSpark()->getTextures("아이템 상자 부서지기"), 30.0F);
    Assets::setCenterMC(_breakClip.get());
    _breakClip->stop();
    _breakClip->setVisible(false);
    _breakClip->addEventListener(engine::Event::COMPLETE, this, [this](engine::Event&) {
      _breakClip->stop();
      _breakClip->setVisible(false);
    });
    engine::Juggler::defaultJuggler()->add(_breakClip);
    addChild(_breakClip);
  } else if (coinType == E_ITEM_BOOSTER) {
    _clip = std::make_shared<engine::MovieClip>(Assets::getAtlasGameCoinUI()->getTextures("아이템 니트로"), 30.0F);
    Assets::setCenterMC(_clip.get());
    itemClock()->add(_clip);
    _collisionWidth = _clip->width() / 10;
    addChild(_clip);
  }
}

// The break clip is a separate child, so the box clip can be hidden right afterwards. A booster
// has no break clip and returns here.
void Coin::onBrokeBox() {
  if (!_breakClip || !_clip) return;
  _breakClip->setX(_clip->x());
  _breakClip->setY(183);
  _breakClip->stop();
  _breakClip->setVisible(true);
  _breakClip->play();
}

}  // namespace fw
