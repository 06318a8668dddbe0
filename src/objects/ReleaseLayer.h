// The one way a car (the player's or an enemy's) lets go of a layer it built.
#pragma once

#include <memory>
#include <type_traits>

#include "engine/anim/Juggler.h"
#include "engine/display/MovieClip.h"

namespace fw {

// Hides a layer, takes it out of its container, releases it and clears the field. A clip leaves
// the default clock and loses any tween still aimed at it, so nothing runs on a released layer.
template <class T>
void releaseLayer(std::shared_ptr<T>& layer) {
  if (!layer) return;
  layer->setVisible(false);
  if constexpr (std::is_base_of_v<engine::MovieClip, T>) engine::Juggler::defaultJuggler()->remove(layer.get());
  engine::Juggler::defaultJuggler()->killTweensOf(layer);
  layer->removeFromParent(true);
  layer.reset();
}

}  // namespace fw
