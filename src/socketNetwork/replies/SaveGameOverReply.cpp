// SaveGameOver (1014): the server's total of stage-clear money, and the partner event stages that a
// run has emptied.
#include "Assets.h"
#include "LevelMgr.h"
#include "StageMgr.h"
#include "log.h"
#include "socketNetwork/SocketMgr.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

// The event that an emptied partner stage reports; 0 for other stages.
int32_t partnerEvent(int32_t stage) {
  switch (stage) {
    case StageMgr::EVENT_ENTER_1:
      return P::EVENT_HambergerEvent1;
    case StageMgr::EVENT_ENTER_2:
      return P::EVENT_HambergerEvent2;
    case StageMgr::EVENT_ENTER_3:
      return P::EVENT_HambergerEvent3;
    case StageMgr::EVENT_ENTER_4:
      return P::EVENT_HambergerEvent4;
    default:
      return 0;
  }
}

void run(engine::ByteArray& packet, int32_t result) {
  log("save game over result", result);
  if (result != P::Success) return;
  Assets::oneSendrequestRank = false;
  LevelMgr::g_allSumStageClearMoney = packet.readInt();
  if (StageMgr::g_CurStageIdx <= 0) return;
  // Looks at the banks as they stand: a later run after an emptied event stage reports it again.
  const int32_t before = StageMgr::g_CurStageIdx - 1;
  const auto bank = StageMgr::dic_bankData.find(before);
  if (bank == StageMgr::dic_bankData.end() || bank->second.coinLoadage > 0) return;
  const int32_t event = partnerEvent(before);
  if (event != 0 && Assets::g_pSocketMgr) {
    Assets::g_pSocketMgr->InputQueue(P::PN_ApplicationBroker_EventResult,
                                     SocketData{{"eventType", event}, {"eventResult", 2}});
  }
}

}  // namespace

Handler saveGameOver() { return P::bySuccess(12, run); }

}  // namespace fw::replies
