// A stored value that cannot be read is never lost by a save: before anything is written over it
// the whole store is kept in a copy beside it, byte for byte, and the player is told as of a
// damaged store; when no copy can be made, no save writes over it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Log.h"
#include "support/QuietLog.h"
#include "support/StoreRows.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using testsupport::RawRow;
using testsupport::rawRow;

class UnreadableValue : public testsupport::QuietLogTest {
 protected:
  void SetUp() override {
    LocalStore::closeAll();
    char tmpl[] = "/tmp/fw-unreadable-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    AppConfig::instance().setDataDir(dir_);
    (void)LocalStore::takeDamagedAside();  // an earlier test's, told to no one
    LocalStore::closeAll();
  }
  void TearDown() override {
    LocalStore::closeAll();
    fs::remove_all(dir_);
  }

  // The profile of a player with car 101 at level 30 beside the starter car, 50000 coins and a
  // long name, on the disk.
  static void storeProfile() {
    auto s = LocalStore::open("localsavefennow");
    s.setIntArrays("arrCar", {{0, 100, 0, 1, 40, 0}, {1, 101, 5, 30, 900, 2}});
    s.setInt("g_CashMoney", 50000);
    LocalStore::open("saveQID").setText("g_MyProfilename", std::string(300000, 'n'));
    ASSERT_TRUE(LocalStore::flushAll());
    LocalStore::closeAll();
  }

  // Rewrites one row on the disk behind the store's back, as a damaged disk or a tampering hand.
  static void plant(const std::string& key, int type, const std::string& sqlValue) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(LocalStore::databasePath().c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE local_store SET type = " + std::to_string(type) + ", value = " + sqlValue +
                            " WHERE store = 'localsavefennow' AND key = '" + key + "'";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_free(error);
    sqlite3_close(db);
  }

  std::vector<std::string> keptCopies() const { return testsupport::keptCopies(dir_); }

  std::string dir_;
};

