// The real executable, headless: the run harness starts a run the way the map's launch does. The
// haul comes out of the bank, the AUTO badge shows, the endless stage starts, and harness lines
// given while the run loads wait until it is live instead of being undone by its start.
#include <regex>

#include "ScriptedRun.h"

namespace e2etest {
namespace {

class HarnessStart : public ScriptedRun {
 protected:
  HarnessStart() : ScriptedRun("fw_e2e_harness_start") {}
  void SetUp() override {
    ScriptedRun::SetUp();
    seed([] {
      storeMember();
      storeTutorialCleared();
    });
  }
  // The number the first match of `pattern` in the log captures, or -1.
  int logged(const char* pattern) const {
    std::smatch m;
    if (!std::regex_search(log, m, std::regex(pattern))) return -1;
    return std::stoi(m[1]);
  }
};

TEST_F(HarnessStart, AClearTakesItsHaulFromTheBankAndTheAutoBadgeShows) {
  // Stage 0's bank holds 100 coins (data/bankData.json); the first harness run of a profile leaves
  // it so only when the run took nothing.
  ASSERT_EQ(
      run({"40 harness startrun 0", "41 harness auto", "120 tree " + (dir / "live.txt").string(), "130 harness clear"},
          140),
      0)
      << log;
  const int bank = logged("SaveGameOver stage, 0, stars, [0-9]+, bank, ([0-9]+)");
  ASSERT_GE(bank, 0) << log;
  EXPECT_LT(bank, 100) << "the haul came out of the bank";
  EXPECT_GE(logged("run booked and saved: coins ([0-9]+)"), 1234 + 100 - bank) << "the clear brings the haul";
  EXPECT_NE(log.find("run live on stage 0"), std::string::npos) << "the game's own run start";

  tree = parseTree(testsupport::readFile(dir / "live.txt"));
  EXPECT_TRUE(shows("Button", "autobt")) << "the AUTO badge";
  EXPECT_TRUE(showsTexture("자동전투 링")) << "lit, as auto-drive is on";
}

TEST_F(HarnessStart, ALineGivenWhileTheRunLoadsHoldsUntilItIsLive) {
  // With the continue offer counted as made, the car's last HP ends the run instead of offering it.
  ASSERT_EQ(run({"40 harness startrun 0", "43 harness offerused", "150 harness continue",
                 "260 tree " + (dir / "after.txt").string()},
                600),
            0)
      << log;
  const size_t live = log.find("harness: run live on stage, 0");
  const size_t used = log.find("harness: continue offer used");
  ASSERT_NE(live, std::string::npos) << log;
  ASSERT_NE(used, std::string::npos) << log;
  EXPECT_LT(live, used) << log;
  EXPECT_NE(log.find("run handed over:, car destroyed"), std::string::npos) << log;
  tree = parseTree(testsupport::readFile(dir / "after.txt"));
  EXPECT_FALSE(shows("Button", "continuebt")) << "no continue offer after the last HP";
}

TEST_F(HarnessStart, TheEndlessStageStarts) {
  ASSERT_EQ(run({"40 harness startrun 16"}, 120), 0) << log;
  EXPECT_EQ(log.find("unknown command"), std::string::npos) << log;
  EXPECT_NE(log.find("run live on stage 16"), std::string::npos) << log;
  EXPECT_TRUE(showsTexture("엔드리스 배경")) << "the endless backdrop";
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

}  // namespace
}  // namespace e2etest
