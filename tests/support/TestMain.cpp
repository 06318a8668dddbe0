// The main of every test program: headless SDL drivers and the source and build folders in the
// environment, whether the test runs under ctest or by hand.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_HINT_NO_SIGNAL_HANDLERS", "1", 0);
  setenv("FW_SOURCE_DIR", FW_SOURCE_DIR, 0);
  setenv("FW_BINARY_DIR", FW_BINARY_DIR, 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
