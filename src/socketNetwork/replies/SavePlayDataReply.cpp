// SavePlayData (1008), the confirmation of every save message: the saved flag of the kind, and for
// every kind but coins a play-data save that follows it.
#include "Assets.h"
#include "LocalSaveMgr.h"
#include "log.h"
#include "socketNetwork/SocketMgr.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

int32_t* savedFlag(int32_t kind) {
  switch (kind) {
    case P::coin:
      return &LocalSaveMgr::g_savePlayDataState;
    case P::assist:
      return &LocalSaveMgr::g_saveAssistState;
    case P::car:
      return &LocalSaveMgr::g_saveCarState;
    case P::driver:
      return &LocalSaveMgr::g_saveDriverState;
    case P::pet:
      return &LocalSaveMgr::g_savePatState;
    case P::item:
      return &LocalSaveMgr::g_saveItemState;
    default:
      return nullptr;  // keys and anything else
  }
}

void run(engine::ByteArray& packet, int32_t result) {
  log("save result", result);
  if (result != P::Success) return;  // token errors too: the local save has happened
  const int32_t kind = packet.readShort();
  if (int32_t* flag = savedFlag(kind)) {
    *flag = 1;
    LocalSaveMgr::saveChangeGuest();
  }
  if (kind != P::coin && Assets::g_pSocketMgr) {
    Assets::g_pSocketMgr->InputQueue(P::PN_ApplicationBroker_SavePlayData);
  }
}

}  // namespace

Handler savePlayData() { return P::bySuccess(10, run); }

}  // namespace fw::replies
