// NoticeError (1013): the server refuses this version or is under maintenance; the result code says
// which, and for those codes a link follows (where to update, or the maintenance notice).
#include "Assets.h"
#include "log.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

bool isMaintenance(int32_t result) { return result >= P::RegularInspection && result <= P::WeakInspection; }
bool carriesLink(int32_t result) { return result == P::NotMatchProtocolVersion || isMaintenance(result); }

void run(engine::ByteArray& packet, int32_t result) {
  log("notice error.", result);
  if (!carriesLink(result)) return;
  const std::string link = P::readUtf16Text(packet, P::MAX_LINKADDRESS);
  if (result == P::NotMatchProtocolVersion) {
    Assets::g_appDownAddr = link;
    SocketShell::call(shell().openNeedUpdateWindow, "openNeedUpdateWindow");
  } else {
    Assets::g_appCafeNoticeAddr = link;
    SocketShell::call(shell().openServerDownWindow, "openServerDownWindow");
  }
}

}  // namespace

Handler noticeError() {
  Handler h = P::fixedSize(P::SERVER_HEADER_SIZE, run);
  h.layoutSize = [](int32_t result) { return carriesLink(result) ? size_t{520} : P::SERVER_HEADER_SIZE; };
  return h;
}

}  // namespace fw::replies
