/*
 * Runs the game-server client against a fake server on loopback, frame by frame, on a virtual
 * clock. SetUp starts the server and aims a SocketMgr at its port; tests then queue messages and
 * call the waiting helpers, which repeat frame() until the reply, the queue or the send state
 * shows what they wait for. Short real sleeps between frames let loopback traffic arrive. With
 * test doubles on, builders write fixed-size bodies and handlers append to the handled list the
 * tests read. The clock, reply handlers and stores are process-wide, so both SetUp and TearDown
 * reset them.
 */
#include "game/socket/SocketFixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Assets.h"
#include "CarMgr.h"
#include "Game.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "StageMgr.h"
#include "engine/display/EnterFrameEvent.h"
#include "engine/platform/Runtime.h"
#include "engine/store/LocalStore.h"
#include "engine/util/AppConfig.h"
#include "engine/util/Clock.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "objects/DriverStat/DriverStatMgr.h"
#include "objects/SubWeapon/SubWeaponMgr.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "support/GameStateReset.h"

namespace fw::test {

using P = ProtocolOnResult;

void SocketFixture::SetUp() {
  engine::Log::setQuiet(true);
  // Lines reach the watcher even while the log is quiet, and logged() searches what it collects
  // here.
  watcher_ = engine::Log::addWatcher([this](const std::string& line) { lines_.push_back(line); });
  engine::Clock::instance().reset();
  engine::Clock::instance().setVirtual(true);
  engine::Clock::instance().advance(10000);  // a game clock well past zero, as in a running game
  char tmpl[] = "/tmp/fw_socket_XXXXXX";
  dataDir = ::mkdtemp(tmpl);
  // Stores left open by an earlier test are closed before the data directory changes, so this test
  // opens its own in the new one.
  engine::LocalStore::closeAll();
  engine::AppConfig::instance().setDataDir(dataDir);
  resetAllGameState();
  Assets::g_ProtocolVersion = 21200;
  server.protocolVersion = 21200;
  // The port exists once the server has started, so this comes before connect(), which stores the
  // address and opens nothing.
  ASSERT_TRUE(server.start());
  root = std::make_shared<engine::EventDispatcher>();
  P::resetHandlers();
  mgr = SocketMgr::create(root);
  mgr->connect("127.0.0.1", server.port());
  // The screens' own hooks, as the running game has them; the ones below are recorded instead.
  Game::fillSocketShell(mgr->shell, {});
  // The returned hook keeps the name pointer, which is fine for string literals. These assignments
  // must follow fillSocketShell, or the game's hooks would replace them.
  auto record = [this](const char* name) { return [this, name] { shellCalls.emplace_back(name); }; };
  mgr->shell.rebuildTitle = record("rebuildTitle");
  mgr->shell.showConnectionLost = record("showConnectionLost");
  mgr->shell.openNeedUpdateWindow = record("openNeedUpdateWindow");
  mgr->shell.openServerDownWindow = record("openServerDownWindow");
  mgr->shell.openAppExitWindow = record("openAppExitWindow");
  mgr->shell.enterPlayFromTitle = record("enterPlayFromTitle");
  mgr->shell.refreshMapStage = record("refreshMapStage");
  mgr->shell.showStoreCar = record("showStoreCar");
  mgr->shell.closeBuyWindow = record("closeBuyWindow");
  mgr->shell.setGachaBoxBadge = [this](int32_t n) { shellCalls.push_back("setGachaBoxBadge " + std::to_string(n)); };
  if (withTestDoubles) {
    installTestBuilders();
    installRecordingHandlers();
  }
}

void SocketFixture::newProfile() {
  SubWeaponMgr::init();
  DriverStatMgr::init();
  LevelMgr::init();
  CarMgr::init();
  StageMgr::initStageJson();
  LocalSaveMgr::loadAllData();
}

// The base runs first because it sets the empty data directory and resets the game state; a
// profile loaded earlier would not survive that.
void GameSocketFixture::SetUp() {
  SocketFixture::SetUp();
  Assets::g_PlatformType = 2;
  newProfile();
}

// Both conditions also hold while a popped send still waits for its connection, so sendAndSettle
// waits for the request to arrive before it calls this.
void SocketFixture::settle() {
  ASSERT_TRUE(frameUntil([&] { return mgr->queueIdx == 0 && !mgr->isSendState; }));
  frames(3);
}

peer::PeerRequest SocketFixture::sendAndSettle(int32_t number, SocketData data) {
  // The search starts at this index, so an earlier request with the same number is not taken for
  // the new one.
  const size_t before = server.requests().size();
  mgr->InputQueue(number, std::move(data));
  auto arrived = [&] {
    for (size_t i = before; i < server.requests().size(); ++i) {
      if (server.requests()[i].number == number) return true;
    }
    return false;
  };
  // A value-returning function cannot use ASSERT, so a request that fails to arrive is reported
  // here and an empty one is returned at the end.
  EXPECT_TRUE(frameUntil(arrived)) << "request " << number << " never reached the server";
  settle();
  for (size_t i = before; i < server.requests().size(); ++i) {
    if (server.requests()[i].number == number) return server.requests()[i];
  }
  return {};
}

// onProcess runs to its end before applySendState is called, so the send state changes after the
// reply was dispatched.
void SocketFixture::deliver(const peer::Bytes& packet) {
  engine::ByteArray bytes(packet.data(), packet.size());
  mgr->applySendState(ProtocolOnResult::onProcess(bytes));
}

void SocketFixture::TearDown() {
  // The streamed front() is evaluated only when the expectation fails, so an empty list is not
  // asked for its first element.
  EXPECT_TRUE(server.problems().empty()) << server.problems().front();
  // The global and the fixture's own reference both go before the stores are closed and their
  // directory is removed.
  Assets::g_pSocketMgr.reset();
  mgr.reset();
  P::resetHandlers();
  engine::LocalStore::closeAll();
  std::filesystem::remove_all(dataDir);
  engine::Clock::instance().reset();
  engine::Runtime::instance().clearExitRequest();
  // The watcher captured this fixture, so it must be gone before the object is destroyed.
  engine::Log::removeWatcher(watcher_);
}

void SocketFixture::frame() {
  // Time moves first so that the server's delayed answers see the new time. A request written
  // later in this frame meets the server's pump on the next one at the earliest. frameNo rises
  // last, so a handler records the number of frames finished before its own.
  engine::Clock::instance().advance(1000.0 / 60);
  server.pump();
  engine::FrameHooks::runAll(1000.0 / 60);
  engine::EnterFrameEvent e(1.0 / 60);
  root->dispatchEvent(e);
  ++frameNo;
}

// The condition is tested after a frame, so one that already holds still costs a frame. The
// default 600 frames are ten virtual seconds but about 0.3 seconds of sleeping.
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
  // A line counts once however often it holds the text. Lines are kept for the whole test, so
  // callers compare counts before and after.
  for (const auto& line : lines_) n += line.find(text) != std::string::npos;
  return n;
}

