// The frame that a burst of server replies costs: the fake game server answers one request with
// a burst of 10-byte save confirmations (64 KB, 1 MB) over loopback, and the client runs frames
// until every reply has been handled. Reports the worst single frame (the iteration time) and how
// many frames the burst took. The flood runs the game's own reply handler over 10 MB of save
// confirmations (each one saves the upload flags and queues a play-data save) at a 16 ms frame,
// with and without a log file, and reports the worst frame, the mean and the frames over 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "Assets.h"
#include "LocalSaveMgr.h"
#include "ScratchDataDir.h"
#include "engine/display/EnterFrameEvent.h"
#include "engine/display/EventDispatcher.h"
#include "engine/util/Clock.h"
#include "engine/util/FrameHooks.h"
#include "engine/util/Log.h"
#include "peer/FakeGameServer.h"
#include "peer/PacketWriter.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"
#include "socketNetwork/replies/Replies.h"

namespace {

using P = fw::ProtocolOnResult;
constexpr double kFrameMs = 1000.0 / 60;

// The game clock on virtual time ten seconds in, as a started game's, and the fake server
// listening on loopback; false, with the benchmark told why, when it cannot listen.
bool startClockAndServer(peer::FakeGameServer& server, benchmark::State& state) {
  auto& clock = engine::Clock::instance();
  clock.reset();
  clock.setVirtual(true);
  clock.advance(10000);
  if (server.start()) return true;
  state.SkipWithError("cannot listen on loopback");
  return false;
}

void BM_WorstFrameOfAReplyBurst(benchmark::State& state) {
  const size_t burstBytes = static_cast<size_t>(state.range(0));
  const size_t replies = burstBytes / 10;
  engine::Log::setQuiet(true);
  peer::FakeGameServer server{[] { return engine::Clock::instance().nowMs(); }};
  if (!startClockAndServer(server, state)) return;
  auto& clock = engine::Clock::instance();
  peer::Bytes burst;
  burst.reserve(replies * 10);
  for (size_t i = 0; i < replies; ++i) {
    const peer::Bytes one = peer::PacketWriter(1008, 0).i16(static_cast<int32_t>(i)).finish(10);
    burst.insert(burst.end(), one.begin(), one.end());
  }
  server.on(P::PN_ApplicationBroker_SaveKey,
            [&burst](const peer::PeerRequest&) { return peer::FakeGameServer::whole(burst); });

  size_t handled = 0;
  P::resetHandlers();
  P::setHandler(P::PN_ApplicationObserver_SavePlayData,
                P::fixedSize(10, [&handled](engine::ByteArray&, int32_t) { ++handled; }));
  auto root = std::make_shared<engine::EventDispatcher>();
  auto mgr = fw::SocketMgr::create(root);
  mgr->connect("127.0.0.1", server.port());
  mgr->setBuilder(P::PN_ApplicationBroker_SaveKey, [](fw::SocketMgr& m) {
    if (!m.readyToSend()) return;
    engine::ByteArray p = m.newPacket(P::PN_ApplicationBroker_SaveKey);
    m.writeToken(p);
    for (int i = 0; i < 6; ++i) p.writeShort(0);  // five key slots and the extra keys
    m.sendPacket(p);
  });

  int frames = 0;
  double totalMs = 0;
  for (auto _ : state) {
    handled = 0;
    frames = 0;
    totalMs = 0;
    double worst = 0;
    mgr->InputQueue(P::PN_ApplicationBroker_SaveKey);
    while (handled < replies && frames < 100000) {
      clock.advance(kFrameMs);
      server.pump();
      const auto start = std::chrono::steady_clock::now();
      engine::FrameHooks::runAll(kFrameMs);
      engine::EnterFrameEvent e(kFrameMs / 1000);
      root->dispatchEvent(e);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      worst = std::max(worst, s);
      totalMs += s * 1000;
      ++frames;
    }
    if (handled != replies) state.SkipWithError("the burst was not handled in full");
    state.SetIterationTime(worst);
  }
  state.counters["frames"] = frames;
  state.counters["total_ms"] = totalMs;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * burstBytes));
  fw::Assets::g_pSocketMgr.reset();
  mgr.reset();
  P::resetHandlers();
}

