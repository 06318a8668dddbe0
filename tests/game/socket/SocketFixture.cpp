#include "game/socket/SocketFixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Assets.h"
#include "LevelMgr.h"
#include "engine/display/EnterFrameEvent.h"
#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "peer/PeerLayouts.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "support/GameStateReset.h"

namespace fw::test {

using P = ProtocolOnResult;

void SocketFixture::SetUp() {
  engine::Log::setQuiet(true);
  watcher_ = engine::Log::addWatcher([this](const std::string& line) { lines_.push_back(line); });
  engine::Clock::instance().reset();
  engine::Clock::instance().setVirtual(true);
  engine::Clock::instance().advance(10000);  // a game clock well past zero, as in a running game
  char tmpl[] = "/tmp/fw_socket_XXXXXX";
  dataDir = ::mkdtemp(tmpl);
  engine::LocalStore::closeAll();
  engine::AppConfig::instance().setDataDir(dataDir);
  resetAllGameState();
  Assets::g_ProtocolVersion = 21200;
  server.protocolVersion = 21200;
  ASSERT_TRUE(server.start());
  root = std::make_shared<engine::EventDispatcher>();
  P::resetHandlers();
  mgr = SocketMgr::create(root);
  mgr->connect("127.0.0.1", server.port());
  installTestBuilders();
  installRecordingHandlers();
}

void SocketFixture::TearDown() {
  EXPECT_TRUE(server.problems().empty()) << server.problems().front();
  Assets::g_pSocketMgr.reset();
  mgr.reset();
  P::resetHandlers();
  engine::LocalStore::closeAll();
  std::filesystem::remove_all(dataDir);
  engine::Clock::instance().reset();
  engine::Log::removeWatcher(watcher_);
}

void SocketFixture::frame() {
  engine::Clock::instance().advance(1000.0 / 60);
  server.pump();
  engine::FrameHooks::runAll(1000.0 / 60);
  engine::EnterFrameEvent e(1.0 / 60);
  root->dispatchEvent(e);
  ++frameNo;
}

bool SocketFixture::frameUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    frame();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return false;
}

bool SocketFixture::realTimeFrameUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    frame();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::microseconds(16667));
  }
  return false;
}

void SocketFixture::frames(int n) {
  for (int i = 0; i < n; ++i) {
    frame();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

size_t SocketFixture::logged(const std::string& text) const {
  size_t n = 0;
  for (const auto& line : lines_) n += line.find(text) != std::string::npos;
  return n;
}

void SocketFixture::installTestBuilders() {
  for (int32_t number : {9, 10, 11, 12, 13, 14, 15, 18, 20, 24, 26, 33}) {
    mgr->setBuilder(number, [this, number](SocketMgr& m) {
      if (!m.readyToSend()) return;
      if (m.m_object.is_null()) builtWithoutData.push_back(number);
      engine::ByteArray p = m.newPacket(number);
      m.writeToken(p);
      p.setLength(peer::requestSize(number));
      if (number == P::PN_ApplicationBroker_SaveGameOver && m.m_object.is_object()) {
        p.setPosition(106);
        p.writeInt(m.m_object.value("gainCoin", 0));
        p.setPosition(118);
        p.writeShort(m.m_object.value("achievement", 0));
      }
      p.setPosition(p.length());
      m.sendPacket(p);
    });
  }
}

void SocketFixture::installRecordingHandlers() {
  auto record = [this](int32_t number) {
    return [this, number](engine::ByteArray& packet, int32_t result) {
      const int32_t first = packet.bytesAvailable() >= 2 ? packet.readShort() : 0;
      handled.push_back({frameNo, number, result, first});
    };
  };
  P::setHandler(P::PN_ApplicationObserver_SavePlayData, P::fixedSize(10, record(1008)));
  P::setHandler(P::PN_ApplicationObserver_SaveGameOver, P::bySuccess(12, record(1014)));
  P::setHandler(P::PN_ApplicationObserver_HistoryOfDiamond, P::fixedSize(8, record(1020)));
  P::setHandler(P::PN_ApplicationObserver_MailBox, P::fixedSize(282, record(1011)));
}

void SocketFixture::openConnection() {
  mgr->InputQueue(P::PN_ApplicationBroker_SavePlayData);
  ASSERT_TRUE(frameUntil([&] { return !handled.empty(); }));
  ASSERT_TRUE(mgr->m_socket->connected());
  ASSERT_FALSE(mgr->isSendState);
  handled.clear();
  server.clearRequests();
}

}  // namespace fw::test
