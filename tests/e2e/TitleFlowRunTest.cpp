// The real executable, headless, played by script from the title: a first guest goes straight into
// the tutorial's run-start scene; a player whose tutorial is cleared reaches the garage with the
// bottom bar, the stage map and the run launch, and the message windows open over them. No game
// server listens, so every run is offline. Buttons are found by name in the display dump.
#include <gtest/gtest.h>

#include <string>

#include "ScriptedRun.h"

namespace {

using e2etest::ScriptedRun;

class TitleFlowRun : public ScriptedRun {
 protected:
  TitleFlowRun() : ScriptedRun("fw_e2e_title") {}
};

// The title is decided by frame 300 in every run below.
constexpr int kTitleFrame = 300;

TEST_F(TitleFlowRun, FirstGuestGoesFromTheTitleIntoTheTutorialRunStart) {
  ASSERT_EQ(run({shot(kTitleFrame, "title")}, kTitleFrame + 1), 0) << log;
  ASSERT_TRUE(shows("Button", "guestLogin"));
  EXPECT_TRUE(showsTexture("title credit"));
  EXPECT_TRUE(find("MovieClip", "") && showsTexture("title_cat"));

  const std::string guest = tapOn(kTitleFrame + 10, "Button", "guestLogin");
  // The cat runs for about a second, two seconds pass, then the bomb clip plays and the run starts.
  ASSERT_EQ(run({guest, shot(kTitleFrame + 40, "cat")}, kTitleFrame + 41), 0) << log;
  EXPECT_FALSE(shows("Button", "startbtn")) << "the tutorial road hides touch-to-play";
  for (const char* b : {"guestLogin", "facebookLogin", "googleLogin"}) EXPECT_FALSE(shows("Button", b)) << b;
  EXPECT_FALSE(shows("CashWindowScreen", "")) << "the tutorial run does not pass the garage";
  const std::string id = storedText("saveQID", "QID");
  EXPECT_EQ(id.rfind("t", 0), 0u) << id;
  EXPECT_GT(id.size(), 2u);

  ASSERT_EQ(run({guest, shot(kTitleFrame + 200, "bomb")}, kTitleFrame + 400), 0) << log;
  EXPECT_NE(log.find("run live on stage 0"), std::string::npos) << log;
  // The same --seed and date again: the new guest gets an account id of its own.
  const std::string second = storedText("saveQID", "QID");
  EXPECT_EQ(second.rfind("t", 0), 0u) << second;
  EXPECT_NE(second, id) << "no seed of the game's chance chooses an account id";
  // Offline: the login request goes to a server that is not there (or to no request builder yet);
  // the game goes on from the local profile.
  EXPECT_TRUE(log.find("connect error!") != std::string::npos ||
              log.find("no request builder yet, connectSendLogin") != std::string::npos)
      << log;
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

TEST_F(TitleFlowRun, ClearedTutorialGoesToTheGarageTheMapAndTheRunLaunch) {
  seed([] {
    storeMember();
    storeTutorialCleared();
  });
  const std::string tap = std::to_string(kTitleFrame + 10) + " tap 160 400";
  ASSERT_EQ(run({tap, shot(kTitleFrame + 30, "garage")}, kTitleFrame + 30), 0) << log;
  ASSERT_TRUE(shows("CashWindowScreen", "")) << "the garage opens with the bar";
  EXPECT_TRUE(shows("MovieButton", "nextBt"));
  EXPECT_FALSE(shows("MovieButton", "startBt"));
  EXPECT_FALSE(shows("Button", "prevBt"));
  EXPECT_TRUE(showsTexture("상점-하단 레이아웃"));
  EXPECT_TRUE(showsTexture("자동차 열쇠")) << "slot 0 holds the first key";
  EXPECT_FALSE(shows("MainMenu", ""));

  const std::string next = tapOn(kTitleFrame + 40, "MovieButton", "nextBt");
  ASSERT_EQ(run({tap, next, shot(kTitleFrame + 60, "map")}, kTitleFrame + 60), 0) << log;
  EXPECT_TRUE(shows("MovieButton", "startBt"));
  EXPECT_TRUE(shows("Button", "prevBt"));
  EXPECT_FALSE(shows("MovieButton", "nextBt"));

  // Start: the key clip plays for two seconds, then the title comes back in its run-start mode with
  // a tip and no buttons, and the bar goes.
  const std::string start = tapOn(kTitleFrame + 70, "MovieButton", "startBt");
  ASSERT_EQ(run({tap, next, start, shot(kTitleFrame + 80, "launch")}, kTitleFrame + 160), 0) << log;
  EXPECT_TRUE(shows("CashWindowScreen", "")) << "the key is spent only after two seconds";
  ASSERT_EQ(run({tap, next, start, shot(kTitleFrame + 200, "runstart")}, kTitleFrame + 200), 0) << log;
  EXPECT_FALSE(shows("CashWindowScreen", ""));
  EXPECT_TRUE(shows("MainMenu", ""));
  EXPECT_TRUE(showsTexture("title_cat"));
  EXPECT_TRUE(showsTexture("팁 ")) << "a tip shows during the run-start scene";
  for (const char* b : {"startbtn", "guestLogin", "facebookLogin", "googleLogin"})
    EXPECT_FALSE(shows("Button", b)) << b;
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

TEST_F(TitleFlowRun, MessageWindowsOpenOverTheGarageAndTheMap) {
  seed([] {
    storeMember();
    storeTutorialCleared();
    // No key in any slot and a countdown that has just begun.
    auto keys = engine::LocalStore::open("localsaveKey");
    keys.setIntArray("g_vecCarKey", {0, 0, 0, 0, 0});
    keys.setInt("g_basicKeyPlayCnt", 0);
    keys.setInt("g_extraKeyCnt", 0);
    ASSERT_TRUE(keys.flush());
    auto profile = engine::LocalStore::open("localsavefennow");
    profile.setInt("g_KeyRemainTimeSec", -300);
    ASSERT_TRUE(profile.flush());
  });
  const std::string tap = std::to_string(kTitleFrame + 10) + " tap 160 400";

  // The back key in the garage asks whether to leave the game; its cancel closes it.
  ASSERT_EQ(
      run({tap, std::to_string(kTitleFrame + 30) + " key back", shot(kTitleFrame + 50, "exit")}, kTitleFrame + 50), 0)
      << log;
  ASSERT_TRUE(shows("ExitWindow", "")) << "the exit confirmation";
  EXPECT_TRUE(showsTexture("종료탈퇴확인창-종료"));
  EXPECT_TRUE(shows("Button", "exitWindowOk"));
  const std::string cancel = tapOn(kTitleFrame + 60, "Button", "exitWindowCancel");
  ASSERT_EQ(run({tap, std::to_string(kTitleFrame + 30) + " key back", cancel}, kTitleFrame + 70), 0) << log;
  EXPECT_FALSE(find("ExitWindow", "")) << "cancel closes the window and the game goes on";

  // Start on the map with no key: the key shortage notice, at once and without the key wait.
  ASSERT_EQ(run({tap}, kTitleFrame + 30), 0) << log;
  const std::string next = tapOn(kTitleFrame + 40, "MovieButton", "nextBt");
  ASSERT_EQ(run({tap, next}, kTitleFrame + 60), 0) << log;
  const std::string start = tapOn(kTitleFrame + 70, "MovieButton", "startBt");
  ASSERT_EQ(run({tap, next, start, shot(kTitleFrame + 90, "nokey")}, kTitleFrame + 90), 0) << log;
  ASSERT_TRUE(shows("ExitWindow", ""));
  EXPECT_TRUE(showsTexture("이동-열쇠부족"));
  EXPECT_TRUE(shows("CashWindowScreen", "")) << "no launch: the map and its bar stay";
  EXPECT_FALSE(showsTexture("자동차 열쇠")) << "the key row shows the empty slots";
  EXPECT_FALSE(showsTexture("car key "));

  // Its OK leads to the shop's keys.
  const std::string ok = tapOn(kTitleFrame + 100, "Button", "exitWindowOk");
  ASSERT_EQ(run({tap, next, start, ok, shot(kTitleFrame + 110, "shop")}, kTitleFrame + 110), 0) << log;
  EXPECT_FALSE(find("ExitWindow", ""));
  EXPECT_TRUE(shows("Shop", ""));
  EXPECT_FALSE(shows("MovieButton", "startBt"));
  EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
}

}  // namespace
