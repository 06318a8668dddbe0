// Test harness for headless scripted runs of the social windows and the reward boxes, whose
// openers no control of the game reaches: a script's "harness" lines reach it. Registered only by
// headless runs; normal play never goes through it.
#pragma once

#include <string>

namespace fw {

class SocialHarness {
 public:
  SocialHarness() = delete;

  // "friendrank N": N friends in the rank table as a StageRank page writes them, and the friend
  // ranking on the map; "friendrank ask": the friend ranking on the map asking the game server for
  // its next page. "worldrank N": N world entries as the rank client writes them, and the
  // world ranking through its opener; "worldrank ask": the world ranking fetched from the rank
  // server. "boxes G S B": that many boxes owned and the box screen open
  // on the bar. "invite ITEM": the invitation window for ITEM over the garage. True when the words
  // were one of these.
  static bool command(const std::string& words);
};

}  // namespace fw
