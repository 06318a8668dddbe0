// Checks of the fake game server's own parsing and scripting, before other tests rely on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "peer/FakeGameServer.h"
#include "peer/PeerFields.h"
#include "peer/PeerLayouts.h"

namespace {

using peer::Bytes;

TEST(FakeGameServer, ParsesARequestAndFlagsLayoutProblems) {
  // EventInfo (32): header and the token "null" in 24 units.
  Bytes packet(54, 0);
  const uint8_t head[] = {54, 0, 32, 0, 7, 0, 'n', 0, 'u', 0, 'l', 0, 'l', 0};
  std::copy(std::begin(head), std::end(head), packet.begin());
  const auto ok = peer::PeerRequest::parse(packet, 7);
  EXPECT_TRUE(ok.problems.empty());
  EXPECT_EQ(ok.token(), "null");

  Bytes wrong = packet;
  wrong[0] = 56;  // a size field that is not the message's fixed size
  EXPECT_EQ(peer::PeerRequest::parse(wrong, 7).problems.size(), 1u);
  EXPECT_EQ(peer::PeerRequest::parse(packet, 8).problems.size(), 1u) << "version mismatch";
  EXPECT_EQ(peer::PeerRequest::parse(Bytes{4, 0, 0x89, 0x13}, 7).problems.size(), 0u) << "keep-alive";
}

TEST(FakeGameServer, DefaultAnswersHaveTheirReplyLayouts) {
  peer::FakeGameServer server;
  for (int32_t request : {2, 5, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 24, 25, 26, 33, 34}) {
    Bytes packet(peer::requestSize(request), 0);
    packet[0] = static_cast<uint8_t>(packet.size());
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(request);
    const auto answer = server.defaultAnswer(peer::PeerRequest::parse(packet, -1));
    ASSERT_EQ(answer.size(), 1u) << request;
    const Bytes& reply = answer[0].bytes;
    const int32_t number = reply[2] | (reply[3] << 8);
    EXPECT_EQ(number, peer::replyNumberFor(request));
    EXPECT_EQ(reply.size(), peer::replySize(number)) << request;
    EXPECT_EQ(size_t(reply[0] | (reply[1] << 8)), reply.size()) << request;
  }
}

TEST(FakeGameServer, FieldLayoutsCoverTheirWholeMessage) {
  for (int32_t request = 1; request < 35; ++request) {
    if (!peer::hasFieldLayout(request)) continue;
    EXPECT_EQ(peer::layoutEnd(request), peer::requestSize(request)) << request;
  }
  // A text that is not zero-filled after its end is caught by the round trip.
  Bytes login = peer::encodeRequest(2, 7, {{"account", {0, "abc"}}});
  ASSERT_EQ(login.size(), 600u);
  EXPECT_EQ(peer::decodeFields(peer::PeerRequest::parse(login, 7)).at("account").text, "abc");
  login[6 + 2 * 4] = 'x';  // after the terminating zero unit
  const auto parsed = peer::PeerRequest::parse(login, 7);
  EXPECT_NE(peer::encodeRequest(2, 7, peer::decodeFields(parsed)), login);
}

TEST(FakeGameServer, ScriptLinesAndTheirErrors) {
  peer::FakeGameServer server;
  EXPECT_TRUE(server.loadScript("# comment\nreply 9 6 100\nraw 10 0a00f0030000000000 0\nsilent 11\nclose 12\n"));
  std::string error;
  EXPECT_FALSE(server.loadScript("raw 9 zz", &error));
  EXPECT_EQ(error, "line 1: bad hex");
  EXPECT_FALSE(server.loadScript("\nexplode 9", &error));
  EXPECT_EQ(error, "line 2: unknown command explode");
}

}  // namespace
