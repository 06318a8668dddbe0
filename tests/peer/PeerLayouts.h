// The game server's view of the wire: the fixed size of every client message and of every reply.
#pragma once

#include <cstddef>
#include <cstdint>

namespace peer {

// Bytes of a client message, header included; 0 for numbers the client never sends.
size_t requestSize(int32_t number);
// Bytes of a full server reply, header included; 0 for numbers without a reply layout.
size_t replySize(int32_t number);
// The reply number that answers a request; 0 when none does.
int32_t replyNumberFor(int32_t request);
// Offset of the login token in a request, or -1 when the message carries none.
int tokenOffset(int32_t request);

constexpr int32_t kKeepAlive = 5001;
constexpr size_t kTokenUnits = 24;

}  // namespace peer
