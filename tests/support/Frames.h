// Frame pumping for tests of work that runs on the per-frame hooks (asset loading, say).
#pragma once

namespace testsupport {

// Runs the per-frame hooks `n` times, a sixtieth of a second each.
void runFrames(int n);

}  // namespace testsupport
