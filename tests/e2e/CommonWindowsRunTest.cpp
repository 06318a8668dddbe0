// The real executable, headless, in the garage: the settings window's sound switch kept across a
// restart, and the mailbox filled by the fake game server with its gifts collected.
#include <gtest/gtest.h>

#include <string>

#include "ScriptedRun.h"
#include "ServerPump.h"
#include "peer/FakeGameServer.h"

namespace {

using e2etest::ScriptedRun;
namespace fs = std::filesystem;

class CommonWindowsRun : public ScriptedRun {
 protected:
  CommonWindowsRun() : ScriptedRun("fw_e2e_common_windows") {}
  // Each test begins with a stored member whose tutorial is cleared.
  void SetUp() override {
    ScriptedRun::SetUp();
    seed([] {
      storeMember();
      storeTutorialCleared();
    });
  }
  // The next runs start from the stores the last run left.
  void keepStores() {
    // The old seed must go first: a recursive copy without an overwrite option fails on files that
    // already exist, and stale ones would mix with the new.
    fs::remove_all(dir / "seed");
    fs::copy(lastData, dir / "seed", fs::copy_options::recursive);
  }
  // Reads a value from the last run's folder. Stores are closed before the folder changes, so none
  // opened for another folder is reused, and again afterwards. A missing key reads as false, so a
  // true result proves that the switch was written.
  bool storedBool(const std::string& store, const std::string& key) const {
    engine::LocalStore::closeAll();
    engine::AppConfig::instance().setDataDir(lastData.string());
    const bool value = engine::LocalStore::open(store).getBool(key).value_or(false);
    engine::LocalStore::closeAll();
    return value;
  }
  int storedInt(const std::string& store, const std::string& key) const {
    engine::LocalStore::closeAll();
    engine::AppConfig::instance().setDataDir(lastData.string());
    const int value = engine::LocalStore::open(store).getInt(key).value_or(-1);
    engine::LocalStore::closeAll();
    return value;
  }
};

constexpr int kTitleFrame = 300;
const std::string kToGarage = std::to_string(kTitleFrame + 10) + " tap 160 400";

// Each step replays the script from the start with one more tap, because tapOn needs the previous
// run's picture to find its button. The settings tap at frame 340 is therefore looked up in a run
// that ended at 330.
TEST_F(CommonWindowsRun, SoundSwitchedOffInTheSettingsStaysOffAfterARestart) {
  ASSERT_EQ(run({kToGarage}, kTitleFrame + 30), 0) << log;
  const std::string openSettings = tapOn(kTitleFrame + 40, "Button", "setting");
  ASSERT_EQ(run({kToGarage, openSettings, shot(kTitleFrame + 60, "settings")}, kTitleFrame + 60), 0) << log;
  ASSERT_TRUE(shows("MovieButton", "settingSound")) << log;
  EXPECT_TRUE(showsTexture("3소리버튼")) << "sound on";
  EXPECT_TRUE(shows("Button", "settingMemberNumber"));
  const std::string sound = tapOn(kTitleFrame + 70, "MovieButton", "settingSound");
  ASSERT_EQ(run({kToGarage, openSettings, sound, shot(kTitleFrame + 80, "muted")}, kTitleFrame + 80), 0) << log;
  EXPECT_TRUE(storedBool("soundMute", "mute"));
  const auto muted = find("MovieButton", "settingSound");
  ASSERT_TRUE(muted);
  const std::string mutedFrame = muted->texture;

  // Without this the next run would begin from the original seed, with the sound still on. Its
  // script leaves out the sound tap, which would switch it back.
  keepStores();
  ASSERT_EQ(run({kToGarage, openSettings, shot(kTitleFrame + 60, "after-restart")}, kTitleFrame + 60), 0) << log;
  const auto again = find("MovieButton", "settingSound");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->texture, mutedFrame) << "the switch opens on its muted frame";
  EXPECT_TRUE(storedBool("soundMute", "mute"));
  const std::string close = tapOn(kTitleFrame + 70, "Button", "settingClose");
  ASSERT_EQ(run({kToGarage, openSettings, close}, kTitleFrame + 80), 0) << log;
  EXPECT_FALSE(find("MovieButton", "settingSound")) << "closed and gone";
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

TEST_F(CommonWindowsRun, MailboxShowsTheServersGiftsAndAcceptAllCollectsThem) {
  peer::FakeGameServer server;
  server.holdMail({41, 20, 7, "GiftBox"});
  server.holdMail({42, 50, 2, "KeyMaster"});
  server.holdMail({43, 20, 3, "Friend"});
  ASSERT_TRUE(server.start());
  // Frames of at least 2 ms: the server, answering in real time, keeps up with the game's clock.
  extraFlags = " --server 127.0.0.1:" + std::to_string(server.port()) + " --frame-ms 2";
  // Declared after the server it works on, so it is destroyed first.
  e2etest::ServerPump pump(server);

  ASSERT_EQ(run({kToGarage}, kTitleFrame + 30), 0) << log;
  std::vector<std::string> openMail = {kToGarage, tapOn(kTitleFrame + 40, "Button", "mailbox")};
  // Leaves 200 frames between the tap at 340 and the picture at 540 for the mail list to arrive.
  constexpr int kShown = kTitleFrame + 240;
  openMail.push_back(shot(kShown, "mailbox"));
  ASSERT_EQ(run(openMail, kShown), 0) << log;
  openMail.pop_back();
  for (const char* row : {"41", "42", "43"}) EXPECT_TRUE(shows("Button", row)) << row << "\n" << log;
  // Read before the next run, which leaves its own stores to compare with.
  const int diamondsBefore = storedInt("localsavefennow", "g_Diamond");

  std::vector<std::string> collect = openMail;
  collect.push_back(tapOn(kShown + 10, "Button", "mailGetAll"));
  collect.push_back(shot(kShown + 240, "collected"));
  ASSERT_EQ(run(collect, kShown + 240), 0) << log;
  for (const char* row : {"41", "42", "43"}) EXPECT_FALSE(find("Button", row)) << row;
  // The screen alone could hide rows that were never claimed, so the server's own list is checked
  // too.
  EXPECT_TRUE(server.mails().empty()) << "every gift was handed over";
  // The two gifts of item 20 bring 7 + 3 = 10; the 2 of item 50 do not count here.
  EXPECT_EQ(storedInt("localsavefennow", "g_Diamond"), diamondsBefore + 10) << log;
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

}  // namespace
