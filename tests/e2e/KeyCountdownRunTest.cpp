// The real executable, headless: the car-key countdown across the end of the game and the next
// start. However the game ends (the script's quit, the exit confirmation the back key opens, a
// termination signal), the next start shows no more time left than the countdown showed at the end;
// a start under a minute later credits no time away. The window's close runs the same end of the
// game as these (the frame loop's exiting listeners, tested with the window loop).
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedRun.h"
#include "engine/store/LocalStore.h"
#include "engine/store/StoreValue.h"

namespace {

using e2etest::Node;
using e2etest::parseTree;
using e2etest::ScriptedRun;
namespace fs = std::filesystem;

class KeyCountdownRun : public ScriptedRun {
 protected:
  KeyCountdownRun() : ScriptedRun("fw_e2e_keytime") {}

  // A returning player with four keys and 1:40 to the fifth, saved at the moment every run starts.
  void SetUp() override {
    ScriptedRun::SetUp();
    seed([] {
      storeMember();
      storeTutorialCleared();
      std::tm start{};
      start.tm_year = 2026 - 1900, start.tm_mon = 4, start.tm_mday = 4, start.tm_hour = 18, start.tm_isdst = -1;
      auto keys = engine::LocalStore::open("localsaveKey");
      keys.setIntArray("g_vecCarKey", {10, 20, 30, 40, 0});
      keys.setInt("g_basicKeyPlayCnt", 4);
      keys.setInt("g_extraKeyCnt", 0);
      keys.setInt("g_KeyRemainTimeSec", -kSeeded);
      keys.setDate("saveDateTime", engine::storeDateFromLocal(start));
      ASSERT_TRUE(keys.flush());
    });
  }

  // The seconds the countdown shows left in a dump, when it shows.
  static std::optional<int> shownLeft(const std::vector<Node>& nodes) {
    std::optional<int> minutes, seconds;
    for (const auto& n : nodes) {
      if (!n.visible || n.cls != "TextField") continue;
      if (n.name == "key minutes") minutes = std::stoi(n.text);
      if (n.name == "key seconds") seconds = std::stoi(n.text);
    }
    if (!minutes || !seconds) return std::nullopt;
    return *minutes * 60 + *seconds;
  }
  // Dumps every 10 frames from `from` to `to` into trees of their own, for the run about to start.
  std::vector<std::string> dumps(int from, int to) {
    ++dumpSet;
    std::vector<std::string> lines;
    for (int f = from; f <= to; f += 10) lines.push_back(std::to_string(f) + " tree " + dumpPath(f).string());
    return lines;
  }
  fs::path dumpPath(int frame) const {
    return dir / ("dump" + std::to_string(dumpSet) + "-" + std::to_string(frame) + ".txt");
  }
  // The countdown of the last dump of that run that shows it, and its frame.
  std::optional<std::pair<int, int>> lastShown(int from, int to) const {
    std::optional<std::pair<int, int>> last;
    for (int f = from; f <= to; f += 10)
      if (fs::exists(dumpPath(f)))
        if (const auto left = shownLeft(parseTree(testsupport::readFile(dumpPath(f))))) last = {{f, *left}};
    return last;
  }
  int dumpSet = 0;
  // The next start on the same folder, into the garage: the first countdown it shows.
  std::optional<int> nextStartShows() {
    launcher.clear();
    const int first = kTitleFrame + 20;
    std::vector<std::string> script = dumps(first, first + 120);
    script.push_back(std::to_string(kTitleFrame + 10) + " tap 160 400");
    EXPECT_EQ(run(script, first + 121, true), 0) << log;
    for (int f = first; f <= first + 120; f += 10)
      if (const auto left = shownLeft(parseTree(testsupport::readFile(dumpPath(f))))) return left;
    return std::nullopt;
  }

