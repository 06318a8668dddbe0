#include "engine/util/Clock.h"

#include <chrono>
#include <cmath>

#include "engine/util/Num.h"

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
    virtualComp_ = 0;
  } else {
    realStart_ = steadyMs() - now;
  }
}

void Clock::startVirtualAt(double ms) {
  const bool wallSet = wallSet_;
  const double wallMs = wallTimeMs();
  virtual_ = true;
  virtualMs_ = ms;
  virtualComp_ = 0;
  // A wall clock already set keeps its reading.
  if (wallSet) wallOffsetMs_ = wallMs - nowMs();
}

void Clock::advance(double ms) {
  if (!virtual_ || !(ms > 0)) return;
  // Compensated sum: frames of 1000/60 ms must add up to whole milliseconds exactly (12 plain
  // additions give 199.99999999999997, which an integer clock would read as 199).
  const double t = virtualMs_ + ms;
  if (std::fabs(virtualMs_) >= std::fabs(ms)) {
    virtualComp_ += (virtualMs_ - t) + ms;
  } else {
    virtualComp_ += (ms - t) + virtualMs_;
  }
  virtualMs_ = t;
}

double Clock::nowMs() const { return virtual_ ? virtualMs_ + virtualComp_ : steadyMs() - realStart_; }

// The game's integer clocks wrap like 32-bit integers after 24.8 days instead of overflowing.
int32_t Clock::nowMsInt() const { return num::toInt(std::floor(nowMs() + 1e-6)); }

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
  virtualComp_ = 0;
  realStart_ = steadyMs();
  wallSet_ = false;
  wallOffsetMs_ = 0;
}

}  // namespace engine
