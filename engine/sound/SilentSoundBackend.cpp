/*
 * Without a device, a channel ends once its planned playing time has passed.
 */
#include "engine/sound/SilentSoundBackend.h"

#include "engine/sound/SoundChannel.h"

namespace engine {

bool SilentSoundBackend::stillPlaying(const SoundChannel& channel) const { return !channel.clockSaysDone(); }

}  // namespace engine
