// The real executable, headless: a stored value that cannot be read is kept in a copy of the store
// before any save writes over it, the player is told over the title in their language, and the
// path goes to standard error and the log.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ScriptedRun.h"
#include "support/StoreRows.h"

namespace {

using e2etest::ScriptedRun;
namespace fs = std::filesystem;

class UnreadableValueRun : public ScriptedRun {
 protected:
  UnreadableValueRun() : ScriptedRun("fw_e2e_unreadable") {}

  std::optional<std::string> noticeWords() const { return ScriptedRun::noticeWords("progressUnreadableNotice"); }

  // Flips one bit of the byte at `at` of a stored text value, on the disk.
  static void flipByte(const fs::path& db, const std::string& store, const std::string& key, size_t at) {
    const auto row = testsupport::rawRow(db.string(), store, key);
    ASSERT_TRUE(row && at < row->bytes.size());
    std::string bytes = row->bytes;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "UPDATE local_store SET value = ?1 WHERE store = ?2 AND key = ?3", -1, &s, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(s, 1, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, store.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 3, key.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(h);
  }
};

constexpr int kTitleFrame = 300;

TEST_F(UnreadableValueRun, AFlippedByteInsideTheCarsIsKeptAsideAndToldOverTheTitle) {
  seed([] {
    storeMember();
    storeTutorialCleared();
    // Car 101 at level 30 beside the starter car.
    auto profile = engine::LocalStore::open("localsavefennow");
    profile.setIntArrays("arrCar", {{0, 100, 0, 1, 40, 0}, {1, 101, 5, 30, 900, 2}});
    profile.setInt("g_curCarID", 101);
    profile.setInt("curCarItemID", 101);
    profile.setInt("curCarIndex", 1);
    ASSERT_TRUE(profile.flush());
  });
  // The second record's '[' becomes 'Z': the cars' JSON no longer parses.
  const fs::path seedDb = dir / "seed" / "stores.db";
  const auto before = testsupport::rawRow(seedDb.string(), "localsavefennow", "arrCar");
  ASSERT_TRUE(before);
  flipByte(seedDb, "localsavefennow", "arrCar", before->bytes.find("],[") + 2);
  const auto damaged = testsupport::rawRow(seedDb.string(), "localsavefennow", "arrCar");
  ASSERT_NE(damaged->bytes.find("Z1,101,5,30"), std::string::npos) << damaged->bytes;

  const struct {
    const char* locale;
    const char* words;
  } cases[] = {
      {"en-US", "Your saved progress could not be read. The damaged file is kept in the game's data folder."},
      {"ko-KR", "저장된 진행 상황을 읽을 수 없습니다. 손상된 파일은 게임의 데이터 폴더에 그대로 보관됩니다."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    extraFlags = std::string(" --locale ") + c.locale;
    ASSERT_EQ(run({shot(kTitleFrame, std::string("unreadable-value-") + c.locale)}, kTitleFrame), 0) << log;
    EXPECT_EQ(noticeWords(), c.words);
    EXPECT_TRUE(shows("Button", "startbtn")) << "the member's title, its start clear of the notice";
    const auto copies = testsupport::keptCopies(lastData);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(testsupport::rawRow(copies[0], "localsavefennow", "arrCar"), damaged) << "the original bytes";
    const std::string told = "kept a copy of the store as it was in " + copies[0];
    EXPECT_NE(log.find(told), std::string::npos) << log;
    EXPECT_NE(testsupport::readFile(dir / "err.txt").find(told), std::string::npos);
  }

  // Into the garage, onto the map and a run's launch, whose key spend saves the whole profile with
  // the starter car alone: the kept copy still holds car 101 at level 30.
  extraFlags = " --locale en-US";
  const std::string toGarage = std::to_string(kTitleFrame + 10) + " tap 160 400";
  ASSERT_EQ(run({toGarage}, kTitleFrame + 30), 0) << log;
  const std::string next = tapOn(kTitleFrame + 40, "MovieButton", "nextBt");
  ASSERT_EQ(run({toGarage, next}, kTitleFrame + 60), 0) << log;
  const std::string start = tapOn(kTitleFrame + 70, "MovieButton", "startBt");
  ASSERT_EQ(run({toGarage, next, start}, kTitleFrame + 200), 0) << log;
  EXPECT_FALSE(noticeWords()) << "the title the player left took the notice along";
  const auto copies = testsupport::keptCopies(lastData);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(testsupport::rawRow(copies[0], "localsavefennow", "arrCar"), damaged);
  const auto saved = testsupport::rawRow((lastData / "stores.db").string(), "localsavefennow", "arrCar");
  ASSERT_TRUE(saved) << "the launch saved the cars it holds";
  EXPECT_EQ(saved->bytes.rfind("[[0,100,0,1,", 0), 0u) << saved->bytes;
  EXPECT_EQ(saved->bytes.find("101"), std::string::npos) << saved->bytes;
}

TEST_F(UnreadableValueRun, AValueOfATypeNoLoadTakesIsKeptAsideAtTheStartAndToldOverTheTitle) {
  seed([] {
    storeMember();
    storeTutorialCleared();
    auto keys = engine::LocalStore::open("localsaveKey");
    keys.setText("g_extraKeyCnt", "seven");
    ASSERT_TRUE(keys.flush());
  });
  const auto planted = testsupport::rawRow((dir / "seed" / "stores.db").string(), "localsaveKey", "g_extraKeyCnt");
  ASSERT_TRUE(planted);
  ASSERT_EQ(run({}, kTitleFrame), 0) << log;
  EXPECT_EQ(noticeWords(),
            "Your saved progress could not be read. The damaged file is kept in the game's data folder.");
  const auto copies = testsupport::keptCopies(lastData);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(testsupport::rawRow(copies[0], "localsaveKey", "g_extraKeyCnt"), planted);
  EXPECT_NE(log.find("(holds text instead of int); kept a copy of the store as it was in " + copies[0]),
            std::string::npos)
      << log;
}

}  // namespace
