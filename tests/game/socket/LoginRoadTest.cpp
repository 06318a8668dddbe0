// The login road against the fake server: the device id, the token and where it goes, account
// moves, withdrawal, and the notices the server sends on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Assets.h"
#include "FriendMgr/FriendListMgr.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "engine/platform/Runtime.h"
#include "engine/store/LocalStore.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "game/socket/SocketFixture.h"
#include "peer/PacketWriter.h"
#include "socketNetwork/ProtocolOnResult.h"

namespace fw::test {
namespace {

using P = ProtocolOnResult;
using peer::PacketWriter;

// Sends requests to the fake server, or hands the client packets directly, and checks what reaches
// the static state, the local stores and the list of shell calls. The token is the thread through
// most tests: a login reply puts it in LevelMgr::g_tokenString and the "saveToken" store, later
// requests carry it, and a withdrawal sets it back to "null". State carries over from step to step
// within a test, so the order of the steps and of the table rows matters.
class LoginRoad : public GameSocketFixture {
 protected:
  // Reads the store rather than the game's memory, and gives an empty string when no id was saved.
  std::string storedDeviceId() const {
    return engine::LocalStore::open(LevelMgr::saveID).getText("saveid").value_or("");
  }
  // Compares whole entries, so a hook recorded together with an argument is not found by its name
  // alone.
  bool called(const std::string& hook) const { return std::count(shellCalls.begin(), shellCalls.end(), hook) > 0; }
};

TEST_F(LoginRoad, FreshProfileLogsInWithANewDeviceIdAndEveryLaterRequestCarriesTheToken) {
  ASSERT_EQ(Assets::QID, "null");
  engine::Random::instance().seed(3);
  const peer::PeerRequest login = sendAndSettle(P::PN_ApplicationBroker_Login);
  // The login request holds the device id in a 40-byte field from byte 6.
  const std::string id = login.text(6, 40);
  EXPECT_GE(id.size(), 2u);
  EXPECT_LE(id.size(), 10u);
  EXPECT_TRUE(std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) << id;
  EXPECT_EQ(storedDeviceId(), id);
  EXPECT_EQ(FriendListMgr::g_MyProfile.name, "test2computer");
  EXPECT_EQ(LevelMgr::g_tokenString, server.issuedToken);
  EXPECT_EQ(engine::LocalStore::open("saveToken").getText("token"), server.issuedToken);

  // The login reply asked for the first page of the stage progress, with the new token.
  ASSERT_GE(server.requests().size(), 2u);
  // Request 0 is the login itself, so the one after it must be the progress request; its page
  // number sits at byte 54.
  EXPECT_EQ(server.requests()[1].number, P::PN_ApplicationBroker_StageAchievement);
  EXPECT_EQ(server.requests()[1].i16(54), 0);
  EXPECT_EQ(server.requests()[1].token(), server.issuedToken);

  // The token is reloaded from its store on every new connection.
  server.closeClients();
  // Gives the client a few frames to notice the closed connection before the next request has to
  // open a new one.
  frames(5);
  ASSERT_FALSE(mgr->m_socket->connected());
  // A wrong token is planted in memory only. The next request can carry the issued one only if
  // connecting reads the store again.
  LevelMgr::g_tokenString = "stale";
  EXPECT_EQ(sendAndSettle(P::PN_ApplicationBroker_SaveKey).token(), server.issuedToken);
  EXPECT_GE(server.connectionsAccepted(), 2);

  // A second Login in the same state sends the same id and leaves the name alone.
  FriendListMgr::g_MyProfile.name = "Mina";
  // The id now comes from the store. The changed name shows that only the first login gave the
  // profile its default name.
  EXPECT_EQ(sendAndSettle(P::PN_ApplicationBroker_Login).text(6, 40), id);
  EXPECT_EQ(FriendListMgr::g_MyProfile.name, "Mina");

  // Another device with the same seed of the game's chance still gets an id of its own.
  auto ids = engine::LocalStore::open(LevelMgr::saveID);
  // Without a stored id the next login has to make a new one, as on a fresh device.
  ids.remove("saveid");
  ASSERT_TRUE(ids.flush());
  // This is the seed of the first login, so an id drawn from this generator alone would come out
  // the same again.
  engine::Random::instance().seed(3);
  const std::string other = sendAndSettle(P::PN_ApplicationBroker_Login).text(6, 40);
  EXPECT_NE(other, id);
  EXPECT_TRUE(std::all_of(other.begin(), other.end(), [](char c) { return c >= '0' && c <= '9'; })) << other;
}

TEST_F(LoginRoad, LoginReplyFieldsAndItsFailure) {
  openConnection();
  LevelMgr::m_tutorialClearState = 1;
  struct Case {
    const char* name;
    peer::Bytes reply;
    const char* token;  // what the client keeps
    int32_t schoolUpload;
    bool queuesProgress;
  };
  auto login = [](int32_t result) { return PacketWriter(P::PN_ApplicationObserver_Login, result); };
  // The rows run in order on the same state: the last one expects "T" because the row before it
  // left that token. In the first row 26 letters are cut to the 24 that fit, ending at X, and the
  // two numbers after the 40 token bytes are the school upload (1) and the tutorial field (0).
  const Case cases[] = {
      {"a token filling its first 24 bytes",
       login(0).half("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 24).zeros(16).i16(1).i16(0).finish(86), "ABCDEFGHIJKLMNOPQRSTUVWX",
       1, true},
      // Written as UTF-16 the token reads as its first character only.
      {"a token written as UTF-16", login(0).utf16("TOKEN", 24).finish(86), "T", 0, true},
      {"NotExistToken keeps everything", login(P::NotExistToken).finish(8), "T", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mgr->isSendState = true;
    // The queue is not emptied between rows, so each row is judged by how much it grows.
    const int32_t queued = mgr->queueIdx;
    deliver(c.reply);
    EXPECT_FALSE(mgr->isSendState);
    EXPECT_EQ(LevelMgr::g_tokenString, c.token);
    EXPECT_EQ(engine::LocalStore::open("saveToken").getText("token"), c.token);
    EXPECT_EQ(Assets::g_upLoadSchoolList, c.schoolUpload);
    EXPECT_EQ(mgr->queueIdx - queued, c.queuesProgress ? 1 : 0);
    if (c.queuesProgress) {
      EXPECT_EQ(mgr->sendingQueue[mgr->queueIdx - 1].protocolNum, P::PN_ApplicationBroker_StageAchievement);
      // The default of -1 tells a missing page number from page 0.
      EXPECT_EQ(mgr->sendingQueue[mgr->queueIdx - 1].data.value("pageNum", -1), 0);
    }
  }
  // The server's tutorial field (0) is not applied; the local cleared state is what gets stored.
  EXPECT_EQ(LevelMgr::m_tutorialClearState, 1);
  EXPECT_EQ(engine::LocalStore::open(LevelMgr::saveSharedData).getInt("tutorialState"), 1);
}

TEST_F(LoginRoad, ChangeAccountReplyEmptiesTheGuestIdOnlyWhenItHoldsSixCharacters) {
  struct Case {
    const char* guest;
    const char* guestAfter;
    const char* tokenAfter;
  };
  const Case cases[] = {
      {"t12345", "", "peertoken01"}, {"t1234", "t1234", "null"},  // five characters: nothing is read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guest);
    LevelMgr::g_tokenString = "null";
    // The token is reset in the store as well as in memory, since a new connection would bring the
    // stored one back.
    LevelMgr::saveToken();
    LevelMgr::g_guestUDID = c.guest;
    LevelMgr::g_UDID = "g-player";
    sendAndSettle(P::PN_ApplicationBroker_ChangeAccount);
    EXPECT_EQ(LevelMgr::g_guestUDID, c.guestAfter);
    EXPECT_EQ(LevelMgr::g_tokenString, c.tokenAfter);
  }
}

TEST_F(LoginRoad, WithdrawalWipesTheAccountAndItsTokenAndRestartsAtTheTitle) {
  sendAndSettle(P::PN_ApplicationBroker_Login);
  ASSERT_EQ(LevelMgr::g_tokenString, server.issuedToken);
  // Fills the save store, so that the checks below can tell a wiped store from one that never held
  // anything.
  LocalSaveMgr::saveAllData();
  Assets::QID = "g-12345";
  Assets::curScreen = 3;

  // A failed withdrawal changes nothing.
  server.loadScript("reply 21 1");
  // The script answers request 21 with result 1. The account, the save rows and the exit flag have
  // to outlast that reply.
  sendAndSettle(P::PN_ApplicationBroker_Unsubscribe);
  EXPECT_EQ(Assets::QID, "g-12345");
  EXPECT_FALSE(Assets::g_unregistAccount);
  EXPECT_NE(engine::LocalStore::open(LocalSaveMgr::saveName).size(), 0u);

  server.loadScript("reply 21 0");
  sendAndSettle(P::PN_ApplicationBroker_Unsubscribe);
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::saveName).size(), 0u);
  EXPECT_EQ(engine::LocalStore::open("saveToken").size(), 0u);
  // The copy in memory has to go along with the store, or the next request would still carry the
  // old token.
  EXPECT_EQ(LevelMgr::g_tokenString, "null");
  EXPECT_EQ(Assets::QID, "null");
  EXPECT_TRUE(Assets::g_unregistAccount);
  EXPECT_TRUE(engine::Runtime::instance().exitRequested());
  EXPECT_TRUE(called("openAppExitWindow"));
  EXPECT_TRUE(called("rebuildTitle"));
  // The next player's first request no longer carries the withdrawn account's token.
  EXPECT_EQ(sendAndSettle(P::PN_ApplicationBroker_SaveKey).token(), "null");
}

TEST_F(LoginRoad, AnUnsubscribeReplyNobodyAskedForChangesNothing) {
  sendAndSettle(P::PN_ApplicationBroker_Login);
  LocalSaveMgr::saveAllData();
  Assets::QID = "g-12345";
  const size_t rows = engine::LocalStore::open(LocalSaveMgr::saveName).size();
  // With no rows to begin with, the comparison after the reply would hold even if the save had
  // been wiped.
  ASSERT_NE(rows, 0u);
  const std::string token = LevelMgr::g_tokenString;

  // One 8-byte packet: Unsubscribe, result 0, with no withdrawal on its way.
  mgr->isSendState = true;
  // The result is Success, just as in a real answer. What sets the two apart is
  // mgr->withdrawalAsked, which no request has raised here.
  server.push(peer::FakeGameServer::whole(PacketWriter(P::PN_ApplicationObserver_Unsubscribe, P::Success).finish(8)));
  // The expected outcome is that nothing changes, so there is no condition to wait for and a fixed
  // number of frames is run instead.
  frames(10);
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::saveName).size(), rows);
  EXPECT_EQ(engine::LocalStore::open("saveToken").getText("token"), token);
  EXPECT_EQ(LevelMgr::g_tokenString, token);
  EXPECT_EQ(Assets::QID, "g-12345");
  EXPECT_FALSE(Assets::g_unregistAccount);
  EXPECT_FALSE(engine::Runtime::instance().exitRequested());
  EXPECT_FALSE(called("openAppExitWindow"));

