/*
 * Creates the shared item clock on demand and puts pickup clips on it or takes them off.
 */
#include "objects/Item/ItemClock.h"

#include <numbers>

#include "Assets.h"
#include "engine/anim/Juggler.h"
#include "engine/display/MovieClip.h"

namespace fw {

// Returns a reference to the registry's own pointer, so a caller that needs to keep the clock
// should copy it.
const std::shared_ptr<engine::Juggler>& itemClock() {
  if (!Assets::itemJuggler) Assets::itemJuggler = std::make_shared<engine::Juggler>();
  return Assets::itemJuggler;
}

// The clip is not on any clock yet; playOnItemClock adds it.
std::shared_ptr<engine::MovieClip> makePickupClip(std::vector<std::shared_ptr<engine::Texture>> frames, bool turned) {
  auto clip = std::make_shared<engine::MovieClip>(std::move(frames), 30.0F);
  Assets::setCenterMC(clip.get());
  if (turned) clip->setRotation(std::numbers::pi_v<float>);
  clip->stop();
  clip->setVisible(false);
  clip->setTouchable(false);
  return clip;
}

void playOnItemClock(const std::shared_ptr<engine::MovieClip>& clip, double x, double y) {
  clip->setX(static_cast<float>(x));
  clip->setY(static_cast<float>(y));
  clip->stop();
  clip->setVisible(true);
  clip->play();
  itemClock()->add(clip);
}

// Removal goes by the clip's address, so the clip must be the same object that was added.
void stopOffItemClock(engine::MovieClip& clip) {
  clip.stop();
  clip.setVisible(false);
  itemClock()->remove(&clip);
}

}  // namespace fw
