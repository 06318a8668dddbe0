/*
 * Checks the variadic log(), which turns each value into text, joins the texts with a comma and a
 * space, and hands the line to engine::Log. Most tests log something and then read the newest line
 * back through last(), while one reads the lines from a file on disk. The function gameCodeLogs
 * makes an unqualified call, as game code does, to prove that the game's log() is chosen over the
 * logarithm of the C library.
 */
#include "log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/util/Log.h"
#include "support/QuietLog.h"

namespace fw {
namespace {

// Game code calls plain log(x) inside the game's namespace; it must log, not take a logarithm.
void gameCodeLogs(double x) { log(x); }

class LogLine : public testsupport::QuietLogTest {
 protected:
  void TearDown() override { engine::Log::setFile(""); }
  static std::string last() {
    // The placeholder makes a call that logged nothing fail with a readable text, and avoids
    // back() on an empty list.
    auto r = engine::Log::recent();
    return r.empty() ? std::string("<nothing logged>") : r.back();
  }
};

TEST_F(LogLine, TextNullAndNumberAreJoinedWithCommas) {
  log("text", nullptr, 42);
  EXPECT_EQ(last(), "text, [null], 42");
}

TEST_F(LogLine, NothingGivesTheEmptyLine) {
  log();
  // An empty call still adds one line. The count also relies on the test starting with no recent
  // lines.
  ASSERT_EQ(engine::Log::recent().size(), 1u);
  EXPECT_EQ(last(), "");
}

TEST_F(LogLine, EveryKindOfValueHasItsTextForm) {
  const char* nullText = nullptr;
  std::shared_ptr<int> nullObject;
  std::optional<int> absent;
  struct Case {
    std::string line;
    std::string expected;
  };
  std::vector<Case> cases;
  auto capture = [&](auto&&... values) {
    log(values...);
    return last();
  };
  cases.push_back({capture(std::string("코인"), std::string_view("view")), "코인, view"});
  // A null character pointer, an empty shared_ptr and an empty optional read the same as a plain
  // nullptr.
  cases.push_back({capture(nullText, nullObject, absent), "[null], [null], [null]"});
  cases.push_back({capture(std::optional<int>(5), -7, 2147483647), "5, -7, 2147483647"});
  cases.push_back({capture(1.5, 0.25, 100.0, -3.0), "1.5, 0.25, 100, -3"});
  cases.push_back({capture(true, false), "true, false"});
  cases.push_back({capture("", "a"), ", a"});
  for (const Case& c : cases) EXPECT_EQ(c.line, c.expected);
}

TEST_F(LogLine, NumbersInTheRuntimesTextForms) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    std::string line;
    std::string expected;
  };
  // Takes the value by its own type, so a float or an int8_t reaches log() without first becoming
  // a double or an int.
  auto capture = [&](auto value) {
    log(value);
    return last();
  };
  // Large values keep plain digits below 1e21 and small ones down to 0.000001; beyond that they
  // get an exponent. The digits are the fewest that read back as the same value, judged by the
  // value's own type, so 0.1f gives 0.1. The double 9007199254740993.0 cannot be held exactly and
  // prints as ...992, while the int64_t of that size keeps its last digit. Characters print as
  // numbers.
  const Case cases[] = {
      {capture(1e15), "1000000000000000"},
      {capture(123456789012345680000.0), "123456789012345680000"},
      {capture(1e21), "1e+21"},
      {capture(-2.5e30), "-2.5e+30"},
      {capture(0.1 + 0.2), "0.30000000000000004"},
      {capture(0.000001), "0.000001"},
      {capture(1.5e-7), "1.5e-7"},
      {capture(5e-324), "5e-324"},
      {capture(1.7976931348623157e308), "1.7976931348623157e+308"},
      {capture(9007199254740993.0), "9007199254740992"},
      {capture(-0.0), "0"},
      {capture(std::nan("")), "NaN"},
      {capture(inf), "Infinity"},
      {capture(-inf), "-Infinity"},
      {capture(0.1f), "0.1"},
      {capture(16777217.0f), "16777216"},
      {capture(static_cast<int8_t>(-5)), "-5"},
      {capture(static_cast<uint8_t>(200)), "200"},
      {capture('A'), "65"},
      {capture(int64_t{-9007199254740993}), "-9007199254740993"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.line, c.expected);
}

TEST_F(LogLine, UnqualifiedCallsInGameCodeLog) {
  // Had the C library's function been chosen, nothing would have been logged.
  gameCodeLogs(2.0);
  EXPECT_EQ(last(), "2");
}

TEST_F(LogLine, LinesReachTheLogFile) {
  const std::string path = ::testing::TempDir() + "fw_log_line_test.log";
  std::remove(path.c_str());
  ASSERT_TRUE(engine::Log::setFile(path));
  log("stage", 3, nullptr);
  log();
  engine::Log::setFile("");
  std::ifstream in(path);
  std::vector<std::string> lines;
  // The blank second line proves that an empty log() still writes its line end.
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"stage, 3, [null]", ""}));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace fw
