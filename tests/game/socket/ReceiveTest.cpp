// Arbitrary byte streams fed to the receive step: it must cut, refuse or give up, and never read
// outside a packet (run under AddressSanitizer in CI).
#include <gtest/gtest.h>

#include <random>

#include "Assets.h"
#include "engine/util/Log.h"
#include "game/socket/ReceiveHarness.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw::test {
namespace {

TEST(ReceiveStep, BoundedRandomStreamsAreCutRefusedOrDroppedSafely) {
  engine::Log::setQuiet(true);
  ReceiveHarness harness;
  std::mt19937 random(20240611);
  constexpr int kInputs = 3000;
  for (int input = 0; input < kInputs; ++input) {
    const std::vector<uint8_t> stream = ReceiveHarness::randomStream(random);
    // Feed it in random pieces, as reads would bring it.
    size_t at = 0;
    while (at < stream.size()) {
      const size_t piece = std::min<size_t>(stream.size() - at, 1 + random() % 700);
      harness.feed(std::span(stream.data() + at, piece));
      at += piece;
      ASSERT_LE(harness.mgr->m_copyPacket.length(), 2234u) << "input " << input;
    }
    harness.mgr->closeSocket();  // what a connection's end does to the buffer
    ASSERT_EQ(harness.mgr->m_copyPacket.length(), 0u);
  }
  EXPECT_GT(harness.handledCount, 1000) << "the streams reached the handlers";
}

}  // namespace
}  // namespace fw::test
