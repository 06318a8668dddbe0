// The local stores: typed round trips, absent keys, clearing, what survives a crash or a normal
// close, broken database files, hostile names and local dates.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "support/Dates.h"
#include "support/QuietLog.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class LocalStoreTest : public testsupport::QuietLogTest {
 protected:
  void SetUp() override {
    LocalStore::closeAll();
    char tmpl[] = "/tmp/fw-store-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    AppConfig::instance().setDataDir(dir_);
  }
  void TearDown() override {
    LocalStore::closeAll();
    fs::remove_all(dir_);
  }

  // Closes everything (flushing) and reads the stores back from the disk.
  static void reopen() { LocalStore::closeAll(); }

  // Reads the database through a connection of its own, as another process would see it.
  std::vector<std::string> rowsOnDisk(const std::string& store) const {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(LocalStore::databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* s = nullptr;
      sqlite3_prepare_v2(db, "SELECT key FROM local_store WHERE store = ?1 ORDER BY key", -1, &s, nullptr);
      sqlite3_bind_text(s, 1, store.c_str(), -1, SQLITE_TRANSIENT);
      while (s && sqlite3_step(s) == SQLITE_ROW)
        keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
      sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return keys;
  }

  // An integer key's value as the file holds it, read through a connection of its own (nullopt
  // when absent), as another process would see it while the game runs.
  static std::optional<int> intOnDisk(const std::string& store, const std::string& key) {
    std::optional<int> found;
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_open_v2(LocalStore::databasePath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM local_store WHERE store = ?1 AND key = ?2", -1, &s, nullptr) ==
            SQLITE_OK) {
      sqlite3_bind_text(s, 1, store.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(s, 2, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(s) == SQLITE_ROW) found = sqlite3_column_int(s, 0);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return found;
  }

  // Runs SQL on the database file through a connection of its own.
  static void runSql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(LocalStore::databasePath().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }

  // How many objects the schema of a database file holds and how many rows its local_store.
  static std::pair<int, int> schemaAndRows(const std::string& path) {
    std::pair<int, int> found{-1, -1};
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT (SELECT count(*) FROM sqlite_master), (SELECT count(*) FROM local_store)", -1,
                           &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      found = {sqlite3_column_int(s, 0), sqlite3_column_int(s, 1)};
    sqlite3_finalize(s);
    sqlite3_close(db);
    return found;
  }

  // The broken files set aside in the data folder (their logs not counted).
  std::vector<std::string> asideFiles() const {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (name.rfind("stores.db.broken-", 0) == 0 && name.find("-wal") == std::string::npos &&
          name.find("-shm") == std::string::npos)
        found.push_back(e.path().string());
    }
    return found;
  }

  // Runs `body` in a child process that then ends as `ending` says; returns once it is gone.
  enum class Ending { Killed, NormalExit };
  void inChild(const std::function<void()>& body, Ending ending) {
    LocalStore::closeAll();  // a database connection must not cross a fork
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      body();
      if (ending == Ending::Killed) raise(SIGKILL);
      std::exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (ending == Ending::Killed) {
      ASSERT_TRUE(WIFSIGNALED(status));
      EXPECT_EQ(WTERMSIG(status), SIGKILL);
    } else {
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
  }

  std::string dir_;
};

StoreDate dateAt(int64_t ms) { return StoreDate(std::chrono::milliseconds(ms)); }

TEST_F(LocalStoreTest, EveryValueTypeRoundTripsThroughTheDisk) {
  const std::vector<std::pair<std::string, StoreValue>> cases = {
      {"int", int32_t{42}},
      {"int min", std::numeric_limits<int32_t>::min()},
      {"int max", std::numeric_limits<int32_t>::max()},
      {"bool true", true},
      {"bool false", false},
      {"real", 0.1 + 0.2},
      {"real negative", -1234.5678e-200},
      {"real infinite", std::numeric_limits<double>::infinity()},
      {"text", std::string("퐁다루네 fennow")},
      {"text with zero byte", std::string("a\0b", 3)},
      {"text empty", std::string()},
      {"date", dateAt(1718000000123)},
      {"date before the epoch", dateAt(-86400001)},
      {"int array", IntArray{10, 20, 0, -5, std::numeric_limits<int32_t>::min()}},
      {"int array empty", IntArray{}},
      {"nested", IntArrays{{3, 101, 0}, {}, {-1, 2147483647}}},
      {"nested empty", IntArrays{}},
      {"text array", TextArray{"a\"b", "", "친구", "x\\y\n"}},
      {"text array empty", TextArray{}},
  };
  auto store = LocalStore::open("localsavefennow");
  for (const auto& [key, value] : cases) store.set(key, value);
  ASSERT_TRUE(store.flush());
  reopen();
  auto again = LocalStore::open("localsavefennow");
  EXPECT_EQ(again.size(), cases.size());
  for (const auto& [key, value] : cases) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(again.has(key));
    EXPECT_EQ(again.typeOf(key), storeTypeOf(value));
    EXPECT_EQ(again.get(key), value);
  }
  EXPECT_EQ(again.getIntArrays("nested"), (IntArrays{{3, 101, 0}, {}, {-1, 2147483647}}));
}

TEST_F(LocalStoreTest, NotANumberRoundTrips) {
  LocalStore::open("s").setReal("nan", std::numeric_limits<double>::quiet_NaN());
  reopen();
  const auto v = LocalStore::open("s").getReal("nan");
  ASSERT_TRUE(v.has_value());
  EXPECT_TRUE(std::isnan(*v));
}

TEST_F(LocalStoreTest, IntegerBeyondThirtyTwoBitsReadsAsARealNumber) {
  {
    auto store = LocalStore::open("localsavefennow");
    store.setInt("g_CashMoney", 1);
    store.setInt("g_Diamond", 2);
    ASSERT_TRUE(store.flush());
  }
  LocalStore::closeAll();
  const std::string intTag = std::to_string(static_cast<int>(StoreType::Int));
  runSql(
      "UPDATE local_store SET value = 3000000000 WHERE key = 'g_CashMoney';"
      "UPDATE local_store SET value = -2147483649 WHERE key = 'g_Diamond' AND type = " +
      intTag);
  auto store = LocalStore::open("localsavefennow");
  EXPECT_EQ(store.get("g_CashMoney"), StoreValue(3000000000.0)) << "the key is kept, its number whole";
  EXPECT_EQ(store.get("g_Diamond"), StoreValue(-2147483649.0));
  EXPECT_EQ(Log::countContaining("skipped unreadable value"), 0u);
}

TEST_F(LocalStoreTest, AbsentKeyDiffersFromEmptyValue) {
  auto store = LocalStore::open("saveToken");
  store.setText("token", "");
  store.setIntArray("slots", {});
  store.flush();
  reopen();
  store = LocalStore::open("saveToken");
  EXPECT_FALSE(store.has("never"));
  EXPECT_EQ(store.getText("never"), std::nullopt);
  EXPECT_EQ(store.get("never"), std::nullopt);
  EXPECT_EQ(store.getText("token"), std::string());
  EXPECT_EQ(store.getIntArray("slots"), IntArray{});
}

TEST_F(LocalStoreTest, ValueOfAnotherTypeReadsAsAbsent) {
  auto store = LocalStore::open("s");
  store.setInt("n", 7);
  store.setTextArray("names", {"a"});
  EXPECT_EQ(store.getText("n"), std::nullopt);
  EXPECT_EQ(store.getBool("n"), std::nullopt);
  EXPECT_EQ(store.getReal("n"), std::nullopt);
  EXPECT_EQ(store.getIntArray("names"), std::nullopt);
  EXPECT_EQ(store.getIntArrays("names"), std::nullopt);
  // Setting a key again replaces its type as well.
  store.setText("n", "seven");
  reopen();
  EXPECT_EQ(LocalStore::open("s").getInt("n"), std::nullopt);
  EXPECT_EQ(LocalStore::open("s").getText("n"), "seven");
}

TEST_F(LocalStoreTest, SizeIsZeroUntilWrittenAndAfterClear) {
  EXPECT_EQ(LocalStore::open("localsavefennow").size(), 0u);
  LocalStore::open("schoolfrienddata").flush();  // flushed with no keys: still nothing
  reopen();
  EXPECT_EQ(LocalStore::open("schoolfrienddata").size(), 0u);

  auto profile = LocalStore::open("localsavefennow");
  profile.setInt("g_CashMoney", 500);
  profile.setBool("g_isAutoPlay", true);
  auto other = LocalStore::open("soundMute");
  other.setBool("mute", false);
  EXPECT_EQ(profile.size(), 2u);  // unflushed values count
  profile.flush();
  other.flush();
  EXPECT_EQ(rowsOnDisk("localsavefennow").size(), 2u);

  ASSERT_TRUE(profile.clear());
  EXPECT_EQ(profile.size(), 0u);
  EXPECT_FALSE(profile.has("g_CashMoney"));
  EXPECT_TRUE(rowsOnDisk("localsavefennow").empty());  // on disk at once, without a flush
  reopen();
  EXPECT_EQ(LocalStore::open("localsavefennow").size(), 0u);
  EXPECT_EQ(LocalStore::open("soundMute").getBool("mute"), false);
}

TEST_F(LocalStoreTest, FlushCommitsAtOnceAndRemoveDeletes) {
  auto store = LocalStore::open("localsaveKey");
  store.setInt("g_extraKeyCnt", 3);
  store.setInt("g_lastKeyUseNum", 1);
  EXPECT_TRUE(rowsOnDisk("localsaveKey").empty());
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(rowsOnDisk("localsaveKey"), (std::vector<std::string>{"g_extraKeyCnt", "g_lastKeyUseNum"}));
  store.remove("g_extraKeyCnt");
  EXPECT_FALSE(store.has("g_extraKeyCnt"));
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(rowsOnDisk("localsaveKey"), (std::vector<std::string>{"g_lastKeyUseNum"}));
  // Two handles on one name share their values.
  LocalStore::open("localsaveKey").setInt("g_lastKeyUseNum", 4);
  EXPECT_EQ(store.getInt("g_lastKeyUseNum"), 4);
  EXPECT_EQ(store.keys(), std::vector<std::string>{"g_lastKeyUseNum"});
}

struct SurvivalCase {
  const char* name;
  bool flush;
  bool closeAllFirst;
  bool killed;  // SIGKILL, else exit()
  bool survives;
};

TEST_F(LocalStoreTest, WhatSurvivesTheEndOfTheProcess) {
  const SurvivalCase cases[] = {
      {"flushed, then killed", true, false, true, true},
      {"not flushed, normal exit", false, false, false, true},
      {"not flushed, closeAll, then killed", false, true, true, true},
      {"not flushed, killed", false, false, true, false},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string key = "k" + std::to_string(n++);
    inChild(
        [&] {
          auto store = LocalStore::open("saveToken");
          store.setText(key, "token-value");
          store.setIntArrays("rows", {{1, 2}, {3}});
          if (c.flush) store.flush();
          if (c.closeAllFirst) LocalStore::closeAll();
        },
        c.killed ? Ending::Killed : Ending::NormalExit);
    EXPECT_EQ(LocalStore::open("saveToken").getText(key) == "token-value", c.survives);
    LocalStore::closeAll();
  }
}

TEST_F(LocalStoreTest, BrokenDatabaseIsSetAsideAndAFreshOneUsed) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> spoil;
  };
  const auto writeFile = [](const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  };
  const Case cases[] = {
      {"garbage bytes", [&](const std::string& p) { writeFile(p, std::string(5000, '\x5a')); }},
      {"damaged pages",
       [&](const std::string& p) {
         // A real store database whose table pages are overwritten.
         LocalStore::open("s").setText("k", std::string(20000, 'x'));
         LocalStore::closeAll();
         std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
         f.seekp(4096);
         f << std::string(8192, '\xff');
       }},
      {"a foreign table of the same name",
       [](const std::string& p) {
         sqlite3* db = nullptr;
         sqlite3_open(p.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE local_store (x INTEGER)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LocalStore::closeAll();
    const std::string path = LocalStore::databasePath();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.spoil(path);
    Log::clearRecent();

    auto store = LocalStore::open("localsavefennow");
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(Log::countContaining("moved it to"), 1u);
    // The player is told once where the progress went; the folder itself is fine to write.
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(LocalStore::takeDamagedAside(), aside[0]);
    EXPECT_EQ(LocalStore::takeDamagedAside(), "");
    EXPECT_EQ(LocalStore::unwritable(), "");
    store.setInt("g_CashMoney", 9);
    ASSERT_TRUE(store.flush());
    reopen();
    EXPECT_EQ(LocalStore::open("localsavefennow").getInt("g_CashMoney"), 9);
    EXPECT_EQ(asideFiles().size(), 1u);
    EXPECT_EQ(Log::countContaining("moved it to"), 1u);
  }
}

TEST_F(LocalStoreTest, EmptyFileIsAFreshDatabaseNotABrokenOne) {
  std::ofstream(LocalStore::databasePath()).close();
  LocalStore::open("s").setInt("k", 1);
  reopen();
  EXPECT_EQ(LocalStore::open("s").getInt("k"), 1);
  EXPECT_EQ(Log::countContaining("moved it to"), 0u);
}

TEST_F(LocalStoreTest, OurTableSpeltOtherwiseIsStillOurs) {
  // The same layout as an older build or the sqlite3 shell would write it.
  const char* spellings[] = {
      "create table local_store(store text not null, key text not null, type integer not null, value, "
      "primary key(store, key)) without rowid",
      "CREATE TABLE \"local_store\" (\n  store  Text NOT NULL,\n  key TEXT NOT NULL,\n  type INTEGER NOT NULL,\n"
      "  value,\n  PRIMARY KEY (store, key)\n) WITHOUT ROWID",
      // SQLite names tables without regard to case.
      "CREATE TABLE LOCAL_STORE (store TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value, "
      "PRIMARY KEY (store, key)) WITHOUT ROWID",
      "CREATE TABLE Local_Store (store TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value, "
      "PRIMARY KEY (store, key)) WITHOUT ROWID",
  };
  for (const char* sql : spellings) {
    SCOPED_TRACE(sql);
    LocalStore::closeAll();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    {
      auto store = LocalStore::open("localsavefennow");
      store.setInt("g_CashMoney", 38000);
      store.setText("carName", "Mina");
      store.setIntArrays("rows", {{1, 2}, {3}});
      ASSERT_TRUE(store.flush());
    }
    LocalStore::closeAll();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(LocalStore::databasePath().c_str(), &db), SQLITE_OK);
    const std::string rewrite = std::string("ALTER TABLE local_store RENAME TO old_store; ") + sql +
                                "; INSERT INTO local_store SELECT * FROM old_store; DROP TABLE old_store;";
    ASSERT_EQ(sqlite3_exec(db, rewrite.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    Log::clearRecent();

    auto store = LocalStore::open("localsavefennow");
    EXPECT_EQ(store.size(), 3u);
    EXPECT_EQ(store.getInt("g_CashMoney"), 38000);
    EXPECT_EQ(store.getText("carName"), "Mina");
    EXPECT_EQ(Log::countContaining("moved it to"), 0u);
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(LocalStore::takeDamagedAside(), "");
    store.setInt("g_CashMoney", 1);
    EXPECT_TRUE(store.flush());
    reopen();
    EXPECT_EQ(LocalStore::open("localsavefennow").getInt("g_CashMoney"), 1);
  }
}

// Lowers this process's limit of open files so that exactly `free` more can be opened.
bool leaveFreeFileHandles(int free) {
  const auto countFree = [] {
    std::vector<int> fds;
    for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) fds.push_back(fd);
    for (const int fd : fds) close(fd);
    return static_cast<int>(fds.size());
  };
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  for (rlim_t n = 0; n < 4096 && n <= limit.rlim_max; ++n) {
    limit.rlim_cur = n;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    const int now = countFree();
    if (now == free) return true;
    if (now > free) return false;
  }
  return false;
}

TEST_F(LocalStoreTest, FileThatCannotBeOpenedNowIsLeftAsItIs) {
  struct Case {
    const char* name;
    std::function<void(const std::string&path)> spoil, undo;
    int freeFileHandles = -1;  // the run's limit; -1 leaves it alone
    bool needsPermissions = false;
  };
  const auto none = [](const std::string&) {};
  const Case cases[] = {
      {"no file handle left", none, none, 0},
      {"a file handle for the database but none for its log", none, none, 1},
      {"no file handle for its index", none, none, 2},
      {"a folder where its log goes", [](const std::string& p) { fs::create_directories(p + "-wal/inside"); },
       [](const std::string& p) { fs::remove_all(p + "-wal"); }},
      {"a folder where the database goes",
       [](const std::string& p) {
         fs::rename(p, p + ".away");
         fs::create_directories(p + "/inside");
       },
       [](const std::string& p) {
         EXPECT_TRUE(fs::exists(p + "/inside"));
         fs::remove_all(p);
         fs::rename(p + ".away", p);
       }},
      {"no permission to read it", [](const std::string& p) { fs::permissions(p, fs::perms::none); },
       [](const std::string& p) { fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write); }, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsPermissions && geteuid() == 0) continue;  // root reads any file
    const std::string path = LocalStore::databasePath();
    LocalStore::open("localsavefennow").setInt("g_CashMoney", 500);
    LocalStore::closeAll();
    c.spoil(path);
    inChild(
        [&] {
          Log::clearRecent();
          rlimit before{};
          getrlimit(RLIMIT_NOFILE, &before);
          if (c.freeFileHandles >= 0 && !leaveFreeFileHandles(c.freeFileHandles)) std::exit(10);
          auto store = LocalStore::open("localsavefennow");
          if (store.size() != 0) std::exit(11);
          if (Log::countContaining("saves last only until the program closes") != 1) std::exit(12);
          if (LocalStore::unwritable().empty()) std::exit(14);  // the game refuses such a folder
          // The run goes on in memory, and its saves never reach the file.
          store.setInt("g_CashMoney", 1);
          if (!store.flush() || store.getInt("g_CashMoney") != 1) std::exit(13);
          setrlimit(RLIMIT_NOFILE, &before);  // what runs at exit may need a file handle
        },
        Ending::NormalExit);
    c.undo(path);
    EXPECT_TRUE(asideFiles().empty());
    EXPECT_EQ(LocalStore::open("localsavefennow").getInt("g_CashMoney"), 500);
    EXPECT_EQ(Log::countContaining("moved it to"), 0u);
    LocalStore::closeAll();
  }
}

TEST_F(LocalStoreTest, DamagedPageLosesOnlyTheRowsItHeld) {
  const std::string path = LocalStore::databasePath();
  const auto valueOf = [](int i) { return std::string(500, static_cast<char>('a' + i % 26)) + std::to_string(i); };
  auto store = LocalStore::open("localsavefennow");
  char key[16];
  for (int i = 0; i < 41; ++i) {
    std::snprintf(key, sizeof key, "k%02d", i);
    store.setText(key, valueOf(i));
  }
  LocalStore::closeAll();  // checkpointed: every row is in the file itself

  // Damage one page of rows in the middle of the table (not the first page, which holds the
  // file's header and schema).
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  constexpr size_t kPage = 4096;
  std::vector<size_t> leaves;
  for (size_t at = kPage; at + kPage <= bytes.size(); at += kPage)
    if (bytes[at] == 0x0a) leaves.push_back(at);  // a leaf page of the table's key tree
  ASSERT_GE(leaves.size(), 3u);
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(leaves[leaves.size() / 2]), kPage, '\xa5');
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

  store = LocalStore::open("localsavefennow");
  // The readable rows are back with their values; what is missing is one run of keys.
  int first = -1, last = -1;
  for (int i = 0; i < 41; ++i) {
    std::snprintf(key, sizeof key, "k%02d", i);
    SCOPED_TRACE(key);
    if (store.has(key)) {
      EXPECT_EQ(store.getText(key), valueOf(i));
      continue;
    }
    if (first < 0) first = i;
    EXPECT_TRUE(last < 0 || last == i - 1) << "a second gap";
    last = i;
  }
  const size_t kept = store.size();
  EXPECT_GT(first, 0);
  EXPECT_LT(last, 40);
  EXPECT_GE(kept, 41u - 8u);  // a page holds at most 8 of these rows
  EXPECT_EQ(Log::countContaining("moved it to"), 1u);
  EXPECT_EQ(Log::countContaining("kept " + std::to_string(kept) + " of its rows"), 1u);
  EXPECT_EQ(Log::countContaining("lost the rows on damaged pages between store \"localsavefennow\" key \"k"), 1u);
  // The damaged file is kept aside as it was; the rows kept live in the fresh one.
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  std::ifstream in(aside[0], std::ios::binary);
  EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == bytes);
  EXPECT_EQ(rowsOnDisk("localsavefennow").size(), kept);
}

