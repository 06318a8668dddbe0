// The registry's item clock, which the item manager advances once per run tick and the run's pop-ups
// pause, and the pickup clips that ride it only while they play.
#pragma once

#include <memory>
#include <vector>

namespace engine {
class Juggler;
class MovieClip;
class Texture;
}  // namespace engine

namespace fw {

// The item clock, made on first use.
const std::shared_ptr<engine::Juggler>& itemClock();
// A pickup's clip at 30 frames a second, centred, stopped, hidden and not touchable; turned half
// round for a catch effect.
std::shared_ptr<engine::MovieClip> makePickupClip(std::vector<std::shared_ptr<engine::Texture>> frames,
                                                  bool turned = false);
// Shows the clip at (x, y) from its first frame and plays it on the item clock.
void playOnItemClock(const std::shared_ptr<engine::MovieClip>& clip, double x, double y);
// Stops and hides the clip and takes it off the item clock.
void stopOffItemClock(engine::MovieClip& clip);

}  // namespace fw