TEST_F(UnreadableValue, IsKeptInACopyBeforeASaveWritesOverIt) {
  const struct Case {
    const char* name;
    int type;
    const char* value;
  } cases[] = {
      // One bit flipped in the second '[': the JSON no longer parses.
      {"a flipped byte inside the array", 7, "'[[0,100,0,1,40,0],Z1,101,5,30,900,2]]'"},
      {"a type tag that names no type", 9, "'[[0,100,0,1,40,0],[1,101,5,30,900,2]]'"},
      {"text where numbers are stored", 1, "'thirty'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LocalStore::closeAll();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    storeProfile();
    plant("arrCar", c.type, c.value);
    const auto planted = rawRow(LocalStore::databasePath(), "localsavefennow", "arrCar");
    ASSERT_TRUE(planted);
    Log::clearRecent();

    auto profile = LocalStore::open("localsavefennow");
    EXPECT_FALSE(profile.has("arrCar"));
    EXPECT_EQ(profile.getInt("g_CashMoney"), 50000) << "the rest of the profile loads";
    const auto copies = keptCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(rawRow(copies[0], "localsavefennow", "arrCar"), planted) << "byte for byte";
    EXPECT_EQ(rawRow(copies[0], "localsavefennow", "g_CashMoney")->bytes, "50000") << "the whole store";
    {
      // A file that reads alone: not in WAL mode, so no log of the store's is needed beside it.
      std::ifstream copy(copies[0], std::ios::binary);
      char header[20] = {};
      copy.read(header, sizeof header);
      EXPECT_EQ(header[18], 1);
      EXPECT_EQ(header[19], 1);
    }
    EXPECT_EQ(Log::countContaining("the value of key \"arrCar\" in store \"localsavefennow\" cannot be read; kept a "
                                   "copy of the store as it was in " +
                                   copies[0]),
              1u);
    // Told over the title as a damaged store is; the folder is fine to write.
    EXPECT_EQ(LocalStore::takeDamagedAside(), copies[0]);
    EXPECT_EQ(LocalStore::unwritable(), "");

    // The first booking writes the default: the kept copy still holds the player's car.
    profile.setIntArrays("arrCar", {{0, 100, 0, 1, 40, 0}});
    ASSERT_TRUE(profile.flush());
    LocalStore::closeAll();
    EXPECT_EQ(rawRow(copies[0], "localsavefennow", "arrCar"), planted);
    EXPECT_EQ(LocalStore::open("localsavefennow").getIntArrays("arrCar")->size(), 1u);
    EXPECT_EQ(keptCopies().size(), 1u) << "the next start finds nothing to keep";
    EXPECT_EQ(LocalStore::takeDamagedAside(), "");
  }
}

TEST_F(UnreadableValue, OneTheGameCannotReadIsKeptTheSameWay) {
  storeProfile();
  plant("arrCar", 1, "3");  // a number where the game keeps records
  auto profile = LocalStore::open("localsavefennow");
  EXPECT_EQ(profile.getInt("arrCar"), 3) << "the store reads it; the game cannot";
  EXPECT_TRUE(keptCopies().empty());

  profile.keepAside("arrCar", "holds int instead of nested int array");
  const auto copies = keptCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(rawRow(copies[0], "localsavefennow", "arrCar"), (RawRow{1, SQLITE_INTEGER, "3"}));
  EXPECT_EQ(Log::countContaining("the value of key \"arrCar\" in store \"localsavefennow\" cannot be read by the game "
                                 "(holds int instead of nested int array); kept a copy of the store as it was in " +
                                 copies[0]),
            1u);
  EXPECT_EQ(LocalStore::takeDamagedAside(), copies[0]);

  // One copy serves every value nothing has written over since; a value set in this run is not
  // the disk's and needs none.
  profile.keepAside("g_CashMoney", "holds int instead of text");
  EXPECT_EQ(Log::countContaining("it is kept in " + copies[0]), 1u);
  profile.setText("fresh", "x");
  profile.keepAside("fresh", "holds text instead of int");
  ASSERT_TRUE(profile.flush());
  EXPECT_EQ(keptCopies().size(), 1u);

  // Once a save has written over a kept key, the copy no longer holds what the disk does there.
  profile.setInt("arrCar", 4);
  ASSERT_TRUE(profile.flush());
  profile.keepAside("arrCar", "holds int instead of nested int array");
  ASSERT_EQ(keptCopies().size(), 2u);
  EXPECT_EQ(rawRow(copies[0], "localsavefennow", "arrCar"), (RawRow{1, SQLITE_INTEGER, "3"}));
}

TEST_F(UnreadableValue, OneNoCopyCanHoldIsNeverWrittenOver) {
  storeProfile();
  plant("arrCar", 7, "'[[0,100,0,1,40,0],Z1,101,5,30,900,2]]'");
  const auto planted = rawRow(LocalStore::databasePath(), "localsavefennow", "arrCar");
  const auto dbSize = fs::file_size(LocalStore::databasePath());
  const std::string logFile = dir_ + "/../" + fs::path(dir_).filename().string() + ".log";
  LocalStore::closeAll();  // a database connection must not cross a fork

  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    Log::setFile(logFile);
    // Files may not grow to the store's size: no copy of it fits, the log of small saves does.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = dbSize / 2;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(10);
    auto profile = LocalStore::open("localsavefennow");
    if (profile.has("arrCar")) std::_Exit(11);
    profile.setInt("g_CashMoney", 44000);
    if (!profile.flush()) std::_Exit(12);  // nothing held is written: the save goes through
    profile.setIntArrays("arrCar", {{0, 100, 0, 1, 40, 0}});
    if (profile.flush()) std::_Exit(13);  // it would write over the held value
    auto other = LocalStore::open("locale");
    other.setText("g_strGlobalLocale", "ko-KR");
    if (!other.flush()) std::_Exit(14);
    // The disk lets a copy be made: the held save goes through after it.
    limit.rlim_cur = limit.rlim_max;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(15);
    if (!profile.flush()) std::_Exit(16);
    LocalStore::closeAll();
    std::_Exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  const std::string log = [&] {
    std::string text;
    if (FILE* f = std::fopen(logFile.c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
      std::fclose(f);
    }
    fs::remove(logFile);
    return text;
  }();
  EXPECT_NE(log.find("the value of key \"arrCar\" in store \"localsavefennow\" cannot be read, and no copy of the "
                     "store can be kept"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("saving store \"localsavefennow\" waits: it would write over a value that cannot be read"),
            std::string::npos)
      << log;
  const auto copies = keptCopies();
  ASSERT_EQ(copies.size(), 1u) << log;
  EXPECT_EQ(rawRow(copies[0], "localsavefennow", "arrCar"), planted);
  EXPECT_EQ(LocalStore::open("localsavefennow").getIntArrays("arrCar")->size(), 1u);
  EXPECT_EQ(LocalStore::open("localsavefennow").getInt("g_CashMoney"), 44000);
}

}  // namespace
}  // namespace engine
