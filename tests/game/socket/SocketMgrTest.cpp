// The game-server client against the fake game server: the send stack, connecting on demand,
// the receive step, the idle close, peer closes and failed connections, the reconnect ticker.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "Assets.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "engine/store/LocalStore.h"
#include "game/socket/SocketFixture.h"
#include "peer/PacketWriter.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::test {
namespace {

using P = ProtocolOnResult;
using peer::PacketWriter;

// Eight header bytes (size, number, result) and the int16 kind make the ten bytes that the
// recording handler for 1008 expects.
peer::Bytes saveReply(int32_t kind) { return PacketWriter(1008, 0).i16(kind).finish(10); }

int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed address leaves the port at 0, which makes bind pick an unused one; getsockname then
  // reads it back. After the close nothing listens there, so a connection to it is refused.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

using SendStack = SocketFixture;

// No frame runs between the pushes, since a frame would pop an entry. Entries 0 to 98 fill the
// stack, and queueIdx is both the count and the next free slot.
TEST_F(SendStack, HoldsNinetyNineEntriesThenLogsMaxQueue) {
  for (int i = 0; i < 99; ++i) mgr->InputQueue(P::PN_ApplicationBroker_SaveKey);
  EXPECT_EQ(mgr->queueIdx, 99);
  EXPECT_EQ(logged("max queue"), 0u);
  // A different number is pushed so that slot 98 would show it if the refused push overwrote the
  // top entry.
  mgr->InputQueue(P::PN_ApplicationBroker_SaveCar);
  EXPECT_EQ(mgr->queueIdx, 99);
  EXPECT_EQ(logged("max queue"), 1u);
  EXPECT_EQ(mgr->sendingQueue[98].protocolNum, P::PN_ApplicationBroker_SaveKey) << "the lost push wrote nothing";
  EXPECT_EQ(mgr->sendingQueue[99].protocolNum, 0) << "the last slot is never filled";

  frame();  // one pop per frame
  EXPECT_EQ(mgr->queueIdx, 98);
  EXPECT_EQ(mgr->sendingQueue[98].protocolNum, 0) << "a popped slot is cleared";
  // The pop freed slot 98, so this push is accepted and the count of refusals stays at one.
  mgr->InputQueue(P::PN_ApplicationBroker_SaveCar);
  EXPECT_EQ(mgr->queueIdx, 99);
  EXPECT_EQ(logged("max queue"), 1u);
}

TEST_F(SendStack, LastInFirstOutOneAtATimeWhileRepliesAreAwaited) {
  openConnection();
  mgr->InputQueue(P::PN_ApplicationBroker_SaveKey);  // A
  mgr->InputQueue(P::PN_ApplicationBroker_SaveCar);  // B, pushed last, goes first
  // The connection is already open, so the popped SaveCar is written within this frame and raises
  // the send state; SaveKey stays behind in slot 0.
  frame();
  EXPECT_TRUE(mgr->isSendState);
  EXPECT_EQ(mgr->queueIdx, 1);
  // Nothing more is popped until B's reply has been handled.
  ASSERT_TRUE(frameUntil([&] { return handled.size() == 1; }));
  EXPECT_EQ(server.requestNumbers(), (std::vector<int32_t>{11}));
  // A frame that finds a reply still awaited logs this line instead of popping.
  EXPECT_GT(logged("send state is true.. "), 0u);
  ASSERT_TRUE(frameUntil([&] { return handled.size() == 2; }));
  EXPECT_EQ(server.requestNumbers(), (std::vector<int32_t>{11, 10}));
  // The save confirmation names what was saved in its first int16, which ties each recorded reply
  // to its request.
  EXPECT_EQ(handled[0].first, P::car);
  EXPECT_EQ(handled[1].first, P::key);
  // The connection made by openConnection() is the one counted; a reconnect between the two sends
  // would make it two.
  EXPECT_EQ(server.connectionsAccepted(), 1) << "one connection carried all of it";
  // Every request carried the header and token as the server expects them.
  for (const auto& r : server.requests()) EXPECT_EQ(r.token(), "null");
}

TEST_F(SendStack, NumbersWithoutARouteOrBuilderAreDropped) {
  struct Case {
    int32_t number;
    const char* line;  // nullptr: dropped without a word
  };
  const Case cases[] = {
      {P::PN_ApplicationBroker_KeepAlive, nullptr},
      {P::PN_ApplicationBroker_BuyItem, nullptr},
      {P::PN_ApplicationBroker_Start, nullptr},
      {P::PN_ApplicationBroker_EnterShop, nullptr},
      {P::PN_ApplicationBroker_SaveUsedItemData, "SendingProcess error!"},
      {P::PN_ApplicationBroker_End, "SendingProcess error!"},
      {0, "SendingProcess error!"},
      {P::PN_ApplicationObserver_Login, "SendingProcess error!"},
      {P::PN_System_Notice_DuplicateLogin, "SendingProcess error!"},
  };
  for (const Case& c : cases) {
    // The log keeps growing over the cases, so each case is judged by the difference from these
    // counts.
    const size_t errorsBefore = logged("SendingProcess error!");
    const size_t missingBefore = logged("no request builder yet");
    mgr->InputQueue(c.number);
    frame();
    EXPECT_EQ(mgr->queueIdx, 0) << c.number;
    // Both messages are summed, so a silent case fails on either one, and a logged case fails if
    // it produces both.
    const size_t lines =
        logged("SendingProcess error!") - errorsBefore + logged("no request builder yet") - missingBefore;
    EXPECT_EQ(lines, c.line ? 1u : 0u) << c.number;
    if (c.line) {
      EXPECT_GT(logged(c.line), 0u) << c.number;
    }
  }
  // The extra frames give a connection or request started by mistake time to show up.
  frames(5);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_FALSE(mgr->m_socket->connected()) << "nothing asked for a connection";
}

TEST_F(SendStack, SendsPoppedWhileASlowConnectionOpensGoOutInTheOrderPopped) {
  // With handshakes stalled the connection stays in its opening state, neither open nor refused,
  // so popped sends have to be held.
  server.stallHandshakes(true);
  mgr->InputQueue(P::PN_ApplicationBroker_SaveGameOver, SocketData{{"gainCoin", 1234}, {"achievement", 3}});
  mgr->InputQueue(P::PN_ApplicationBroker_HistoryOfDiamond);
  mgr->InputQueue(P::PN_ApplicationBroker_SaveCar);
  mgr->InputQueue(P::PN_ApplicationBroker_SavePlayData);
  // The stack reverses the pushes, so the pops come as 9, 11, 26, 20. Since waiting sends leave
  // the send state down, each frame is free to pop the next entry.
  frames(4);  // one pop per frame: all four wait for the connection
  EXPECT_EQ(mgr->queueIdx, 0);
  EXPECT_FALSE(mgr->m_socket->connected());
  EXPECT_FALSE(mgr->isSendState) << "only a write raises it";
  // The retry runs on the network's real timers, so the wait below uses real-time frames: 300 of
  // them last about five seconds, while frameUntil would use up its frames far sooner.
  server.stallHandshakes(false);
  // The client's handshake is retried about a second later.
  ASSERT_TRUE(realTimeFrameUntil([&] { return server.requests().size() == 4; }, 300));
  // Held sends leave in pop order and are not reversed a second time.
  EXPECT_EQ(server.requestNumbers(), (std::vector<int32_t>{9, 11, 26, 20}));
  EXPECT_EQ(server.requests()[3].i32(106), 1234) << "SaveGameOver is written with its own data";
  // From gainCoin at 106, its own 4 bytes, two int16 and one int32 lead to 118. Getting both
  // values right shows that the first message pushed kept its data through three later pops.
  EXPECT_EQ(server.requests()[3].i16(118), 3);
  // SaveGameOver is missing because it had data; the others appear once each, so waiting did not
  // run a recorded build twice.
  EXPECT_EQ(builtWithoutData, (std::vector<int32_t>{9, 11, 26}));
  EXPECT_EQ(server.connectionsAccepted(), 1);
  ASSERT_TRUE(frameUntil([&] { return handled.size() == 4; }));
}

TEST_F(SendStack, TokenIsReloadedFromItsStoreWhenTheConnectionOpens) {
  auto store = engine::LocalStore::open("saveToken");
  store.setText("token", "stored-token");
  store.flush();
  // The value in memory differs from the stored one, so the request shows which of the two was
  // used. The reload has to happen before the builder writes the token.
  LevelMgr::g_tokenString = "stale";
  mgr->InputQueue(P::PN_ApplicationBroker_SaveKey);
  ASSERT_TRUE(frameUntil([&] { return !server.requests().empty(); }));
  EXPECT_EQ(server.requests()[0].token(), "stored-token");
}

TEST_F(SendStack, SizeFieldCountsTheHeaderAndTheTokenAlone) {
  // PlayerData and EventInfo carry the token alone: 6 header bytes and 48 token bytes.
  for (int32_t number : {P::PN_ApplicationBroker_PlayerData, P::PN_ApplicationBroker_EventInfo}) {
    // The fixture installs no builder for these two numbers. Like its own, these return early
    // until the connection can take a write.
    mgr->setBuilder(number, [number](SocketMgr& m) {
      if (!m.readyToSend()) return;
      engine::ByteArray p = m.newPacket(number);
      m.writeToken(p);
      m.sendPacket(p);
    });
  }
  // A null handler with a size of 8 accepts a reply of the bare header, which is enough to end the
  // wait for it.
  P::setHandler(P::PN_ApplicationObserver_PlayerData, P::fixedSize(8, nullptr));
  P::setHandler(P::PN_ApplicationObserver_EventInfo, P::fixedSize(8, nullptr));
  openConnection();
  // The token is set after openConnection() because opening a connection reloads it from the store
  // and would overwrite this value.
  LevelMgr::g_tokenString = "abcdefghijklmnopqrstuvwxyz";  // two units longer than the field
  mgr->InputQueue(P::PN_ApplicationBroker_PlayerData);
  mgr->InputQueue(P::PN_ApplicationBroker_EventInfo);
  ASSERT_TRUE(frameUntil([&] { return server.requests().size() == 2 && !mgr->isSendState; }));
  EXPECT_EQ(server.requestNumbers(), (std::vector<int32_t>{32, 17}));
  for (const auto& r : server.requests()) {
    EXPECT_EQ(r.size, 54) << r.number;
    EXPECT_EQ(r.bytes.size(), 54u) << r.number;
    EXPECT_EQ(r.version, 21200) << r.number;
    // The field holds 48 bytes, or 24 UTF-16 units, so the 26 letters lose y and z and no room is
    // left for a terminator.
    EXPECT_EQ(r.token(), "abcdefghijklmnopqrstuvwx") << r.number << ": cut to its field, no terminating zero";
  }
}

using Receive = SocketFixture;

TEST_F(Receive, TwoRepliesInOneReadAreHandledInOrderInOneFrame) {
  openConnection();
  // The 10-byte and the 8-byte packet arrive as 18 bytes in one write, so the receive step must
  // cut the first by its size field and go on with the rest.
  server.on(P::PN_ApplicationBroker_SaveCar, [](const peer::PeerRequest&) {
    return peer::FakeGameServer::coalesced({saveReply(P::car), PacketWriter(1020, 0).finish(8)});
  });
  mgr->InputQueue(P::PN_ApplicationBroker_SaveCar);
  ASSERT_TRUE(frameUntil([&] { return !handled.empty(); }));
  ASSERT_EQ(handled.size(), 2u);
  EXPECT_EQ(handled[0].number, 1008);
  EXPECT_EQ(handled[1].number, 1020);
  // Equal frame numbers show that the second packet did not wait for another frame, although the
  // first had already ended the wait for a reply.
  EXPECT_EQ(handled[0].frame, handled[1].frame);
  EXPECT_EQ(mgr->m_copyPacket.length(), 0u);
}

TEST_F(Receive, AReplySplitOverTwoReadsIsHandledOnTheFrameThatCompletesIt) {
  openConnection();
  // The cuts of the 10-byte reply fall inside the size field (1), inside the number (3), after
  // both (4) and one byte before the end (9).
  for (size_t cut : {1u, 3u, 4u, 9u}) {
    handled.clear();
    server.on(P::PN_ApplicationBroker_SaveKey,
              [cut](const peer::PeerRequest&) { return peer::FakeGameServer::split(saveReply(P::key), cut, 200); });
    mgr->InputQueue(P::PN_ApplicationBroker_SaveKey);
    ASSERT_TRUE(frameUntil([&] { return mgr->m_copyPacket.length() == cut; })) << cut;
    const int partFrame = frameNo;
    // The second part comes 200 ms of virtual time after the first, about 12 frames, so three
    // frames stay inside the gap.
    frames(3);
    EXPECT_TRUE(handled.empty()) << cut << ": half a reply is not handled";
    ASSERT_TRUE(frameUntil([&] { return !handled.empty(); })) << cut;
    // A handler records the frames finished before its own, so the very next frame would give
    // partFrame + 3; a larger value means the wait lasted longer still.
    EXPECT_GT(handled[0].frame, partFrame + 3);
    EXPECT_EQ(handled[0].first, P::key);
    EXPECT_EQ(mgr->m_copyPacket.length(), 0u);
  }
}

TEST_F(Receive, AMegabyteBurstOfRepliesIsSpreadOverFramesWithinTheReadBudget) {
  openConnection();
  // 12-byte replies numbered in order: one megabyte in one answer.
  constexpr int32_t kReplies = (1 << 20) / 12;
  peer::Bytes burst;
  burst.reserve(static_cast<size_t>(kReplies) * 12);
  for (int32_t i = 0; i < kReplies; ++i) {
    // Each reply carries its index as an int32 after the 8-byte header, so a lost, repeated or
    // swapped reply shows in the sequence. The burst holds 87381 of them, 1048572 bytes.
    const peer::Bytes one = PacketWriter(1008, 0).i32(i).finish(12);
    burst.insert(burst.end(), one.begin(), one.end());
  }
  server.on(P::PN_ApplicationBroker_SaveKey,
            [&burst](const peer::PeerRequest&) { return peer::FakeGameServer::whole(burst); });
  std::vector<int32_t> seen;
  seen.reserve(static_cast<size_t>(kReplies));
  std::map<int, size_t> bytesByFrame;
  // This replaces the recording handler, which expects 10 bytes. It refers to locals of the test,
  // so no frame may run after the test body; TearDown resets the handlers.
  P::setHandler(P::PN_ApplicationObserver_SavePlayData, P::fixedSize(12, [&](engine::ByteArray& p, int32_t) {
                  seen.push_back(p.readInt());
                  bytesByFrame[frameNo] += 12;
                }));
  mgr->InputQueue(P::PN_ApplicationBroker_SaveKey);
  ASSERT_TRUE(frameUntil([&] { return seen.size() >= static_cast<size_t>(kReplies); }, 3000));
  // The loop stops once enough replies were seen; these frames give a duplicate the chance to
  // appear before the exact count is checked.
  frames(3);
  ASSERT_EQ(seen.size(), static_cast<size_t>(kReplies)) << "no reply is handled twice";
  for (int32_t i = 0; i < kReplies; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], i) << "out of order at " << i;
  // What one frame cuts is what it read, at most the budget, and the tail of a packet begun on
  // an earlier frame.
  const size_t budget = mgr->m_socket->readBudget();
  for (const auto& [frame, bytes] : bytesByFrame) EXPECT_LE(bytes, budget + 2234) << "frame " << frame;
  // If no frame handles more than the limit above, the whole burst needs at least this many
  // frames, which rules out handling it in one go.
  EXPECT_GE(bytesByFrame.size(), burst.size() / (budget + 2234));
  EXPECT_EQ(mgr->m_copyPacket.length(), 0u);
  EXPECT_TRUE(mgr->m_socket->connected());
  // The first reply ended the wait for SaveKey, and the thousands after it must not raise the send
  // state again.
  EXPECT_FALSE(mgr->isSendState);
}

