/*
 * Checks which addresses are handed to the system's opener and in what form. Most tests replace
 * the launcher with one that records the argument list, so nothing is started; the last one runs a
 * real script in place of xdg-open. The opener is shared by the process, so the fixture clears its
 * record and the log first and takes its launcher out again at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/Runtime.h"
#include "engine/platform/UrlOpener.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Log.h"
#include "support/Files.h"

namespace {

using engine::UrlOpener;
namespace fs = std::filesystem;

class UrlOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    opener().clearOpened();
    opener().setLauncher([this](const std::vector<std::string>& argv) {
      launched_.push_back(argv);
      return true;
    });
    engine::Log::clearRecent();
  }
  void TearDown() override {
    // The launcher captures this fixture and must not outlive it.
    opener().setLauncher({});
    opener().setLaunchWhenHeadless(false);
  }
  static UrlOpener& opener() { return UrlOpener::instance(); }
  std::vector<std::vector<std::string>> launched_;
};

// The scheme is compared without regard to case, a host must follow it, and spaces, line breaks
// and overlong addresses are refused. An accepted address reaches the launcher unchanged, with its
// capitals and its %20.
TEST_F(UrlOpenerTest, OnlyPlainHttpAndHttpsAddressesAreOpened) {
  struct Case {
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {"https://example.com/store?id=1&x=%20", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/Path", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com", false},
      {"mailto:a@b.c", false},
      {"market://details?id=x", false},
      {"https://", false},
      {"https:///path", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--help", false},
      {"-https://example.com", false},
      {"//example.com", false},
      {"", false},
      {"https://example.com/" + std::string(3000, 'a'), false},
  };
  for (const auto& c : cases) {
    launched_.clear();
    EXPECT_EQ(engine::Runtime::instance().openURL(c.url), c.opens) << c.url;
    if (c.opens) {
      ASSERT_EQ(launched_.size(), 1u);
      EXPECT_EQ(launched_[0], (std::vector<std::string>{"xdg-open", c.url})) << "the address is one argument";
    } else {
      EXPECT_TRUE(launched_.empty()) << c.url;
    }
  }
  // One line for each of the 13 refused cases above; a case added there changes this number.
  EXPECT_EQ(engine::Log::countContaining("refused to open"), 13u);
}

// Subject and body are percent-encoded byte by byte from UTF-8: 퐁 becomes %ED%90%81, a space %20
// and a line break %0A. The recipient is written as it is, so it must have one @ with text on both
// sides and no space or question mark, which would start the link's own fields.
TEST_F(UrlOpenerTest, MailLinksEncodeEveryPartAndNeedARecipient) {
  EXPECT_TRUE(opener().openMail("help@example.com", "[퐁] 문의 & ?", "line1\nline2"));
  ASSERT_EQ(launched_.size(), 1u);
  EXPECT_EQ(launched_[0][1],
            "mailto:help@example.com?subject=%5B%ED%90%81%5D%20%EB%AC%B8%EC%9D%98%20%26%20%3F&body=line1%0Aline2");
  for (const char* bad : {"", "nobody", "a@b@c", "a@b.c?cc=x@y.z", "a b@c.d", "@c.d", "a@"}) {
    EXPECT_FALSE(opener().openMail(bad, "s", "b")) << bad;
  }
  EXPECT_EQ(launched_.size(), 1u);
}

TEST_F(UrlOpenerTest, HeadlessRunsRecordTheAddressWithoutStartingABrowser) {
  // Removes the recording launcher, so that the call goes through the opener's own check for a
  // headless run. That run counts as a success, and the address can be read back from opened().
  opener().setLauncher({});
  auto& config = engine::AppConfig::instance();
  const bool was = config.headless;
  config.headless = true;
  EXPECT_TRUE(opener().openInBrowser("https://example.com/page"));
  config.headless = was;
  EXPECT_EQ(opener().opened(), (std::vector<std::string>{"https://example.com/page"}));
  EXPECT_EQ(engine::Log::countContaining("headless run, the address is not opened"), 1u);
  EXPECT_EQ(engine::Log::countContaining("cannot start the opener"), 0u);
}

TEST_F(UrlOpenerTest, TheRealOpenerGetsTheAddressVerbatimWithoutAShell) {
  const testsupport::ScratchDir dir("fw-url");
  fs::create_directories(dir / "bin");
  fs::create_directories(dir / "empty");
  // A stand-in xdg-open first on the PATH records its arguments.
  const fs::path script = dir / "bin" / "xdg-open";
  const fs::path out = dir / "argv.txt";
  const fs::path marker = dir / "marker";
  {
    std::ofstream s(script);
    // Written whole, then named: the file never shows half written, however slow the machine.
    s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".part' && mv '" << out.string() << ".part' '"
      << out.string() << "'\n";
  }
  fs::permissions(script, fs::perms::owner_all);
  const char* oldPath = std::getenv("PATH");
  // Copied before setenv() below, which may invalidate the pointer getenv() returned.
  const std::string path = oldPath ? oldPath : "/usr/bin:/bin";
  setenv("PATH", ((dir / "bin").string() + ":" + path).c_str(), 1);
  opener().setLauncher({});
  // Lets the opener start the script even when the tests themselves run headless.
  opener().setLaunchWhenHeadless(true);
  // Read by a shell, this would run "touch <marker>".
  const std::string url = "https://example.com/a;touch$IFS" + marker.string() + ";$(touch$IFS" + marker.string() + ")";
  EXPECT_TRUE(opener().openInBrowser(url));
  // openInBrowser() can return before the script has written its file, so this waits for it, up to
  // 3000 times 10 ms, or 30 seconds.
  for (int i = 0; i < 3000 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // A shell that split the address would run its next command now: give it the time to.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::ifstream in(out);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  // The script wrote its argument count first and its first argument second. A count of 1 and an
  // equal text show that the address was neither split nor expanded.
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, url);
  EXPECT_FALSE(fs::exists(marker));
  // No xdg-open anywhere on the PATH: a failure, logged, not a success.
  setenv("PATH", (dir / "empty").string().c_str(), 1);
  EXPECT_FALSE(opener().openInBrowser("https://example.com"));
  EXPECT_EQ(engine::Log::countContaining("cannot start the opener"), 1u);
  setenv("PATH", path.c_str(), 1);
}

}  // namespace
