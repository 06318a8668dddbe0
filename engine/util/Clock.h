// The one clock service: the runtime's millisecond clock and the local wall-clock date.
// In headless runs time is virtual and moves only when the frame loop advances it.
#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

class Clock {
 public:
  static Clock& instance();

  // Virtual time: nowMs() moves only through advance(). Real time otherwise.
  void setVirtual(bool on);
  // Virtual time from now on, reading `ms`. A headless run starts its game clock here rather than
  // where the real clock stood when start-up ended, so that its frames do not depend on how long
  // start-up took on this machine.
  void startVirtualAt(double ms);
  bool isVirtual() const { return virtual_; }
  void advance(double ms);

  // Milliseconds since start-up (monotonic).
  double nowMs() const;
  // Whole milliseconds since start-up, as the game's integer clocks read it.
  int32_t nowMsInt() const;

  // Sets the wall clock so that it reads `epochSeconds` now; it then runs with nowMs().
  void setWallClock(std::time_t epochSeconds);
  // Seconds since the epoch, and the local calendar time.
  std::time_t wallTime() const;
  double wallTimeMs() const;
  std::tm localTime() const;

  // Back to real time, wall clock from the system (tests).
  void reset();

 private:
  Clock();
  bool virtual_ = false;
  double virtualMs_ = 0;
  double virtualComp_ = 0;  // the rounding error virtualMs_ still owes
  double realStart_ = 0;
  bool wallSet_ = false;
  double wallOffsetMs_ = 0;  // wall ms = wallOffsetMs_ + nowMs()
};

}  // namespace engine