TEST_F(Receive, AFloodOfSaveRepliesIsHandledAFramesBudgetAtATime) {
  openConnection();
  // 100 KB of save confirmations answered to one request, run by the game's own handler (each
  // saves the upload flags and queues a play-data save).
  constexpr int kReplies = 10000;
  peer::Bytes flood;
  for (int i = 0; i < kReplies; ++i) {
    const peer::Bytes one = saveReply(P::car);
    flood.insert(flood.end(), one.begin(), one.end());
  }
  server.on(P::PN_ApplicationBroker_SaveCar,
            [&flood](const peer::PeerRequest&) { return peer::FakeGameServer::whole(flood); });
  std::map<int, int> perFrame;
  int total = 0;
  P::Handler own = replies::savePlayData();
  // The capture copies the game's own run function before the assignment replaces it, so the
  // wrapper counts and then calls the original, not itself. The handler's other settings stay as
  // they were.
  own.run = [&, run = own.run](engine::ByteArray& p, int32_t result) {
    ++perFrame[frameNo];
    ++total;
    run(p, result);
  };
  P::setHandler(P::PN_ApplicationObserver_SavePlayData, own);
  size_t mostHeld = 0;
  mgr->InputQueue(P::PN_ApplicationBroker_SaveCar);
  ASSERT_TRUE(frameUntil(
      [&] {
        // The condition is evaluated after each frame, so this samples the bytes left over once
        // that frame's share was handled.
        mostHeld = std::max(mostHeld, mgr->m_copyPacket.length());
        // The saves queued by the handler can draw confirmations of their own, so the total may
        // pass kReplies and is not tested for equality.
        return total >= kReplies;
      },
      3000));
  for (const auto& [frame, n] : perFrame) ASSERT_LE(n, SocketMgr::MOST_REPLIES_A_FRAME) << "frame " << frame;
  EXPECT_GE(perFrame.size(), static_cast<size_t>(kReplies / SocketMgr::MOST_REPLIES_A_FRAME));
  // A client that kept reading while replies were waiting would let this buffer grow towards the
  // full 100000 bytes.
  EXPECT_LE(mostHeld, mgr->m_socket->readBudget() + 2234) << "what waits for later frames is one read at most";
  // The flag shows that the game's handler really ran behind the counting wrapper and took the
  // kind as a car save.
  EXPECT_EQ(LocalSaveMgr::g_saveCarState, 1);
  EXPECT_TRUE(mgr->m_socket->connected());
}

