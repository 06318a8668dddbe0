// Payment (1021): the item number of a purchase receipt the server checked; only logged.
#include "log.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

void run(engine::ByteArray& packet, int32_t result) {
  const int32_t item = packet.readShort();
  if (result == P::Success) log("payment item", item);
}

}  // namespace

Handler payment() { return P::fixedSize(10, run); }

}  // namespace fw::replies