  // The answer to a withdrawal that went out is honoured, once.
  server.loadScript("reply 21 0");
  sendAndSettle(P::PN_ApplicationBroker_Unsubscribe);
  EXPECT_EQ(engine::LocalStore::open(LocalSaveMgr::saveName).size(), 0u);
  // The flag falls with the first answer, so another Unsubscribe reply would again count as
  // unasked.
  EXPECT_FALSE(mgr->withdrawalAsked);
}

TEST_F(LoginRoad, NoticeErrorOpensTheUpdateOrMaintenanceWindowThroughTheShell) {
  openConnection();
  struct Case {
    const char* name;
    peer::Bytes notice;
    const char* hook;  // nullptr: nothing opens
  };
  const Case cases[] = {
      {"refused version",
       PacketWriter(1013, P::NotMatchProtocolVersion).utf16("https://update.invalid/app", 256).finish(520),
       "openNeedUpdateWindow"},
      {"maintenance", PacketWriter(1013, P::EventInspection).utf16("https://notice.invalid/m", 256).finish(520),
       "openServerDownWindow"},
      {"any other code reads nothing more", PacketWriter(1013, P::ExpiredToken).finish(8), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shellCalls.clear();
    // The flag is raised by hand because no request is out; its fall then shows that the notice
    // has been handled, even for the code that opens no window.
    mgr->isSendState = true;
    server.push(peer::FakeGameServer::whole(c.notice));
    ASSERT_TRUE(frameUntil([&] { return !mgr->isSendState; }));
    // The whole list is compared, so a second hook beside the expected one would fail too.
    EXPECT_EQ(shellCalls, c.hook ? std::vector<std::string>{c.hook} : std::vector<std::string>{});
  }
  // Read after all three rows: neither the maintenance notice nor the plain one touched the update
  // address.
  EXPECT_EQ(Assets::g_appDownAddr, "https://update.invalid/app");
  EXPECT_EQ(Assets::g_appCafeNoticeAddr, "https://notice.invalid/m");
}

TEST_F(LoginRoad, DuplicateLoginEndsTheWaitWithoutStampingAndShowsConnectionLost) {
  openConnection();
  mgr->isSendState = true;
  // The stamp is set one second back, so a handler that stamped the current time would show up in
  // the comparison below.
  mgr->socketSendTimer = engine::Clock::instance().nowMsInt() - 1000;
  const int32_t stamp = mgr->socketSendTimer;
  // The false leaves out the result code, so the texts follow the packet number directly.
  server.push(peer::FakeGameServer::whole(PacketWriter(P::PN_System_Notice_DuplicateLogin, 0, false)
                                              .utf16("other phone", 20)
                                              .utf16("10.0.0.9", 16)
                                              .finish(92)));
  ASSERT_TRUE(frameUntil([&] { return !mgr->isSendState; }));
  EXPECT_EQ(mgr->socketSendTimer, stamp);
  EXPECT_EQ(shellCalls, std::vector<std::string>{"showConnectionLost"});
  EXPECT_EQ(logged("PN_System_Notice_DuplicateLogin"), 1u);
}

}  // namespace
}  // namespace fw::test