TEST_F(Receive, RepliesThatTakeLongEndTheFramesShareEarly) {
  openConnection();
  constexpr int kReplies = 12;
  std::vector<peer::Bytes> burst(kReplies, saveReply(P::key));
  server.on(P::PN_ApplicationBroker_SaveKey,
            [&burst](const peer::PeerRequest&) { return peer::FakeGameServer::coalesced(burst); });
  // Each reply takes three quarters of the frame's budget at least, so the second passes it.
  const auto slow = std::chrono::microseconds(static_cast<int>(SocketMgr::REPLY_BUDGET_MS * 750));
  std::map<int, int> perFrame;
  int total = 0;
  // The sleep passes in real time while the virtual clock stands still within a frame, so the
  // reply budget has to be measured on a real clock to end the share.
  P::setHandler(P::PN_ApplicationObserver_SavePlayData, P::fixedSize(10, [&](engine::ByteArray&, int32_t) {
                  ++perFrame[frameNo];
                  ++total;
                  std::this_thread::sleep_for(slow);
                }));
  mgr->InputQueue(P::PN_ApplicationBroker_SaveKey);
  ASSERT_TRUE(frameUntil([&] { return total == kReplies; }));
  frames(3);
  EXPECT_EQ(total, kReplies) << "none lost, none twice";
  // After one reply at least 0.75 of the budget is spent, after two at least 1.5, so a third must
  // wait. A slow machine may manage just one, hence a limit and not an exact count.
  for (const auto& [frame, n] : perFrame) EXPECT_LE(n, 2) << "frame " << frame;
  // Twelve replies at two a frame at most need six frames or more.
  EXPECT_GE(perFrame.size(), static_cast<size_t>(kReplies / 2));
}

