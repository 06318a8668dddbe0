// The real executable, headless, against the fake game server: the server's notices in answer to
// the title's Login reach the player as message windows over the title, and a Login with new mail
// waiting marks the garage's mailbox.
#include <gtest/gtest.h>

#include <string>

#include "ScriptedRun.h"
#include "ServerPump.h"
#include "peer/FakeGameServer.h"
#include "peer/PacketWriter.h"

namespace {

using e2etest::ScriptedRun;

constexpr int32_t kLoginRequest = 2;
constexpr int32_t kNoticeError = 1013;
constexpr int kTitleFrame = 300;

class ServerNoticeRun : public ScriptedRun {
 protected:
  ServerNoticeRun() : ScriptedRun("fw_e2e_server_notice") {}
  void SetUp() override {
    ScriptedRun::SetUp();
    ASSERT_TRUE(server.start());
    // Frames of at least 2 ms: the server, answering in real time, keeps up with the game's clock.
    extraFlags = " --server 127.0.0.1:" + std::to_string(server.port()) + " --frame-ms 2";
  }
  peer::FakeGameServer server;
};

TEST_F(ServerNoticeRun, LoginAnsweredWithANoticeOpensItsWindowOverTheTitle) {
  struct Case {
    int32_t code;
    const char* picture;  // the window's message
    const char* name;
  };
  const Case cases[] = {
      {9, "최신버전아닙", "newer-version"},
      {1000, "점검중", "maintenance"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const peer::Bytes notice =
        peer::PacketWriter(kNoticeError, c.code).utf16("https://example.invalid/notice", 256).finish(520);
    server.on(kLoginRequest, [notice](const peer::PeerRequest&) { return peer::FakeGameServer::whole(notice); });
    e2etest::ServerPump pump(server);
    ASSERT_EQ(run({shot(kTitleFrame, "title")}, kTitleFrame + 1), 0) << log;
    const std::string guest = tapOn(kTitleFrame + 10, "Button", "guestLogin");
    constexpr int kShown = kTitleFrame + 50;
    ASSERT_EQ(run({guest, shot(kShown, c.name)}, kShown), 0) << log;
    EXPECT_TRUE(shows("ExitWindow", "")) << log;
    EXPECT_TRUE(showsTexture(c.picture)) << c.picture;
    EXPECT_TRUE(shows("MainMenu", "")) << "the title is still in front";
    EXPECT_EQ(log.find("no screen hook"), std::string::npos) << log;
    EXPECT_EQ(log.find("missing texture"), std::string::npos) << log;
  }
}

TEST_F(ServerNoticeRun, ALoginWithNewMailMarksTheGaragesMailbox) {
  seed([] {
    storeMember();
    storeTutorialCleared();
  });
  e2etest::ServerPump pump(server);
  for (const int mails : {0, 1}) {
    SCOPED_TRACE(mails);
    const std::string newMail = std::to_string(kTitleFrame + 5) + " harness newmail " + std::to_string(mails);
    const std::string toGarage = std::to_string(kTitleFrame + 10) + " tap 160 400";
    constexpr int kLoggedIn = kTitleFrame + 120;
    ASSERT_EQ(run({newMail, toGarage, shot(kLoggedIn, "garage-mail-" + std::to_string(mails))}, kLoggedIn), 0) << log;
    ASSERT_TRUE(shows("Store", "")) << log;
    EXPECT_NE(log.find("login result, 0"), std::string::npos) << log;
    EXPECT_EQ(showsTexture("게임센터 뉴마크"), mails > 0);
    EXPECT_EQ(log.find("no screen hook"), std::string::npos) << log;
  }
}

}  // namespace