// 10 MB of well-formed save confirmations of the car kind, answered to one request, handled by the
// game's own handlers; the frames run at 16 ms of the game clock until the last one is handled.
void BM_FrameUnderASaveReplyFlood(benchmark::State& state) {
  const size_t floodBytes = static_cast<size_t>(state.range(0));
  const size_t replies = floodBytes / 10;
  engine::Log::setQuiet(true);
  ScratchDataDir data("flood");
  // With 1, every log line also goes to a log file, as a run started with --log writes it.
  const bool logFile = state.range(1) != 0;
  if (logFile) engine::Log::setFile(data.dir + "/game.log");
  peer::FakeGameServer server{[] { return engine::Clock::instance().nowMs(); }};
  if (!startClockAndServer(server, state)) return;
  auto& clock = engine::Clock::instance();
  peer::Bytes flood;
  flood.reserve(replies * 10);
  const peer::Bytes one = peer::PacketWriter(P::PN_ApplicationObserver_SavePlayData, P::Success).i16(P::car).finish(10);
  for (size_t i = 0; i < replies; ++i) flood.insert(flood.end(), one.begin(), one.end());
  server.on(P::PN_ApplicationBroker_SaveCar,
            [&flood](const peer::PeerRequest&) { return peer::FakeGameServer::whole(flood); });
  server.on(P::PN_ApplicationBroker_SavePlayData,
            [](const peer::PeerRequest&) { return peer::Answer{}; });  // the flood answers them all

  // The game's own handler, counted.
  size_t handled = 0;
  P::resetHandlers();
  P::Handler counted = fw::replies::savePlayData();
  counted.run = [&handled, run = counted.run](engine::ByteArray& p, int32_t result) {
    ++handled;
    run(p, result);
  };
  P::setHandler(P::PN_ApplicationObserver_SavePlayData, counted);
  auto root = std::make_shared<engine::EventDispatcher>();
  auto mgr = fw::SocketMgr::create(root);
  mgr->connect("127.0.0.1", server.port());
  mgr->setBuilder(P::PN_ApplicationBroker_SaveCar, [](fw::SocketMgr& m) {
    if (!m.readyToSend()) return;
    engine::ByteArray p = m.newPacket(P::PN_ApplicationBroker_SaveCar);
    m.writeToken(p);
    for (int i = 0; i < 13 * 7; ++i) p.writeShort(0);  // thirteen empty car rows
    m.sendPacket(p);
  });

  // The game's stores are open long before a save is confirmed.
  fw::LocalSaveMgr::saveChangeGuest();

  double worstMs = 0, totalMs = 0;
  int frames = 0, slowFrames = 0;
  for (auto _ : state) {
    worstMs = totalMs = 0;
    frames = slowFrames = 0;
    handled = 0;
    mgr->InputQueue(P::PN_ApplicationBroker_SaveCar);
    while (handled < replies && frames < 400000) {
      clock.advance(16);
      server.pump();
      const auto start = std::chrono::steady_clock::now();
      engine::FrameHooks::runAll(16);
      engine::EnterFrameEvent e(0.016);
      root->dispatchEvent(e);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      worstMs = std::max(worstMs, ms);
      totalMs += ms;
      ++frames;
      slowFrames += ms > kFrameMs;
    }
    if (handled != replies) state.SkipWithError("the flood was not handled in full");
    state.SetIterationTime(worstMs / 1000);
  }
  state.counters["frames"] = frames;
  state.counters["mean_frame_ms"] = frames ? totalMs / frames : 0;
  state.counters["worst_frame_ms"] = worstMs;
  state.counters["frames_over_16.7ms"] = slowFrames;
  fw::Assets::g_pSocketMgr.reset();
  mgr.reset();
  P::resetHandlers();
  engine::Log::setFile("");
}

}  // namespace

BENCHMARK(BM_FrameUnderASaveReplyFlood)
    ->Args({10 << 20, 0})
    ->Args({10 << 20, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstFrameOfAReplyBurst)->Arg(64 << 10)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorstFrameOfAReplyBurst)->Arg(1 << 20)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
