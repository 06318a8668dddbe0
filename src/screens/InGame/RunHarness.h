// Test harness for headless scripted runs: a script's "harness" lines reach it. Registered only by headless runs;
// normal play never goes through it.
#pragma once

#include <cstdint>
#include <string>

namespace fw {

class RunHarness {
 public:
  RunHarness() = delete;

  // "startrun STAGE": a run of bank stage STAGE (0 to 14) or of the endless stage (16), started as
  // the map's launch starts it, with the stored profile, the tutorial taken as cleared and
  // auto-play off, so that the finger steers; the lines that follow wait until the run is live.
  // "auto": auto-drive on, the AUTO badge's ring shown; "continue": the car's last HP gone, the
  // continue offer opens as the car's death check opens it. "wave T1 T2 ...": one car of each type.
  // "store refuses" / "store accepts": the desktop store's answer to the purchases that follow.
  // "newmail N": N new mails for the next Login reply to mark. "clear" and "die": the live run ends
  // as cleared or with the car destroyed, and is booked. Anything else is logged and ignored.
  static void command(const std::string& words);
  // Chooses the stage as the map does and starts the run through the game's own run start, from
  // its music on. False (with a log line) when the game is not ready or a run is on.
  static bool startRun(int32_t stage);
};

}  // namespace fw
