/*
 * Each frame passes about 16.67 milliseconds; zero or negative counts run none.
 */
#include "support/Frames.h"

#include "engine/util/FrameHooks.h"

namespace testsupport {

void runFrames(int n) {
  for (int i = 0; i < n; ++i) engine::FrameHooks::runAll(1000.0 / 60.0);
}

}  // namespace testsupport
