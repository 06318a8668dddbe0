// ChangeAccount (36): the account moved from the guest id to the new one; a new token comes with it.
#include "LevelMgr.h"
#include "engine/util/Text.h"
#include "log.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

void run(engine::ByteArray& packet, int32_t result) {
  log("change account result", result);
  // Until a successful reply empties the previous id, every garage refresh asks again.
  if (result != P::Success || engine::text::codePoints(LevelMgr::g_guestUDID) < 6) return;
  LevelMgr::g_guestUDID.clear();
  takeLoginToken(packet);
}

}  // namespace

Handler changeAccount() { return P::bySuccess(72, run); }

}  // namespace fw::replies
