#include "engine/util/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {
namespace {

double steadyMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double systemMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

Clock& Clock::instance() {
  static Clock c;
  return c;
}

Clock::Clock() { realStart_ = steadyMs(); }

void Clock::setVirtual(bool on) {
  if (on == virtual_) return;
  const double now = nowMs();
  virtual_ = on;
  if (on) {
    virtualMs_ = now;
  } else {
    realStart_ = steadyMs() - now;
  }
}

void Clock::advance(double ms) {
  if (virtual_ && ms > 0) virtualMs_ += ms;
}

double Clock::nowMs() const { return virtual_ ? virtualMs_ : steadyMs() - realStart_; }

int32_t Clock::nowMsInt() const { return static_cast<int32_t>(std::floor(nowMs())); }

void Clock::setWallClock(std::time_t epochSeconds) {
  wallSet_ = true;
  wallOffsetMs_ = static_cast<double>(epochSeconds) * 1000.0 - nowMs();
}

double Clock::wallTimeMs() const { return wallSet_ ? wallOffsetMs_ + nowMs() : systemMs(); }

std::time_t Clock::wallTime() const { return static_cast<std::time_t>(std::floor(wallTimeMs() / 1000.0)); }

std::tm Clock::localTime() const {
  const std::time_t t = wallTime();
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

void Clock::reset() {
  virtual_ = false;
  virtualMs_ = 0;
  realStart_ = steadyMs();
  wallSet_ = false;
  wallOffsetMs_ = 0;
}

}  // namespace engine
