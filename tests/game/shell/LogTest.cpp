#include "log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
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
  cases.push_back({capture(nullText, nullObject, absent), "[null], [null], [null]"});
  cases.push_back({capture(std::optional<int>(5), -7, 2147483647), "5, -7, 2147483647"});
  cases.push_back({capture(1.5, 0.25, 100.0, -3.0), "1.5, 0.25, 100, -3"});
  cases.push_back({capture(true, false), "true, false"});
  cases.push_back({capture("", "a"), ", a"});
  for (const Case& c : cases) EXPECT_EQ(c.line, c.expected);
}

TEST_F(LogLine, UnqualifiedCallsInGameCodeLog) {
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
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  EXPECT_EQ(lines, (std::vector<std::string>{"stage, 3, [null]", ""}));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace fw
