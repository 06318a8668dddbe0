// Test harness for headless scripted runs, until the run launch from the title exists: a script's
// "harness" lines reach it. Registered only by headless runs; normal play never goes through it.
#pragma once

#include <cstdint>
#include <string>

namespace fw {

class RunHarness {
 public:
  RunHarness() = delete;

  // "startrun STAGE": a run of bank stage STAGE with the stored profile, the tutorial taken as
  // cleared and auto-play off, so that the finger steers; "auto": auto-drive on; "continue": the car's
  // last HP gone, the continue offer opens as the car's death check opens it. "wave T1 T2 ...": one
  // car of each type. "store refuses" / "store accepts": the desktop store's answer to the purchases
  // that follow. "newmail N": N new mails for the next Login reply to mark. "clear" and "die": the live run ends as
  // cleared or with the car destroyed, and is booked. Anything else is logged and ignored.
  static void command(const std::string& words);
  // Settles the stage, starts the run's music, loads the stage's backdrop and hands over to the play
  // screen's run start the way the run launch does. False (with a log line) when the game is not ready.
  static bool startRun(int32_t stage);
};

}  // namespace fw
