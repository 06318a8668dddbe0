// The run pause of the in-run pop-ups: the pause flag together with the lap-time, item,
// enemy-grenade and background clocks, which stop and start with it.
#pragma once

namespace fw {

void setRunPaused(bool paused);

}  // namespace fw