TEST_F(Receive, IdleCloseDropsALateReply) {
  openConnection();
  server.on(P::PN_ApplicationBroker_SaveKey,
            [](const peer::PeerRequest&) { return peer::FakeGameServer::whole(saveReply(P::key), 3800); });
  mgr->InputQueue(P::PN_ApplicationBroker_SaveKey);
  frame();
  ASSERT_TRUE(mgr->isSendState);
  // The idle limit is measured from the time of this send, not from the start of the connection.
  const int32_t sentAt = mgr->socketSendTimer;
  // The close comes after about 222 frames of virtual time, so 400 leave room. The reply is due at
  // 3800 ms, shortly after the limit of 3700 ms.
  ASSERT_TRUE(frameUntil([&] { return !mgr->m_socket->connected(); }, 400));
  EXPECT_GT(engine::Clock::instance().nowMsInt() - sentAt, 3700);
  // Time moves in steps of about 16.7 ms, so the close may come a little late; 50 ms allows three
  // frames.
  EXPECT_LT(engine::Clock::instance().nowMsInt() - sentAt, 3700 + 50);
  EXPECT_FALSE(mgr->isSendState);
  EXPECT_EQ(logged("frameSocketProcessSock:"), 1u);
  // Thirty frames are 500 ms, which carries the clock well past the moment the reply was due.
  frames(30);
  EXPECT_TRUE(handled.empty()) << "the late reply is never handled";
  // The next request opens a new connection.
  mgr->InputQueue(P::PN_ApplicationBroker_SaveCar);
  ASSERT_TRUE(frameUntil([&] { return !handled.empty(); }));
  EXPECT_EQ(handled[0].first, P::car);
  EXPECT_EQ(server.connectionsAccepted(), 2);
}

