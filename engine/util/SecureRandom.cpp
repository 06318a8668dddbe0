/*
 * Produces 64 random bits from the kernel call, then the device file, then the standard library's
 * device, moving on only when a source fails.
 */
#include "engine/util/SecureRandom.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "engine/util/Log.h"

namespace engine::secure {
namespace {

bool fromGetrandom(uint64_t& out) {
  auto* p = reinterpret_cast<unsigned char*>(&out);
  size_t got = 0;
  while (got < sizeof out) {
    // The call may deliver fewer bytes than asked or be interrupted by a signal (EINTR); the loop
    // then asks for the rest.
    const ssize_t n = ::getrandom(p + got, sizeof out - got, 0);
    if (n > 0) {
      got += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

bool fromUrandom(uint64_t& out) {
  std::FILE* f = std::fopen("/dev/urandom", "rb");
  if (!f) return false;
  const bool ok = std::fread(&out, sizeof out, 1, f) == 1;
  std::fclose(f);
  return ok;
}

}  // namespace

uint64_t bits() {
  uint64_t out = 0;
  if (fromGetrandom(out)) return out;
  // Saved at once, since trying the device file may change errno before it is logged.
  const int why = errno;
  if (fromUrandom(out)) return out;
  // No secure source at all: the standard library's device is the last resort, said once a call.
  Log::write(std::string("secure random: getrandom failed (") + std::strerror(why) +
             ") and /dev/urandom cannot be read; using std::random_device");
  std::random_device device;
  // Each call gives 32 bits, so two fill the upper and lower halves.
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

double unit() { return static_cast<double>(bits() >> 11) * 0x1.0p-53; }

}  // namespace engine::secure
