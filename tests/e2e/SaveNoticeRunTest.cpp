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
#include <string>
#include <thread>

#include "ScriptedRun.h"

namespace {

using e2etest::Node;
using e2etest::ScriptedRun;
namespace fs = std::filesystem;

class SaveNoticeRun : public ScriptedRun {
 protected:
  SaveNoticeRun() : ScriptedRun("fw_e2e_savenotice") {}

  // The words of the shown notice of that name, or nullopt when none shows.
  std::optional<std::string> noticeWords(const std::string& name) const {
    bool inside = false;
    for (const Node& n : tree) {
      if (n.cls == "SaveNotice") inside = n.name == name && n.visible;
      if (inside && n.cls == "TextField" && n.name == "words") return n.text;
    }
    return std::nullopt;
  }
  size_t count(const std::string& name) const {
    size_t found = 0;
    for (const Node& n : tree) found += n.name == name ? 1 : 0;
    return found;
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

  const fs::path early = dir / "early.txt", late = dir / "late.txt", script = dir / "s.txt";
  {
    std::ofstream out(script);
    out << "200 tree " << early.string() << "\n" << shot(200, "cannot-save") << "\n";
    out << "700 tree " << late.string() << "\n";
  }
  const std::string game = testsupport::gameExecutable();
  const std::string logFile = (dir / "log.txt").string();
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::freopen("/dev/null", "w", stderr);
    // The first saves fail before the game has read the player's language: the notice waits for it.
    ::execl(game.c_str(), game.c_str(), "--headless", "--seed", "3", "--date", "2026-05-04T18:00", "--locale", "ko-KR",
            "--data-dir", data.c_str(), "--script", script.c_str(), "--frames", "100000000", "--frame-ms", "2", "--log",
            logFile.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  const auto waitFor = [&](const fs::path& file) {
    for (int poll = 0; poll < 6000 && !fs::exists(file); ++poll) {
      if (::waitpid(pid, nullptr, WNOHANG) == pid) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // written whole
    return fs::exists(file);
  };
  const bool sawEarly = waitFor(early);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  const bool sawLate = sawEarly && waitFor(late);
  ::kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(sawEarly && sawLate) << testsupport::readFile(logFile);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  tree = e2etest::parseTree(testsupport::readFile(early));
  EXPECT_EQ(count("cannotSaveNotice"), 1u) << "told once, however many saves failed";
  EXPECT_EQ(noticeWords("cannotSaveNotice"), "진행 상황을 저장할 수 없습니다. 다음 저장 때 다시 시도합니다.");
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

}  // namespace