TEST_F(Receive, PeerCloseFreesTheDispatcher) {
  openConnection();
  // The script makes the server close the connection when it gets request 11, SaveCar, instead of
  // answering it.
  server.loadScript("close 11\n");
  mgr->InputQueue(P::PN_ApplicationBroker_SaveKey);
  mgr->InputQueue(P::PN_ApplicationBroker_SaveCar);  // goes first, and its connection is closed
  ASSERT_TRUE(frameUntil([&] { return logged("close socket ") == 1; }));
  // If the close left the send state raised, SaveKey could not be popped from the stack.
  EXPECT_FALSE(mgr->isSendState);
  ASSERT_TRUE(frameUntil([&] { return !handled.empty(); }));
  EXPECT_EQ(handled[0].first, P::key);
  // SaveCar appears once: a request already written is not sent again after its connection is
  // lost.
  EXPECT_EQ(server.requestNumbers(), (std::vector<int32_t>{11, 10}));
  EXPECT_EQ(server.connectionsAccepted(), 2);
}

TEST_F(Receive, RefusedConnectionLogsConnectErrorAndTheGameGoesOn) {
  const int port = freePort();
  // This points the client at a port where nothing listens, in place of the fixture's server.
  mgr->connect("127.0.0.1", port);
  mgr->InputQueue(P::PN_ApplicationBroker_SaveKey);
  ASSERT_TRUE(frameUntil([&] { return logged("connect error!") == 1; }, 60));
  // Nothing was written, so no reply is awaited. SaveKey has left the stack but is kept for a
  // later connection, as the last part of the test shows.
  EXPECT_FALSE(mgr->isSendState);
  // Popping goes on, one entry per frame, each asking for a connection.
  mgr->InputQueue(P::PN_ApplicationBroker_SaveCar);
  ASSERT_TRUE(frameUntil([&] { return logged("connect error!") == 2; }, 60));
  EXPECT_EQ(mgr->queueIdx, 0);

  // When a later attempt succeeds, every send popped meanwhile goes out, in the order popped.
  peer::FakeGameServer late{[] { return engine::Clock::instance().nowMs(); }};
  ASSERT_TRUE(late.start(port));
  // A further send is needed to start a new attempt; the server's arrival on the port alone opens
  // nothing.
  mgr->InputQueue(P::PN_ApplicationBroker_SavePlayData);
  ASSERT_TRUE(frameUntil([&] {
    // frame() pumps the fixture's own server, so this second one has to be pumped by hand.
    late.pump();
    return late.requests().size() == 3;
  }));
  EXPECT_EQ(late.requestNumbers(), (std::vector<int32_t>{10, 11, 9}));
  // TearDown checks the problems of the fixture's server alone, so those of this one are checked
  // here.
  EXPECT_TRUE(late.problems().empty());
}

