// The random source, the clocks, the log sink and the frame hooks.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/util/Clock.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "support/QuietLog.h"

namespace engine {
namespace {

TEST(RandomSource, SameSeedRepeatsAndStaysInRange) {
  auto draw = [](uint64_t seed) {
    // The generator is one shared instance, so seeding must restart its sequence completely for
    // the first and second draws of 42 to match.
    Random::instance().seed(seed);
    std::vector<double> v;
    for (int i = 0; i < 1000; ++i) v.push_back(Random::instance().next());
    return v;
  };
  const auto a = draw(42), b = draw(42), c = draw(43);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  double lo = 1, hi = 0;
  for (double x : a) {
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  // A fair source misses the lowest hundredth in all 1000 draws about 4 times in 100000, and the
  // fixed seed makes the outcome the same on each run.
  EXPECT_LT(lo, 0.01);  // spread over the whole range, not stuck
  EXPECT_GT(hi, 0.99);
}

TEST(RandomSource, BelowStaysUnderItsBound) {
  Random::instance().seed(7);
  std::set<int32_t> seen;
  for (int i = 0; i < 2000; ++i) {
    const int32_t r = Random::instance().below(5);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 5);
    seen.insert(r);
  }
  EXPECT_EQ(seen, (std::set<int32_t>{0, 1, 2, 3, 4}));
  // With a bound of zero or less no number fits, and the answer is 0 rather than a division by
  // zero.
  EXPECT_EQ(Random::instance().below(0), 0);
  EXPECT_EQ(Random::instance().below(-3), 0);
  EXPECT_EQ(Random::instance().below(1), 0);
}

class Clocks : public ::testing::Test {
 protected:
  // The clock is shared by the whole process; without the reset a virtual or shifted clock would
  // leak into later tests.
  void TearDown() override { Clock::instance().reset(); }
};

TEST_F(Clocks, VirtualTimeMovesOnlyByFramesAndAddsUpExactly) {
  Clock& c = Clock::instance();
  c.setVirtual(true);
  const int32_t start = c.nowMsInt();
  // Real time passes here on purpose, to show that the virtual reading ignores it.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(c.nowMsInt(), start);
  for (int frame = 1; frame <= 3600; ++frame) {
    c.advance(1000.0 / 60.0);
    // Every third frame lands on a whole 50 ms: an integer clock must read it exactly.
    if (frame % 3 == 0) {
      // A frame of 1000/60 ms has no exact binary form, so a sum that falls a hair short of 50
      // would be cut to 49. Over 3600 frames the readings must reach exactly 60000.
      ASSERT_EQ(c.nowMsInt() - start, frame / 3 * 50) << "frame " << frame;
    }
  }
  c.advance(-100);  // time never runs backwards
  EXPECT_EQ(c.nowMsInt() - start, 60000);
}

TEST_F(Clocks, AHeadlessStartReadsTheSameWhateverTheRealTimeBeforeIt) {
  Clock& c = Clock::instance();
  // Back to real time first, so the sleep below really moves the clock between setting the date
  // and starting the virtual time.
  c.reset();
  c.setWallClock(1700000000);
  std::this_thread::sleep_for(std::chrono::milliseconds(3));
  c.startVirtualAt(0);
  EXPECT_EQ(c.nowMs(), 0.0);
  EXPECT_EQ(c.wallTime(), 1700000000);  // the date set before keeps its reading
  for (int frame = 1; frame <= 3; ++frame) c.advance(1000.0 / 60.0);
  EXPECT_EQ(c.nowMsInt(), 50);
}

TEST_F(Clocks, WallClockCanBeSetAndRunsWithVirtualTime) {
  Clock& c = Clock::instance();
  c.setVirtual(true);
  c.setWallClock(1700000000);  // 2023-11-14 22:13:20 UTC
  EXPECT_EQ(c.wallTime(), 1700000000);
  for (int i = 0; i < 120; ++i) c.advance(1000.0 / 60.0);
  // 120 frames of 1000/60 ms make 2000 ms, so the date moves on by two seconds.
  EXPECT_EQ(c.wallTime(), 1700000002);
  const std::time_t t = c.wallTime();
  std::tm expected{};
  localtime_r(&t, &expected);
  const std::tm local = c.localTime();
  EXPECT_EQ(local.tm_mday, expected.tm_mday);
  EXPECT_EQ(local.tm_hour, expected.tm_hour);
  EXPECT_EQ(local.tm_min, expected.tm_min);
}

TEST_F(Clocks, RealTimeRunsAndTheSystemWallClockIsNow) {
  Clock& c = Clock::instance();
  c.reset();
  const double before = c.nowMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Only a lower limit, with some slack: a busy machine may sleep far longer than asked.
  EXPECT_GE(c.nowMs() - before, 15.0);
  EXPECT_NEAR(static_cast<double>(c.wallTime()), static_cast<double>(std::time(nullptr)), 2.0);
  // Switching to virtual time keeps the reading where it was.
  const double at = c.nowMs();
  c.setVirtual(true);
  EXPECT_NEAR(c.nowMs(), at, 5.0);
}

class LogSink : public testsupport::QuietLogTest {
 protected:
  // Detaches the file even when a failed ASSERT leaves the test early, so later tests do not write
  // to it.
  void TearDown() override { Log::setFile(""); }
};

TEST_F(LogSink, WritesLinesToTheFileAndTheWatchers) {
  const std::string path = ::testing::TempDir() + "logsink_test.log";
  std::remove(path.c_str());
  ASSERT_TRUE(Log::setFile(path));
  std::vector<std::string> seen;
  const int id = Log::addWatcher([&](const std::string& l) { seen.push_back(l); });
  Log::write("first line");
  Log::write("");
  Log::write("코인 100");
  Log::removeWatcher(id);
  Log::write("after the watcher left");
  // The file is let go before it is read back below.
  Log::setFile("");
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"first line", "", "코인 100", "after the watcher left"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"first line", "", "코인 100"}));
  EXPECT_EQ(Log::recent().back(), "after the watcher left");
  EXPECT_FALSE(Log::setFile("/nonexistent-folder/x.log"));
  std::remove(path.c_str());
}

