// Two copies of the game on one data folder: the second one says so and leaves, exit 2, and
// changes nothing, so the first copy's saves stand.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "engine/util/DataFolderLock.h"
#include "support/Files.h"

namespace e2etest {
namespace {

namespace fs = std::filesystem;

// Whether some process holds the folder's lock (probed with a lock of our own, let go at once).
bool lockHeld(const fs::path& dir) {
  const int fd = ::open((dir / engine::DataFolderLock::kFileName).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!held) ::flock(fd, LOCK_UN);
  ::close(fd);
  return held;
}

TEST(DataFolderLock, ASecondCopyOnTheSameFolderExitsTwoAndChangesNothing) {
  testsupport::ScratchDir scratch("fw-lock");
  const fs::path data = scratch / "data";
  fs::create_directories(data);
  engine::LocalStore::closeAll();
  engine::AppConfig::instance().setDataDir(data.string());
  {
    auto profile = engine::LocalStore::open("localsavefennow");
    profile.setInt("g_CashMoney", 38000);
    ASSERT_TRUE(profile.flush());
  }
  engine::LocalStore::closeAll();

  const std::string game = testsupport::gameExecutable();
  const std::string common = " --headless --seed 3 --date 2026-05-04T18:00 --locale en-US --data-dir " + data.string();
  // The first copy plays on real time until it is told to stop, however slow the machine.
  const std::string firstLog = (scratch / "first.txt").string();
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    ::freopen("/dev/null", "w", stderr);
    ::execl(game.c_str(), game.c_str(), "--headless", "--seed", "3", "--date", "2026-05-04T18:00", "--locale", "en-US",
            "--data-dir", data.c_str(), "--frames", "100000000", "--frame-ms", "10", "--log", firstLog.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Polled until the first copy holds its folder, or has ended without ever holding it.
  bool held = false;
  for (int poll = 0; poll < 6000 && !(held = lockHeld(data)); ++poll) {
    if (::waitpid(first, nullptr, WNOHANG) == first) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(held) << "the first copy holds its data folder";

  // The second copy, started with the first one still running, would commit its own wallet.
  const std::string cmd = game + common + " --frames 30 --log " + (scratch / "second.txt").string() + " 2>" +
                          (scratch / "second-err.txt").string();
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string said = testsupport::readFile(scratch / "second-err.txt");
  EXPECT_NE(said.find("already running with the data folder " + data.string()), std::string::npos) << said;
  EXPECT_TRUE(testsupport::readFile(scratch / "second.txt").empty()) << "the second copy started nothing";

  // Stopped as a session ends it: the first copy saves and leaves.
  ASSERT_EQ(::kill(first, SIGTERM), 0);
  int firstStatus = 0;
  ASSERT_EQ(::waitpid(first, &firstStatus, 0), first);
  EXPECT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
  EXPECT_FALSE(lockHeld(data)) << "the lock goes with its process";
  engine::LocalStore::closeAll();
  engine::AppConfig::instance().setDataDir(data.string());
  EXPECT_EQ(engine::LocalStore::open("localsavefennow").getInt("g_CashMoney"), 38000);
  engine::LocalStore::closeAll();
}

}  // namespace
}  // namespace e2etest
