// DeveloperPayload (1019): the payload and product id of a money purchase echoed; only logged.
#include "log.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

void run(engine::ByteArray& packet, int32_t result) {
  log("developer payload result", result);
  if (result != P::Success) return;
  const std::string payload = P::readHalfText(packet, P::MAX_PAYLOAD);
  const std::string product = P::readHalfText(packet, P::MAX_PRODUCTID);
  log("developer payload", payload, "product", product);
}

}  // namespace

Handler developerPayload() { return P::bySuccess(152, run); }

}  // namespace fw::replies
