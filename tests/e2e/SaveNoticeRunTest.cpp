// The real executable, headless: the player is told on screen what became of their saves. A
// damaged store, set aside at the start, is told over the title in the player's language; a save
// the disk refuses during play is told once, for a few seconds, and saved when the disk lets it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "ScriptedRun.h"

namespace {

using e2etest::Node;
using e2etest::ScriptedRun;
namespace fs = std::filesystem;

class SaveNoticeRun : public ScriptedRun {
 protected:
  SaveNoticeRun() : ScriptedRun("fw_e2e_savenotice") {}

  size_t count(const std::string& name) const {
    size_t found = 0;
    for (const Node& n : tree) found += n.name == name ? 1 : 0;
    return found;
  }

  // Starts the game on `data` with the script's lines, playing until it is stopped, each frame at
  // least `frameMs` real milliseconds long; its log goes to log.txt.
  pid_t launch(const fs::path& data, const std::vector<std::string>& lines, const char* locale, int frameMs) {
    const fs::path script = dir / "s.txt";
    {
      std::ofstream out(script);
      for (const auto& line : lines) out << line << "\n";
    }
    const std::string game = testsupport::gameExecutable();
    const std::string logFile = (dir / "log.txt").string();
    const std::string pace = std::to_string(frameMs);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::freopen("/dev/null", "w", stderr);
      ::execl(game.c_str(), game.c_str(), "--headless", "--seed", "3", "--date", "2026-05-04T18:00", "--locale", locale,
              "--data-dir", data.c_str(), "--script", script.c_str(), "--frames", "100000000", "--frame-ms",
              pace.c_str(), "--log", logFile.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return pid;
  }
  // Waits until the running game has written `file` (false when it ended first or took a minute).
  static bool waitFor(pid_t game, const fs::path& file) {
    for (int poll = 0; poll < 6000 && !fs::exists(file); ++poll) {
      if (::waitpid(game, nullptr, WNOHANG) == game) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // written whole
    return fs::exists(file);
  }
  // The wallet as the store file holds it while the game runs, read as another program would.
  static std::optional<int> coinsOnDisk(const fs::path& data) {
    std::optional<int> coins;
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_open_v2((data / "stores.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM local_store WHERE store = 'localsavefennow' AND key = 'g_CashMoney'",
                           -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
      coins = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    return coins;
  }
};

constexpr int kTitleFrame = 300;

TEST_F(SaveNoticeRun, ADamagedStoreIsToldOverTheTitleInThePlayersLanguage) {
  seed([] {
    storeTutorialCleared();
    storeMember();
  });
  // Cut short, as a full disk or a pulled plug leaves it.
  const fs::path file = dir / "seed" / "stores.db";
  fs::resize_file(file, fs::file_size(file) / 2);

  struct Case {
    const char* locale;
    const char* words;
  };
  const Case cases[] = {
      {"en-US", "Your saved progress could not be read. The damaged file is kept in the game's data folder."},
      {"ko-KR", "저장된 진행 상황을 읽을 수 없습니다. 손상된 파일은 게임의 데이터 폴더에 그대로 보관됩니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    extraFlags = std::string(" --locale ") + c.locale;
    ASSERT_EQ(run({shot(kTitleFrame, std::string("unreadable-") + c.locale)}, kTitleFrame), 0) << log;
    EXPECT_EQ(noticeWords("progressUnreadableNotice"), c.words);
    EXPECT_TRUE(shows("Button", "guestLogin")) << "the first-start title, its buttons clear of the notice";
    // Where the damaged file went is on standard error and in the log.
    const std::string aside = (lastData / "stores.db.broken-").string();
    EXPECT_NE(log.find("moved it to " + aside), std::string::npos) << log;
    EXPECT_NE(testsupport::readFile(dir / "err.txt").find("moved it to " + aside), std::string::npos);
  }

  // The title the guest leaves takes its notice along.
  extraFlags = " --locale en-US";
  ASSERT_EQ(run({tapOn(kTitleFrame + 10, "Button", "guestLogin")}, kTitleFrame + 300), 0) << log;
  EXPECT_FALSE(noticeWords("progressUnreadableNotice"));

  // A healthy store is not told about.
  seed([] { storeTutorialCleared(); });
  ASSERT_EQ(run({}, kTitleFrame), 0) << log;
  EXPECT_EQ(count("progressUnreadableNotice"), 0u);
}

TEST_F(SaveNoticeRun, ASaveTheDiskRefusesIsToldOnceAndTriedAgain) {
  seed([] { storeTutorialCleared(); });
  const fs::path data = dir / "data";
  fs::copy(dir / "seed", data, fs::copy_options::recursive);
  // Another program holds the store's write lock: every save of the game fails until it lets go.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data / "stores.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  const fs::path early = dir / "early.txt", late = dir / "late.txt";
  // The first saves fail before the game has read the player's language: the notice waits for it.
  const pid_t pid =
      launch(data, {"200 tree " + early.string(), shot(200, "cannot-save"), "700 tree " + late.string()}, "ko-KR", 2);
  ASSERT_GE(pid, 0);
  const std::string logFile = (dir / "log.txt").string();
  const bool sawEarly = waitFor(pid, early);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  const bool sawLate = sawEarly && waitFor(pid, late);
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(sawEarly && sawLate) << testsupport::readFile(logFile);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  tree = e2etest::parseTree(testsupport::readFile(early));
  EXPECT_EQ(count("cannotSaveNotice"), 1u) << "told once, however many saves failed";
  EXPECT_EQ(noticeWords("cannotSaveNotice"),
            "지금은 진행 상황을 저장할 수 없습니다. 저장될 때까지 계속 다시 시도합니다.");
  const std::string log = testsupport::readFile(logFile);
  EXPECT_NE(log.find("failed: database is locked"), std::string::npos) << log;
  tree = e2etest::parseTree(testsupport::readFile(late));
  EXPECT_EQ(count("cannotSaveNotice"), 0u) << "gone after a few seconds";

  // What the refused saves held reached the disk once it let them through.
  lastData = data;
  engine::LocalStore::closeAll();
  engine::AppConfig::instance().setDataDir(data.string());
  EXPECT_TRUE(engine::LocalStore::open("appTrack").has("exist"));
  engine::LocalStore::closeAll();
}

// Another program holds the store's write lock across a run's booking: the booked run's save is
// refused, and once the lock goes it reaches the disk on its own within seconds, with nothing else
// saved meanwhile; a kill a few seconds later loses nothing.
TEST_F(SaveNoticeRun, ARunBookedWhileTheDiskIsBusyIsSavedSoonAfterItLets) {
  seed([] {
    storeMember();
    storeTutorialCleared();
  });
  const fs::path data = dir / "data";
  fs::copy(dir / "seed", data, fs::copy_options::recursive);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((data / "stores.db").c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  // Stage 0 on auto, cleared: the run is booked at frame 130; nothing is played after it. Frames
  // of 10 ms play the game's seconds faster than the clock's.
  const fs::path booked = dir / "booked.txt";
  const pid_t pid = launch(data,
                           {"40 harness startrun 0", "41 harness auto", shot(120, "cannot-save-over-the-run"),
                            "130 harness clear", "300 tree " + booked.string()},
                           "en-US", 10);
  ASSERT_GE(pid, 0);
  const bool sawBooked = waitFor(pid, booked);
  const std::string bookedLog = testsupport::readFile(dir / "log.txt");
  const std::optional<int> before = coinsOnDisk(data);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  const auto released = std::chrono::steady_clock::now();

  std::smatch m;
  const std::regex line(
      "run booked, its save refused by the disk \\(kept, tried again within seconds\\): coins ([0-9]+)");
  const int coins = sawBooked && std::regex_search(bookedLog, m, line) ? std::stoi(m[1]) : -1;
  // Watched as another program would, until the booked wallet is in the file. The game tries again
  // every 2 s of its own play, so how long that takes is the machine's speed: the time is printed
  // as a figure, and the minute only ends a watch of a game that never saves.
  double tookMs = -1;
  while (coins > 0 && std::chrono::steady_clock::now() - released < std::chrono::seconds(60)) {
    if (coinsOnDisk(data) == coins) {
      tookMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - released).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ::kill(pid, SIGKILL);
  ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
  ASSERT_TRUE(sawBooked) << bookedLog;
  ASSERT_GT(coins, 1234) << "the clear's haul, its save refused\n" << bookedLog;
  EXPECT_EQ(bookedLog.find("run booked and saved"), std::string::npos) << bookedLog;
  EXPECT_EQ(before, 1234) << "nothing of the run on the disk while it was busy";
  EXPECT_GE(tookMs, 0) << "the booked run never reached the disk";
  std::cout << "[ figure ] the booked run was on the disk " << tookMs << " ms after the lock went\n";
  const std::string log = testsupport::readFile(dir / "log.txt");
  EXPECT_NE(log.find("the refused changes of store \"localsavefennow\" are saved now"), std::string::npos) << log;

  // Killed: what the file holds is all that is left.
  lastData = data;
  engine::LocalStore::closeAll();
  engine::AppConfig::instance().setDataDir(data.string());
  EXPECT_EQ(engine::LocalStore::open("localsavefennow").getInt("g_CashMoney"), coins);
  engine::LocalStore::closeAll();
}

}  // namespace