namespace {

// The body after the token of each message the tests send, field by field as the client lays it
// out (zero values, but SaveGameOver's coins gained and stars from its data object). The fake
// server checks the size against its own table, so a field too many or too few shows up there.
void writeBody(int32_t number, engine::ByteArray& p, const SocketData& data) {
  auto i16 = [&p](int n = 1) {
    for (int i = 0; i < n; ++i) p.writeShort(0);
  };
  auto i32 = [&p](int n = 1) {
    for (int i = 0; i < n; ++i) p.writeInt(0);
  };
  // A message queued without data has no object to look in, and its fields are written as zero.
  auto value = [&data](const char* key) { return data.is_object() ? data.value(key, 0) : 0; };
  switch (number) {
    case P::PN_ApplicationBroker_SavePlayData:
      i32();  // reserved
      p.writeUtf16Field("testnick", P::MAX_NICK);
      i32(2);  // coins, diamonds
      i16(2);  // current and highest stage
      i32(4);  // car, driver, assistant, pet
      i16(4);  // auto-drive, invitations, tutorial, last stage lock
      break;
    case P::PN_ApplicationBroker_SaveKey:
      i16(P::MAX_KEY + 1);  // the key slots and the extra keys
      break;
    case P::PN_ApplicationBroker_SaveCar:
      for (int row = 0; row < P::MAX_CAR; ++row) i32(), i16(5);
      break;
    case P::PN_ApplicationBroker_SaveDriver:
    case P::PN_ApplicationBroker_SaveAssist:
      for (int row = 0; row < P::MAX_MAINDRIVER; ++row) i32(), i16(3);
      break;
    case P::PN_ApplicationBroker_SavePet:
      for (int row = 0; row < P::MAX_PET; ++row) i32(), i16(2);
      break;
    case P::PN_ApplicationBroker_SaveItem:
      for (int row = 0; row < P::MAX_ITEM; ++row) i32(), i16();
      break;
    case P::PN_ApplicationBroker_MailBox:
      p.writeShort(1);  // the page
      break;
    case P::PN_ApplicationBroker_SaveGameOver:
      // Before gainCoin lie 8+4+16+4 bytes here, 14 for the car row and 6 for clear time and
      // stars: 52. After 54 bytes of header and token it starts at offset 106.
      i32(2), i16(2), i32(4), i16(2);  // wallet, stages, loadout, auto-drive and tutorial
      i32(), i16(5);                   // the current car's row
      i32(), i16();                    // clear time, stars
      p.writeInt(value("gainCoin"));
      i16(2), i32();  // stage number and level, bank coins left
      p.writeShort(value("achievement"));
      i16();  // reserved
      break;
    case P::PN_ApplicationBroker_StageRoulette:
      i16(2);  // stage, quantity
      break;
    case P::PN_ApplicationBroker_HistoryOfDiamond:
      i16(P::MAX_STAGE);
      break;
    case P::PN_ApplicationBroker_EventResult:
      i32(2);  // event id, result
      break;
    default:
      break;
  }
}

}  // namespace

void SocketFixture::installTestBuilders() {
  for (int32_t number : {9, 10, 11, 12, 13, 14, 15, 18, 20, 24, 26, 33}) {
    mgr->setBuilder(number, [this, number](SocketMgr& m) {
      // While the connection is still opening the builder must write nothing. Recording comes
      // after this test, so a mere wait adds no entry.
      if (!m.readyToSend()) return;
      if (m.m_object.is_null()) builtWithoutData.push_back(number);
      engine::ByteArray p = m.newPacket(number);
      m.writeToken(p);
      writeBody(number, p, m.m_object);
      m.sendPacket(p);
    });
  }
}

void SocketFixture::installRecordingHandlers() {
  auto record = [this](int32_t number) {
    return [this, number](engine::ByteArray& packet, int32_t result) {
      // A failure reply may end after its header; its first value is then recorded as 0.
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
  ASSERT_TRUE(frameUntil([&] {
    // Without the doubles nothing fills handled, so the server's request list and an idle client
    // stand in for it.
    return withTestDoubles ? !handled.empty() : !server.requests().empty() && !mgr->isSendState && mgr->queueIdx == 0;
  }));
  ASSERT_TRUE(mgr->m_socket->connected());
  ASSERT_FALSE(mgr->isSendState);
  // Tests start with empty lists, but the server's count of accepted connections still includes
  // this one.
  handled.clear();
  server.clearRequests();
}

}  // namespace fw::test
