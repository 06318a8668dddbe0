// A game-server client wired to a fake game server, driven frame by frame on virtual time.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/EventDispatcher.h"
#include "engine/util/Clock.h"
#include "peer/FakeGameServer.h"
#include "socketNetwork/SocketMgr.h"

namespace fw::test {

struct Handled {
  int frame;
  int32_t number;
  int32_t result;
  int32_t first;  // the first int16 of the body, for replies that carry a kind or a type
};

class SocketFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // One frame: the server answers, the services pump, the root's frame event runs, time moves.
  void frame();
  // Frames until `done` (with a short real pause each, so the network can move); false after `maxFrames`.
  bool frameUntil(const std::function<bool()>& done, int maxFrames = 600);
  // The same at the pace of real frames, for waits on the network's own timers.
  bool realTimeFrameUntil(const std::function<bool()>& done, int maxFrames);
  void frames(int n);
  // Lines logged since the test began that contain `text`.
  size_t logged(const std::string& text) const;
  // Builders for the messages the tests send: header, token and the message's fixed size; the
  // SaveGameOver builder also writes `gainCoin` and `achievement` from its data object.
  void installTestBuilders();
  // Handlers that record each reply they see (the save confirmation, run booking, diamond history).
  void installRecordingHandlers();
  // Sends SavePlayData and waits for its answer, so that the connection is open.
  void openConnection();
  // The state a first start leaves before any save: the start-up inits and the profile load
  // over empty stores.
  void newProfile();
  // Queues one request and runs frames until the server has it; then until the client is idle
  // again (replies handled, the requests they queued sent). The request as the server read it.
  peer::PeerRequest sendAndSettle(int32_t number, SocketData data = nullptr);
  // Frames until nothing is queued or awaited.
  void settle();
  // Hands one server packet to the reply dispatcher and applies its send-state rule, as the
  // receive step does.
  void deliver(const peer::Bytes& packet);

  // With false, the game's own request builders and reply handlers stay in place (set in the
  // derived fixture's constructor).
  bool withTestDoubles = true;
  // The screen hooks that the server link called, by name, in order.
  std::vector<std::string> shellCalls;

  peer::FakeGameServer server{[] { return engine::Clock::instance().nowMs(); }};
  std::shared_ptr<engine::EventDispatcher> root;
  std::shared_ptr<SocketMgr> mgr;
  std::vector<Handled> handled;
  int frameNo = 0;
  std::vector<int32_t> builtWithoutData;  // numbers whose builder saw no data object
  std::string dataDir;

 private:
  std::vector<std::string> lines_;
  int watcher_ = 0;
};

// The game's own builders and reply handlers over a new profile, on the Android platform value.
class GameSocketFixture : public SocketFixture {
 protected:
  GameSocketFixture() { withTestDoubles = false; }
  void SetUp() override;
};

}  // namespace fw::test
