/*
 * Sets the shared pause flag first, then stops or restarts four clocks to match, passing over any
 * that is null.
 */
#include "screens/InGame/RunPause.h"

#include "Assets.h"
#include "engine/anim/Juggler.h"

namespace fw {

void setRunPaused(bool paused) {
  Assets::setPauseState(paused);
  for (const auto& clock :
       {Assets::LapTimeJuggler, Assets::itemJuggler, Assets::enenmyGranadeJuggler, Assets::backgroundJuggler}) {
    if (!clock) continue;
    if (paused)
      clock->pause();
    else
      clock->start();
  }
}

}  // namespace fw
