// The duplicate-login notice (5002): the account logged in elsewhere. It carries no result code;
// the connection-lost notice shows and, at its fourth blink, restarts at the title.
#include "Assets.h"
#include "log.h"
#include "socketNetwork/SocketMgr.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

void run(engine::ByteArray& packet, int32_t) {
  (void)P::readUtf16Text(packet, P::MAX_NICK);  // the other device's name
  (void)P::readUtf16Text(packet, 16);           // and address
  packet.skip(P::TIME_STAMP_SIZE);
  log("PN_System_Notice_DuplicateLogin");
  const auto& mgr = Assets::g_pSocketMgr;
  if (mgr && mgr->shell.showConnectionLost) {
    mgr->shell.showConnectionLost();
  } else {
    log("duplicate login: no status overlay to show it");
  }
}

}  // namespace

Handler duplicateLogin() {
  Handler h = P::fixedSize(92, run, P::SendStateRule::ClearOnly);
  h.hasResult = false;
  return h;
}

}  // namespace fw::replies