TEST_F(Receive, BadSizeFieldsCloseTheConnectionInsteadOfLooping) {
  struct Case {
    const char* name;
    peer::Bytes bytes;
  };
  // The size field is the first two bytes, low byte first, so 3, 0 reads as 3. A size of 0 would
  // remove nothing from the buffer, and cutting packets would make no progress.
  const Case cases[] = {
      {"size 0", {0, 0, 0xF0, 0x03, 0, 0, 0, 0}},
      {"negative size", {0xFF, 0xFF, 0xF0, 0x03}},
      {"size below the header", {3, 0, 0xF0, 0x03, 0}},
      {"size beyond the largest packet", {0xB8, 0x0B, 0xF0, 0x03}},
  };
  openConnection();
  for (const Case& c : cases) {
    const size_t before = logged("bad packet size");
    mgr->InputQueue(P::PN_ApplicationBroker_SaveKey);
    server.on(P::PN_ApplicationBroker_SaveKey,
              [&c](const peer::PeerRequest&) { return peer::FakeGameServer::whole(c.bytes); });
    // 120 frames are two virtual seconds, well below the 3700 ms idle limit, so the close seen
    // here comes from the bad size and not from waiting.
    ASSERT_TRUE(frameUntil([&] { return logged("bad packet size") > before; }, 120)) << c.name;
    EXPECT_FALSE(mgr->m_socket->connected()) << c.name;
    EXPECT_FALSE(mgr->isSendState) << c.name;
    // The buffer must be emptied with the close, because the next case sends over a new
    // connection.
    EXPECT_EQ(mgr->m_copyPacket.length(), 0u) << c.name;
    frames(2);
  }
  EXPECT_TRUE(handled.empty());
}

TEST_F(Receive, BytesOfABrokenPacketDoNotReachTheNextConnection) {
  openConnection();
  // Half a reply, then the server goes away.
  server.on(P::PN_ApplicationBroker_SaveKey, [](const peer::PeerRequest&) {
    peer::Answer a = peer::FakeGameServer::whole(peer::Bytes{10, 0, 0xF0, 0x03, 0, 0});
    // An empty Write at the end of an answer makes the server close the connection after the bytes
    // before it.
    a.push_back(peer::Write{});
    return a;
  });
  mgr->InputQueue(P::PN_ApplicationBroker_SaveKey);
  ASSERT_TRUE(frameUntil([&] { return logged("close socket ") == 1; }));
  mgr->InputQueue(P::PN_ApplicationBroker_SaveCar);
  ASSERT_TRUE(frameUntil([&] { return !handled.empty(); }));
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_EQ(handled[0].number, 1008);
  // Had the six old bytes stayed, the new reply's first four would have completed that 10-byte
  // packet, and its kind would have read 1008, the number field of the new reply.
  EXPECT_EQ(handled[0].first, P::car);
}

TEST_F(Receive, ShortOrUnhandledRepliesNeverReadPastThePacket) {
  openConnection();
  struct Case {
    const char* name;
    peer::Bytes reply;
    bool freesTheDispatcher;
  };
  // The last column tells whether the reply ends the wait: one refused as too short still does,
  // while one without a handler does not.
  const Case cases[] = {
      {"save confirmation without its kind", PacketWriter(1008, 0).finish(8), true},
      {"run booking too short for its total", PacketWriter(1014, 0).i16(1).finish(10), true},
      {"run booking failure with the header alone", PacketWriter(1014, 7).finish(8), true},
      {"a number with no handler keeps the wait", PacketWriter(1005, 0).finish(8), false},
      {"the end marker of the replies has no handler", PacketWriter(1027, 0).finish(8), false},
      {"start marker keeps the wait", PacketWriter(1000, 0, false).finish(4), false},
  };
  for (const Case& c : cases) {
    handled.clear();
    server.on(P::PN_ApplicationBroker_SaveKey,
              [&c](const peer::PeerRequest&) { return peer::FakeGameServer::whole(c.reply); });
    mgr->InputQueue(P::PN_ApplicationBroker_SaveKey);
    const size_t before = server.requests().size();
    ASSERT_TRUE(frameUntil([&] { return server.requests().size() > before; })) << c.name;
    // Ten frames let the reply arrive but stay far below the idle limit, so a send state still
    // raised here was left so by the reply itself.
    frames(10);
    EXPECT_EQ(mgr->isSendState, !c.freesTheDispatcher) << c.name;
    // Offset 4 is the low byte of the result. A failed run booking is accepted with the header
    // alone, so it is the one case here that reaches a recording handler.
    const bool failureRead = c.reply.size() == 8 && c.reply[4] == 7;
    EXPECT_EQ(handled.size(), failureRead ? 1u : 0u) << c.name;
    EXPECT_TRUE(mgr->m_socket->connected()) << c.name;
    if (!c.freesTheDispatcher) {
      // The test ends the wait itself so that the next case can be popped, and renews the send
      // timer so that the connection is not closed as idle.
      mgr->isSendState = false;
      mgr->updateSendTimer();
    }
  }
  EXPECT_EQ(logged("server message too short, refused"), 2u);
  // The two are 1005 and 1027. The start marker, 4 bytes with no result field, keeps the wait too
  // but logs nothing.
  EXPECT_EQ(logged("no handler for server message"), 2u);
}