TEST_F(LocalStoreTest, ForeignLayoutIsSetAsideWithTheRowsThatFit) {
  const std::string table =
      "local_store (store TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value, "
      "PRIMARY KEY (store, key)) WITHOUT ROWID";
  const std::string intTag = std::to_string(static_cast<int>(StoreType::Int));
  const std::string row = "INSERT INTO local_store VALUES ('localsavefennow', 'g_CashMoney', " + intTag +
                          ", 5);"
                          "INSERT INTO local_store VALUES ('localsavefennow', 'g_Diamond', " +
                          intTag + ", 3);";
  const std::string notOurs = "its table \"local_store\" is not the store's";
  struct Case {
    const char* name;
    std::string plant;
    std::optional<int32_t> cash, diamonds;  // what the run finds
    std::string why;                        // what the log blames
  };
  const Case cases[] = {
      {"a table without the key, holding a key twice",
       "CREATE TABLE local_store (store TEXT, key TEXT, type INTEGER, value);" + row +
           "INSERT INTO local_store VALUES ('localsavefennow', 'g_CashMoney', " + intTag +
           ", 7);"
           "INSERT INTO local_store VALUES ('localsavefennow', 'g_Hearts', 99, 1);",  // no such type
       7, 3, notOurs},
      // The store's columns and key, but on row ids: the table itself is not ours, whatever
      // SQLite keeps beside it for the key.
      {"a rowid table with the store's columns",
       "CREATE TABLE local_store (store TEXT NOT NULL, key TEXT NOT NULL, type INTEGER NOT NULL, value, "
       "PRIMARY KEY (store, key));" +
           row,
       5, 3, notOurs},
      {"a trigger that empties the stores on the next save",
       "CREATE TABLE " + table + ";" + row +
           "CREATE TRIGGER wipe AFTER INSERT ON local_store BEGIN DELETE FROM local_store; END;",
       5, 3, "it also holds the trigger \"wipe\""},
      {"an index on it", "CREATE TABLE " + table + ";" + row + "CREATE INDEX by_type ON local_store (type);", 5, 3,
       "it also holds the index \"by_type\""},
      {"an index on it, the table named in capitals",
       "CREATE TABLE LOCAL_STORE" + table.substr(table.find(' ')) + ";" + row +
           "CREATE INDEX by_type ON local_store (type);",
       5, 3, "it also holds the index \"by_type\""},
      {"a view of that name",
       "CREATE TABLE elsewhere (store, key, type, value);"
       "CREATE VIEW local_store AS SELECT * FROM elsewhere;",
       std::nullopt, std::nullopt, "it also holds the table \"elsewhere\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LocalStore::closeAll();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    runSql(c.plant);
    const auto planted = schemaAndRows(LocalStore::databasePath());
    Log::clearRecent();

    auto store = LocalStore::open("localsavefennow");
    EXPECT_EQ(store.getInt("g_CashMoney"), c.cash);
    EXPECT_EQ(store.getInt("g_Diamond"), c.diamonds);
    EXPECT_EQ(Log::countContaining("not laid out as a store database: " + c.why), 1u);
    store.setInt("g_CashMoney", 8);
    ASSERT_TRUE(store.flush());
    reopen();
    store = LocalStore::open("localsavefennow");
    EXPECT_EQ(store.getInt("g_CashMoney"), 8);
    EXPECT_EQ(store.getInt("g_Diamond"), c.diamonds);
    EXPECT_EQ(rowsOnDisk("localsavefennow").size(), c.diamonds ? 2u : 1u);

    // The foreign file is kept aside untouched: its objects and rows as planted.
    const auto aside = asideFiles();
    EXPECT_EQ(aside.size(), 1u);
    if (!aside.empty()) {
      EXPECT_EQ(schemaAndRows(aside[0]), planted);
    }
  }
}

TEST_F(LocalStoreTest, UnusableDataFolderKeepsValuesForTheRun) {
  std::ofstream(dir_ + "/blocker").close();
  AppConfig::instance().setDataDir(dir_ + "/blocker/sub");
  auto store = LocalStore::open("locale");
  store.setText("locale", "ko-KR");
  store.flush();
  EXPECT_EQ(store.getText("locale"), "ko-KR");
  EXPECT_EQ(Log::countContaining("saves last only until the program closes"), 1u);
  EXPECT_NE(LocalStore::unwritable().find("cannot create the folder " + dir_ + "/blocker/sub"), std::string::npos);
}

// The user the tests run as when they are root, who ignores file modes.
constexpr uid_t kNobody = 65534;

TEST_F(LocalStoreTest, FileOrFolderThatMayNotBeWrittenIsLeftAsItIs) {
  // Who the check runs as when the tests are root, who ignores file modes: nobody; or nobody by
  // the effective ids only, the real ones still root's (as a program started through a
  // set-user-id launcher is). Asking whether a file may be written answers for the real user,
  // so only the open itself finds that the game's user may not write the file.
  enum class As { Nobody, NobodyEffectively };
  struct Case {
    const char* name;
    fs::perms file, folder;
    As as;
    const char* said;
  };
  const auto rw = fs::perms::owner_read | fs::perms::owner_write;
  const auto rwx = fs::perms::owner_all;
  const auto readOnlyToAll = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const Case cases[] = {
      {"a read-only file", fs::perms::owner_read, rwx, As::Nobody, "cannot write "},
      {"a read-only folder", rw, fs::perms::owner_read | fs::perms::owner_exec, As::Nobody,
       "cannot write in the folder "},
      {"a file the real user may write and the effective one may not", readOnlyToAll, rwx, As::NobodyEffectively,
       "(the file cannot be written)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool root = geteuid() == 0;
    if (c.as == As::NobodyEffectively && !root) continue;  // ids of its own take root
    const std::string path = LocalStore::databasePath();
    LocalStore::open("localsavefennow").setInt("g_CashMoney", 500);
    LocalStore::closeAll();
    std::ifstream in(path, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), {});
    inChild(
        [&] {
          if (root) {
            // The folder is nobody's: only the file's mode stands in the way.
            if (chown(dir_.c_str(), kNobody, kNobody) != 0 ||
                (c.as == As::Nobody && chown(path.c_str(), kNobody, kNobody) != 0))
              std::exit(10);
          }
          fs::permissions(path, c.file);
          fs::permissions(dir_, c.folder);
          if (root && c.as == As::Nobody && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) std::exit(10);
          // Root is kept as the saved id, so the ids can be made root's again at the end: a
          // sanitizer's leak check cannot stop a process whose ids differ.
          const bool split = root && c.as == As::NobodyEffectively;
          if (split && (setresgid(0, kNobody, 0) != 0 || setresuid(0, kNobody, 0) != 0)) std::exit(10);
          Log::clearRecent();
          auto store = LocalStore::open("localsavefennow");
          if (store.size() != 0) std::exit(11);
          if (LocalStore::unwritable().find(c.said) == std::string::npos) std::exit(12);
          store.setInt("g_CashMoney", 1);
          if (!store.flush()) std::exit(13);
          LocalStore::closeAll();
          if (split && (setresuid(0, 0, 0) != 0 || setresgid(0, 0, 0) != 0)) std::exit(14);
        },
        Ending::NormalExit);
    fs::permissions(dir_, rwx);
    fs::permissions(path, rw);
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before) << "the file as it was";
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "nothing beside it";
    EXPECT_EQ(LocalStore::open("localsavefennow").getInt("g_CashMoney"), 500);
    LocalStore::closeAll();
  }
}