TEST_F(LogSink, AWatcherMayRemoveItselfWhileCalled) {
  int calls = 0;
  int id = 0;
  // The watcher holds id by reference because its number is known only once addWatcher returns; it
  // is first called by the write below, when id is set.
  id = Log::addWatcher([&](const std::string&) {
    ++calls;
    Log::removeWatcher(id);
  });
  Log::write("a");
  Log::write("b");
  EXPECT_EQ(calls, 1);
}

TEST(FrameHooksTest, HooksRunInOrderAndMayRemoveThemselvesOrAddOthers) {
  std::vector<std::string> ran;
  int self = 0, added = 0;
  const int a = FrameHooks::add([&](double) { ran.push_back("a"); });
  // This hook changes the list while runAll walks it: removing itself must not make the walk skip
  // the hook after it, and the one it adds goes to the end.
  self = FrameHooks::add([&](double) {
    ran.push_back("self");
    FrameHooks::remove(self);
    added = FrameHooks::add([&](double) { ran.push_back("added"); });
  });
  const int c =
      FrameHooks::add([&](double ms) { ran.push_back(std::string("c").append(std::to_string(static_cast<int>(ms)))); });
  FrameHooks::runAll(16);
  // A hook added during the walk waits for the next frame.
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "self", "c16"}));
  ran.clear();
  FrameHooks::runAll(16);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "c16", "added"}));
  // The hooks refer to this test's local variables, so none may stay registered after it returns.
  for (int id : {a, c, added}) FrameHooks::remove(id);
  ran.clear();
  FrameHooks::runAll(16);
  EXPECT_TRUE(ran.empty());
}

}  // namespace
}  // namespace engine
