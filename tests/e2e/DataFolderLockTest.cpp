// Two copies of the game on one data folder: the second one says so and leaves, exit 2, and
// changes nothing, so the first copy's saves stand. A folder whose lock cannot be taken, or whose
// saves cannot be written, is refused the same way.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

// Starts a copy that plays on real time until it is told to stop, however slow the machine, and
// returns once it holds the folder (or -1 when it ended without ever holding it).
pid_t startFirstCopy(const fs::path& data, const fs::path& log) {
  const std::string game = testsupport::gameExecutable();
  const pid_t first = ::fork();
  if (first < 0) return -1;
  if (first == 0) {
    ::freopen("/dev/null", "w", stderr);
    ::execl(game.c_str(), game.c_str(), "--headless", "--seed", "3", "--date", "2026-05-04T18:00", "--locale", "en-US",
            "--data-dir", data.c_str(), "--frames", "100000000", "--frame-ms", "10", "--log", log.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  for (int poll = 0; poll < 6000; ++poll) {
    if (lockHeld(data)) return first;
    if (::waitpid(first, nullptr, WNOHANG) == first) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  return -1;
}

// Stopped as a session ends it: the copy saves and leaves. True when it exits 0.
bool stopCopy(pid_t copy) {
  int status = 0;
  return ::kill(copy, SIGTERM) == 0 && ::waitpid(copy, &status, 0) == copy && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Every file in a folder with its bytes (a folder as "/"), to see that a refused start left it be.
std::map<std::string, std::string> folderContents(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    out[fs::relative(e.path(), dir).string()] = e.is_directory() ? "/" : testsupport::readFile(e.path());
  return out;
}

// The user a copy runs as when the tests are root, who ignores file modes.
constexpr uid_t kNobody = 65534;

// A copy of the game on `data` for a few frames; its standard error goes to `err`. Returns its
// exit status, or -1 when it did not exit.
int runCopy(const fs::path& data, const fs::path& log, const fs::path& err, bool asNobody = false) {
  const std::string game = testsupport::gameExecutable();
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (!::freopen(err.c_str(), "w", stderr)) ::_exit(126);
    if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(125);
    ::execl(game.c_str(), game.c_str(), "--headless", "--seed", "3", "--date", "2026-05-04T18:00", "--locale", "en-US",
            "--data-dir", data.c_str(), "--frames", "30", "--log", log.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void seedWallet(const fs::path& data, int coins) {
  engine::LocalStore::closeAll();
  engine::AppConfig::instance().setDataDir(data.string());
  auto profile = engine::LocalStore::open("localsavefennow");
  profile.setInt("g_CashMoney", coins);
  ASSERT_TRUE(profile.flush());
  engine::LocalStore::closeAll();
}

TEST(DataFolderLock, ASecondCopyOnTheSameFolderExitsTwoAndChangesNothing) {
  testsupport::ScratchDir scratch("fw-lock");
  const fs::path data = scratch / "data";
  fs::create_directories(data);
  seedWallet(data, 38000);
  const pid_t first = startFirstCopy(data, scratch / "first.txt");
  ASSERT_GE(first, 0) << "the first copy holds its data folder";

  // The second copy, started with the first one still running, would commit its own wallet.
  EXPECT_EQ(runCopy(data, scratch / "second.txt", scratch / "second-err.txt"), 2);
  const std::string said = testsupport::readFile(scratch / "second-err.txt");
  EXPECT_NE(said.find("already running with the data folder " + data.string()), std::string::npos) << said;
  EXPECT_TRUE(testsupport::readFile(scratch / "second.txt").empty()) << "the second copy started nothing";

  EXPECT_TRUE(stopCopy(first));
  EXPECT_FALSE(lockHeld(data)) << "the lock goes with its process";
  engine::LocalStore::closeAll();
  engine::AppConfig::instance().setDataDir(data.string());
  EXPECT_EQ(engine::LocalStore::open("localsavefennow").getInt("g_CashMoney"), 38000);
  engine::LocalStore::closeAll();
}

TEST(DataFolderLock, AFolderWhoseLockCannotBeTakenIsRefusedLikeASecondCopy) {
  testsupport::ScratchDir scratch("fw-lock");
  const fs::path data = scratch / "data";
  fs::create_directories(data);
  seedWallet(data, 44000);

  // The first copy holds its lock; then the lock file is replaced by a folder of that name, so no
  // later copy can open it to ask.
  const pid_t first = startFirstCopy(data, scratch / "first.txt");
  ASSERT_GE(first, 0) << "the first copy holds its data folder";
  const fs::path lock = data / engine::DataFolderLock::kFileName;
  fs::rename(lock, scratch / "held.lock");
  fs::create_directories(lock);

  const int second = runCopy(data, scratch / "second.txt", scratch / "second-err.txt");
  EXPECT_EQ(second, 2) << "refused, not played without the lock";
  const std::string said = testsupport::readFile(scratch / "second-err.txt");
  EXPECT_NE(said.find("the data folder " + data.string() + " cannot be locked"), std::string::npos) << said;
  EXPECT_NE(said.find("Is a directory"), std::string::npos) << said;
  EXPECT_TRUE(testsupport::readFile(scratch / "second.txt").empty()) << "the second copy started nothing";

  EXPECT_TRUE(stopCopy(first));
  engine::LocalStore::closeAll();
  engine::AppConfig::instance().setDataDir(data.string());
  EXPECT_EQ(engine::LocalStore::open("localsavefennow").getInt("g_CashMoney"), 44000) << "the first copy's wallet";
  engine::LocalStore::closeAll();

  // With no copy running the folder in its place refuses the first start as well.
  fs::remove(scratch / "second.txt");
  const auto before = folderContents(data);
  EXPECT_EQ(runCopy(data, scratch / "second.txt", scratch / "second-err.txt"), 2);
  EXPECT_EQ(folderContents(data), before) << "nothing read or written";
  EXPECT_TRUE(testsupport::readFile(scratch / "second.txt").empty());
}

// The log a crash leaves beside the store: a copy run by the folder's owner that committed a
// change and ended without closing the store, so its log and the log's index stay in the folder.
void leaveLogOfACrash(const fs::path& data) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    sqlite3* db = nullptr;
    if (sqlite3_open((data / "stores.db").c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db,
                     "PRAGMA wal_autocheckpoint = 0; INSERT OR REPLACE INTO local_store VALUES "
                     "('localsavefennow', 'g_Diamond', 1, 7)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
      ::_exit(1);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  struct stat folder {};
  ASSERT_EQ(::stat(data.c_str(), &folder), 0);
  for (const char* file : {"stores.db-wal", "stores.db-shm"}) {
    ASSERT_TRUE(fs::exists(data / file)) << file;
    ASSERT_EQ(::chown((data / file).c_str(), folder.st_uid, folder.st_gid), 0);
  }
}

// A file read-only to all, and root's when the tests are root: another user's, to the copy that
// runs as nobody.
void othersReadOnly(const fs::path& p) {
  fs::permissions(p, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(p.c_str(), 0, 0), 0);
  }
}

TEST(DataFolderLock, SavesThatCannotBeWrittenAreRefusedAtTheStart) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& data)> spoil;
    bool needsModes;  // file modes that bind only a user other than root
    const char* reason;
  };
  const auto wal = [](const fs::path& d) { return d / "stores.db-wal"; };
  const auto shm = [](const fs::path& d) { return d / "stores.db-shm"; };
  const Case cases[] = {
      {"a folder where the store's log goes", [&](const fs::path& d) { fs::create_directories(wal(d)); }, false,
       "stores.db-wal (Is a directory)"},
      {"a folder where the log's index goes", [&](const fs::path& d) { fs::create_directories(shm(d) / "inside"); },
       false, "stores.db-shm (Is a directory)"},
      {"a read-only store", [](const fs::path& d) { fs::permissions(d / "stores.db", fs::perms::owner_read); }, true,
       "stores.db (Permission denied)"},
      {"a read-only folder",
       [](const fs::path& d) { fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec); }, true,
       "cannot write in the folder "},
      {"another user's read-only log, left by a crash",
       [&](const fs::path& d) {
         leaveLogOfACrash(d);
         othersReadOnly(wal(d));
       },
       true, "stores.db-wal (Permission denied)"},
      {"another user's read-only index of the log, left by a crash",
       [&](const fs::path& d) {
         leaveLogOfACrash(d);
         othersReadOnly(shm(d));
       },
       true, "stores.db-shm (Permission denied)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScratchDir scratch("fw-unwritable");
    const fs::path data = scratch / "data";
    fs::create_directories(data);
    seedWallet(data, 50000);
    std::ofstream(data / engine::DataFolderLock::kFileName).close();
    const bool asNobody = c.needsModes && ::geteuid() == 0;
    if (asNobody) {
      for (const fs::path& p : {scratch.path(), data, data / "stores.db", data / engine::DataFolderLock::kFileName})
        ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
    }
    c.spoil(data);
    const auto before = folderContents(data);

    EXPECT_EQ(runCopy(data, scratch / "log.txt", scratch / "err.txt", asNobody), 2);
    const std::string said = testsupport::readFile(scratch / "err.txt");
    EXPECT_NE(said.find("the saves in the data folder " + data.string() + " cannot be written"), std::string::npos)
        << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_EQ(folderContents(data), before) << "the files as they were, and nothing new";
    fs::permissions(data, fs::perms::owner_all);
    for (const auto& [name, bytes] : before)
      if (bytes == "/")
        fs::remove_all(data / name);
      else if (fs::exists(data / name))
        fs::permissions(data / name, fs::perms::owner_read | fs::perms::owner_write);
    engine::LocalStore::closeAll();
    engine::AppConfig::instance().setDataDir(data.string());
    EXPECT_EQ(engine::LocalStore::open("localsavefennow").getInt("g_CashMoney"), 50000);
    engine::LocalStore::closeAll();
  }
}

}  // namespace
}  // namespace e2etest