using Reconnect = SocketFixture;

TEST_F(Reconnect, TriesThreeTimesFiveSecondsApartThenShowsConnectionLost) {
  int shown = 0;
  int shownAtMs = 0;
  // The test's hook replaces the recorded one because the virtual time of the call is needed as
  // well as the count.
  mgr->shell.showConnectionLost = [&] {
    ++shown;
    shownAtMs = engine::Clock::instance().nowMsInt();
  };
  mgr->connect("127.0.0.1", freePort());
  const int start = engine::Clock::instance().nowMsInt();
  LevelMgr::g_usingGameTicket = true;
  mgr->checkReconnectLogin();
  EXPECT_FALSE(LevelMgr::g_usingGameTicket);
  EXPECT_TRUE(mgr->isReconnect);
  frame();
  EXPECT_EQ(logged("reconnect try...."), 1u) << "the first try is at once";
  // 1200 frames are twenty virtual seconds, enough for the fifteen that the tries take.
  ASSERT_TRUE(frameUntil([&] { return shown > 0; }, 1200));
  // The line appears at about 0, 5, 10 and 15 seconds. The first three open a connection; the
  // fourth finds the tries used up and shows the window instead.
  EXPECT_EQ(logged("reconnect try...."), 4u);
  EXPECT_EQ(logged("connect error!"), 3u) << "three connection attempts";
  EXPECT_NEAR(shownAtMs - start, 15000, 100);
  EXPECT_FALSE(mgr->isReconnect);
  EXPECT_EQ(mgr->m_reconeectCnt, 0);
  // 400 frames are about 6.7 seconds, longer than the five between tries, so a ticker still
  // running would have fired again.
  frames(400);
  EXPECT_EQ(shown, 1) << "the ticker has stopped";
}

TEST_F(Reconnect, AnOpenedConnectionStopsTheTickerAndAConnectedSocketIgnoresIt) {
  mgr->reconnect();
  ASSERT_TRUE(frameUntil([&] { return logged("connect success.") == 1; }));
  EXPECT_FALSE(mgr->isReconnect);
  EXPECT_EQ(mgr->m_reconeectCnt, 0);
  // With nothing sent yet the receive step's idle test closes such a connection at once; open
  // one that carries a request instead.
  openConnection();
  mgr->reconnect();
  EXPECT_FALSE(mgr->isReconnect) << "nothing to do while connected";
  // The one line comes from the first call; a call on a connected socket returns before it logs.
  EXPECT_EQ(logged("call reconnect()...."), 1u);
  mgr->m_socket->close();
  mgr->reconnect();
  EXPECT_TRUE(mgr->isReconnect) << "a later reconnect starts again";
  // No frame has run since the call, so the first try has not been counted yet.
  EXPECT_EQ(mgr->m_reconeectCnt, 0);
}

TEST_F(Reconnect, RestartGameLeavesARunOrRebuildsTheTitle) {
  struct Case {
    int32_t screen;
    int exits;
    int rebuilds;
  };
  // Screen 2 takes the exit path and the other three rebuild the title; counting both hooks shows
  // that one runs and the other does not.
  for (const Case c : {Case{2, 1, 0}, Case{1, 0, 1}, Case{3, 0, 1}, Case{4, 0, 1}}) {
    int exits = 0;
    int rebuilds = 0;
    // The hooks refer to counters of this round of the loop, so they are set again for each case.
    mgr->shell.exitRun = [&] { ++exits; };
    mgr->shell.rebuildTitle = [&] { ++rebuilds; };
    Assets::curScreen = c.screen;
    Assets::QID = "t12345";
    LevelMgr::g_usingGameTicket = true;
    mgr->checkRestartGame();
    EXPECT_EQ(exits, c.exits) << c.screen;
    EXPECT_EQ(rebuilds, c.rebuilds) << c.screen;
    EXPECT_EQ(Assets::QID, "null");
    EXPECT_FALSE(LevelMgr::g_usingGameTicket);
    // The restart goes through connect() again, so both the port and the closed socket are
    // checked: the address must survive, and no connection may start before something is sent.
    EXPECT_EQ(mgr->m_port, server.port()) << "the stored address is kept";
    EXPECT_FALSE(mgr->m_socket->connecting()) << "connect() opens nothing";
  }
}

}  // namespace
}  // namespace fw::test