  static constexpr int kSeeded = 100;
  // The title takes taps by frame 300; the garage follows the tap at once.
  static constexpr int kTitleFrame = 300;
};

// The end of the game by script and by the exit confirmation: what the store keeps is the countdown
// as the last frame showed it, and the next start goes on from there.
TEST_F(KeyCountdownRun, TheEndOfTheGameKeepsTheCountdownAsItStands) {
  const std::string tap = std::to_string(kTitleFrame + 10) + " tap 160 400";
  // 12 seconds in the garage, short of the countdown's own save at 1:20.
  const int end = kTitleFrame + 10 + 12 * 60;
  ASSERT_EQ(run({tap, std::to_string(end - 30) + " key back"}, end - 1), 0) << log;
  ASSERT_TRUE(shows("Button", "exitWindowOk")) << "the back key in the garage asks to leave";
  const std::string ok = tapOn(end, "Button", "exitWindowOk");

  struct Way {
    const char* name;
    std::vector<std::string> lines;
  };
  const Way ways[] = {{"the script's quit", {tap, std::to_string(end) + " quit"}},
                      {"the exit confirmation", {tap, std::to_string(end - 30) + " key back", ok}}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    std::vector<std::string> script = way.lines;
    for (auto& line : dumps(end - 60, end)) script.push_back(line);
    ASSERT_EQ(run(script, end + 60), 0) << log;
    const auto atEnd = lastShown(end - 60, end);
    ASSERT_TRUE(atEnd) << "the countdown shows in the garage";
    EXPECT_LT(atEnd->second, kSeeded - 5) << "it ran";
    EXPECT_GT(atEnd->second, kSeeded - 20) << "short of its own save";
    const auto stored = storedInt("localsaveKey", "g_KeyRemainTimeSec");
    ASSERT_TRUE(stored);
    EXPECT_LE(-*stored, atEnd->second) << "kept as it stood at frame " << atEnd->first;
    EXPECT_GE(-*stored, atEnd->second - 1);
    const auto next = nextStartShows();
    ASSERT_TRUE(next) << log;
    EXPECT_LE(*next, atEnd->second) << "the next start shows no more time left than the end did";
  }
}

// A game ended at the title has read no profile: the stored countdown stays as it was saved.
TEST_F(KeyCountdownRun, AGameEndedAtTheTitleLeavesTheStoredCountdownAlone) {
  ASSERT_EQ(run({std::to_string(kTitleFrame) + " quit"}, kTitleFrame + 1), 0) << log;
  EXPECT_EQ(storedInt("localsaveKey", "g_KeyRemainTimeSec"), -kSeeded);
  EXPECT_EQ(log.find("key countdown saved at the end of the game"), std::string::npos) << log;
}

// A termination signal (the session ending) keeps the countdown the same way. The signal comes once
// the garage shows the countdown, whatever the machine's speed.
TEST_F(KeyCountdownRun, ATerminationSignalKeepsTheCountdownAsItStands) {
  const fs::path pidFile = dir / "pid";
  launcher = "sh -c 'echo $$ > " + pidFile.string() + "; exec \"$0\" \"$@\"' ";
  extraFlags = " --frame-ms 5";
  const int last = 60 * 60 * 5;
  const std::string tap = std::to_string(kTitleFrame + 10) + " tap 160 400";
  std::vector<std::string> script = {tap};
  for (auto& line : dumps(kTitleFrame + 20, kTitleFrame + 20 + 60 * 60)) script.push_back(line);
  std::thread game([&] { run(script, last); });
  bool shown = false;
  for (int i = 0; i < 20 * 120 && !shown; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    shown = lastShown(kTitleFrame + 20, kTitleFrame + 20 + 60 * 60).has_value();
  }
  // A second more of the countdown, then the signal.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::string pid = testsupport::readFile(pidFile);
  if (!pid.empty()) ::kill(static_cast<pid_t>(std::stoi(pid)), SIGTERM);
  game.join();
  launcher.clear();
  extraFlags.clear();
  ASSERT_TRUE(shown) << "the countdown showed in the garage";
  ASSERT_NE(log.find("stopped by signal 15"), std::string::npos) << log;
  const auto atEnd = lastShown(kTitleFrame + 20, kTitleFrame + 20 + 60 * 60);
  ASSERT_TRUE(atEnd);
  const auto stored = storedInt("localsaveKey", "g_KeyRemainTimeSec");
  ASSERT_TRUE(stored);
  EXPECT_LE(-*stored, atEnd->second) << "kept as it stood after frame " << atEnd->first;
  const auto next = nextStartShows();
  ASSERT_TRUE(next) << log;
  EXPECT_LE(*next, atEnd->second) << "the next start shows no more time left than the end did";
}

}  // namespace
