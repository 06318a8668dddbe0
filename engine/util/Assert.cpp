#include "engine/util/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void assertFailed(const char* file, int line, const char* condition, const char* message) {
  // Straight to the error output: the log may be quiet or redirected, and this must be seen.
  if (message)
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %s\n", file, line, condition, message);
  else
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine
