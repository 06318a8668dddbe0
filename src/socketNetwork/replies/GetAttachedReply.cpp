// GetAttached (1012): one mail's gift granted; its row leaves the mailbox.
#include <cstdint>

#include "Assets.h"
#include "RestoredValues.h"
#include "StageMgr.h"
#include "gachaMgr.h"
#include "log.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

void run(engine::ByteArray& packet, int32_t result) {
  log("get attached result", result);
  if (result != P::Success) return;  // the row stays; another tap asks again
  (void)packet.readShort();          // attachment type
  const int32_t msgNumber = packet.readInt();
  const int32_t itemId = packet.readInt();
  // A gift never takes: a count below 0 would come off the wallet or the keys.
  RestoredValues range("mail gift");
  const int32_t quantity = range("quantity", packet.readShort(), 0, INT16_MAX);
  range.report();
  if (StageMgr::getItemInfo(itemId))
    // An item already owned gives nothing; the row goes all the same.
    gachaMgr::itemGet(gachaMgr::getItemType(itemId), itemId, quantity);
  else
    log("get attached: item " + std::to_string(itemId) + " is not in the catalogue; nothing granted");
  SocketShell::call(shell().removeMailRow, "removeMailRow", msgNumber);
  SocketShell::call(shell().updateGameTicket, "updateGameTicket");
  SocketShell::call(shell().updatePriceText, "updatePriceText");
}

}  // namespace

Handler getAttached() { return P::bySuccess(20, run); }

}  // namespace fw::replies
