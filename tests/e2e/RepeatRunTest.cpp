// A headless run repeats from its seed, date and script alone: the real executable plays one stage on
// auto, from a fresh profile, several copies at once on a machine kept busy, some writing a tree every
// 20 frames and some only every 3000. Dumps cost real time and a busy machine starts each copy at its
// own pace; none of it may change a frame of the game.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/Files.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLastFrame = 12000;  // past the stage's clear and its booking
constexpr int kCopies = 3;         // of each dump schedule

// Keeps every core busy while it lives, so that the copies start and run at uneven speeds.
class BusyMachine {
 public:
  BusyMachine() {
    const unsigned n = std::max(2u, std::thread::hardware_concurrency() / 2);
    for (unsigned i = 0; i < n; ++i)
      burners_.emplace_back([this] {
        volatile unsigned long spin = 0;
        while (!stop_.load(std::memory_order_relaxed)) spin = spin + 1;
      });
  }
  ~BusyMachine() {
    stop_ = true;
    for (auto& t : burners_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> burners_;
};

// The log with the run's own folder named the same in every copy.
std::string logOf(const fs::path& file, const fs::path& runDir) {
  const std::string text = testsupport::readFile(file), own = runDir.string();
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(own); at != std::string::npos; at = text.find(own, from)) {
    out.append(text, from, at - from).append("RUN");
    from = at + own.size();
  }
  return out.append(text, from);
}

TEST(RepeatRun, OneScriptGivesTheSameGameWhateverTheDumpsAndTheMachineSpeed) {
  testsupport::ScratchDir dir("fw_e2e_repeat");
  const std::vector<int> every = {3000, 20};
  std::string all;
  std::vector<fs::path> runs;
  for (int schedule : every) {
    for (int copy = 0; copy < kCopies; ++copy) {
      const fs::path run =
          dir / std::string("every").append(std::to_string(schedule)).append("_").append(std::to_string(copy));
      fs::create_directories(run / "data");
      {
        std::ofstream script(run / "s.txt");
        script << "40 harness startrun 0\n41 harness auto\n";
        for (int f = schedule; f < kLastFrame; f += schedule)
          script << f << " tree " << (run / "t").string() << f << "\n";
        script << kLastFrame << " tree " << (run / "final.txt").string() << "\n";
      }
      all += testsupport::gameExecutable() + " --headless --frames " + std::to_string(kLastFrame + 1) +
             " --seed 3 --date 2026-05-04T18:00 --locale en-US --data-dir " + (run / "data").string() + " --script " +
             (run / "s.txt").string() + " --log " + (run / "log.txt").string() + " 2>/dev/null & ";
      runs.push_back(run);
    }
  }
  all += "wait";
  {
    BusyMachine busy;
    ASSERT_EQ(std::system(all.c_str()), 0);
  }

  const fs::path& first = runs.front();
  const std::string finalTree = testsupport::readFile(first / "final.txt");
  const std::string log = logOf(first / "log.txt", first);
  ASSERT_NE(finalTree.find("Stage name="), std::string::npos) << "no final tree";
  // The stage was played to its end and booked: the comparison covers a whole run.
  ASSERT_NE(log.find("stage clear:, 0"), std::string::npos) << log;
  ASSERT_NE(log.find("run booked and saved"), std::string::npos) << log;
  for (const fs::path& run : runs) {
    SCOPED_TRACE(run.filename().string());
    // Whole trees and logs are long: a mismatch is named, not printed.
    EXPECT_TRUE(testsupport::readFile(run / "final.txt") == finalTree) << "the final tree differs";
    EXPECT_TRUE(logOf(run / "log.txt", run) == log) << "the log differs";
    // The trees both schedules wrote on the same frames.
    for (int f = every.front(); f < kLastFrame; f += every.front()) {
      const std::string name = std::string("t").append(std::to_string(f));
      EXPECT_TRUE(testsupport::readFile(run / name) == testsupport::readFile(first / name)) << name << " differs";
    }
  }
}

}  // namespace