// A save the disk refuses during play (here: another connection holds the write lock) is told to
// the listener, stays pending and reaches the disk with the next flush that is let through.
TEST_F(LocalStoreTest, RefusedSaveIsToldAndTriedAgain) {
  LocalStore::open("localsavefennow").setInt("g_CashMoney", 50000);
  reopen();
  int told = 0;
  LocalStore::onSaveRefused([&told] { ++told; });
  auto store = LocalStore::open("localsavefennow");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(LocalStore::databasePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  store.setInt("g_CashMoney", 44000);
  store.setIntArray("pets", {404});
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(told, 1);
  EXPECT_EQ(store.getInt("g_CashMoney"), 44000) << "the purchase stands for the run";
  EXPECT_FALSE(LocalStore::flushAll());
  EXPECT_EQ(told, 2);

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(told, 2);
  reopen();
  EXPECT_EQ(LocalStore::open("localsavefennow").getInt("g_CashMoney"), 44000);
  EXPECT_EQ(LocalStore::open("localsavefennow").getIntArray("pets"), IntArray{404});

  // With no other save to follow, the frames that pass try the refused changes again on their
  // own: refused while the lock is held, saved within one retry of its release.
  ASSERT_EQ(sqlite3_open(LocalStore::databasePath().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Log::clearRecent();
  store = LocalStore::open("localsavefennow");
  store.setInt("g_CashMoney", 43000);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(told, 3);
  for (int retry = 0; retry < 3; ++retry) FrameHooks::runAll(LocalStore::kRetryMs);
  EXPECT_EQ(intOnDisk("localsavefennow", "g_CashMoney"), 44000) << "still refused";
  EXPECT_EQ(told, 6) << "each retry refused";
  EXPECT_EQ(Log::countContaining("saving store \"localsavefennow\" failed: database is locked"), 1u)
      << "a failure is logged once, not at every retry";
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  FrameHooks::runAll(LocalStore::kRetryMs / 2);
  EXPECT_EQ(intOnDisk("localsavefennow", "g_CashMoney"), 44000) << "the next retry is not due yet";
  FrameHooks::runAll(LocalStore::kRetryMs / 2);
  EXPECT_EQ(intOnDisk("localsavefennow", "g_CashMoney"), 43000) << "saved by the retry alone";
  EXPECT_EQ(Log::countContaining("the refused changes of store \"localsavefennow\" are saved now"), 1u);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int retry = 0; retry < 3; ++retry) FrameHooks::runAll(LocalStore::kRetryMs);
  EXPECT_EQ(told, 6) << "nothing pending, nothing tried";
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);

  // What the close cannot save is only logged: there is no one left to tell.
  ASSERT_EQ(sqlite3_open(LocalStore::databasePath().c_str(), &other), SQLITE_OK);
  LocalStore::open("localsavefennow").setInt("g_CashMoney", 1);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  reopen();
  EXPECT_EQ(told, 6);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  LocalStore::onSaveRefused({});
}

// A store found damaged by a save is set aside and what the game holds is written into a fresh
// file; when that write is refused too (another program took the fresh file's lock), the player
// is told and the changes are saved by the retry once the lock goes.
TEST_F(LocalStoreTest, AStoreDamagedWhileSavingIsRewrittenOrToldAndTriedAgain) {
  struct Case {
    const char* name;
    bool freshFileLocked;
  };
  const Case cases[] = {{"rewritten at once", false}, {"the fresh file's lock held by another program", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LocalStore::closeAll();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    Log::clearRecent();
    const std::string path = LocalStore::databasePath();
    {
      auto store = LocalStore::open("localsavefennow");
      char key[16];
      for (int i = 0; i < 40; ++i) {
        std::snprintf(key, sizeof key, "k%02d", i);
        store.setText(key, std::string(500, 'x'));
      }
    }
    LocalStore::closeAll();  // checkpointed: every row is in the file itself
    int told = 0;
    LocalStore::onSaveRefused([&told] { ++told; });
    auto store = LocalStore::open("localsavefennow");
    ASSERT_EQ(store.size(), 40u);

    // The table's pages are overwritten under the running game; another program's change of the
    // header makes the game read its pages afresh at its next save.
    {
      std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(4096);
      f << std::string(static_cast<size_t>(fs::file_size(path)) - 4096, '\xff');
    }
    runSql("PRAGMA user_version = 7");
    sqlite3* other = nullptr;
    const int watcher = Log::addWatcher([&](const std::string& line) {
      if (c.freshFileLocked && !other && line.find("started a fresh one") != std::string::npos) {
        sqlite3_open(path.c_str(), &other);
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
      }
    });
    store.setInt("g_CashMoney", 42000);
    EXPECT_EQ(store.flush(), !c.freshFileLocked);
    Log::removeWatcher(watcher);
    EXPECT_EQ(Log::countContaining("was unusable (damaged while saving); moved it to"), 1u);
    EXPECT_EQ(asideFiles().size(), 1u);
    EXPECT_EQ(told, c.freshFileLocked ? 1 : 0) << "told when the progress could not be rewritten";
    EXPECT_EQ(store.getInt("g_CashMoney"), 42000);
    if (other) {
      EXPECT_FALSE(intOnDisk("localsavefennow", "g_CashMoney"));
      sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(other);
      FrameHooks::runAll(LocalStore::kRetryMs);
      EXPECT_EQ(told, 1);
    }
    EXPECT_EQ(intOnDisk("localsavefennow", "g_CashMoney"), 42000);
    reopen();
    store = LocalStore::open("localsavefennow");
    EXPECT_EQ(store.size(), 41u) << "every row the game held, in the fresh file";
    EXPECT_EQ(store.getText("k39"), std::string(500, 'x'));
    LocalStore::onSaveRefused({});
  }
}

TEST_F(LocalStoreTest, NamesWithQuotesAndSqlAreStoredAsText) {
  const std::string names[] = {
      "x'); DROP TABLE local_store; --", "a' OR '1'='1", "\"quoted\"", "semi;colon", "%_wild*",
  };
  LocalStore::open("victim").setInt("kept", 1);
  for (const auto& name : names) {
    auto store = LocalStore::open(name);
    store.setText(name, name);
    ASSERT_TRUE(store.flush());
  }
  reopen();
  EXPECT_EQ(LocalStore::open("victim").getInt("kept"), 1);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const auto store = LocalStore::open(name);
    EXPECT_EQ(store.keys(), std::vector<std::string>{name});
    EXPECT_EQ(store.getText(name), name);
    EXPECT_EQ(rowsOnDisk(name), std::vector<std::string>{name});
  }
  EXPECT_EQ(LocalStore::open("a' OR '1'='1").size(), 1u);
  LocalStore::open("a' OR '1'='1").clear();
  EXPECT_EQ(LocalStore::open("victim").size(), 1u);
}

TEST_F(LocalStoreTest, DatesRoundTripInLocalTime) {
  struct Case {
    const char* tz;
    int year, month, day, hour, minute, second, ms;
  };
  const Case cases[] = {
      {"KST-9", 2024, 1, 31, 23, 59, 59, 999},                 // last moment of a day
      {"KST-9", 2024, 2, 1, 0, 0, 0, 0},                       // first moment of the next
      {"EST5EDT,M3.2.0,M11.1.0", 2024, 3, 10, 3, 30, 0, 250},  // just after the spring change
      {"EST5EDT,M3.2.0,M11.1.0", 2024, 11, 2, 23, 15, 7, 1},   // the night before the autumn change
      {"UTC0", 1969, 12, 31, 23, 59, 59, 500},
  };
  const char* oldTz = std::getenv("TZ");
  const std::string savedTz = oldTz ? oldTz : "";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.month) + "/" + std::to_string(c.day));
    setenv("TZ", c.tz, 1);
    tzset();
    const std::tm local = testsupport::localTm(c.year, c.month, c.day, c.hour, c.minute, c.second);
    LocalStore::open("curDate").setDate("g_curDate", storeDateFromLocal(local, c.ms));
    reopen();
    const auto back = LocalStore::open("curDate").getDate("g_curDate");
    ASSERT_TRUE(back.has_value());
    const std::tm t = localTimeOf(*back);
    EXPECT_EQ(t.tm_year + 1900, c.year);
    EXPECT_EQ(t.tm_mon + 1, c.month);
    EXPECT_EQ(t.tm_mday, c.day);
    EXPECT_EQ(t.tm_hour, c.hour);
    EXPECT_EQ(t.tm_min, c.minute);
    EXPECT_EQ(t.tm_sec, c.second);
    const int64_t ms = back->time_since_epoch().count();
    EXPECT_EQ(((ms % 1000) + 1000) % 1000, c.ms);
  }
  if (oldTz)
    setenv("TZ", savedTz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace engine
