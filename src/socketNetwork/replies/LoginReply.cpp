// Login (1001): the token that every later request carries, the upload wishes, and the first page
// of the server's stage progress.
#include "Assets.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "engine/store/LocalStore.h"
#include "log.h"
#include "socketNetwork/SocketMgr.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

bool loginComplete() { return Assets::g_pSocketMgr && Assets::g_pSocketMgr->isLoginComplete; }

void run(engine::ByteArray& packet, int32_t result) {
  if (loginComplete()) return;
  log("login result", result);
  if (result != P::Success) {
    log("login error", result);
    return;
  }
  takeLoginToken(packet);
  Assets::g_upLoadSchoolList = packet.readShort();
  Assets::g_upLoadFriendList = packet.readShort();
  packet.skip(4 * 2);        // reserved
  (void)packet.readShort();  // the server's tutorial state: the local one stands
  auto shared = engine::LocalStore::open(LevelMgr::saveSharedData);
  shared.setInt("tutorialState", LevelMgr::m_tutorialClearState);
  shared.flush();

  const auto& mgr = Assets::g_pSocketMgr;
  if (Assets::g_newMailCount > 0) {
    SocketShell::call(shell().addNewMailMark, "addNewMailMark");
  }
  if (mgr) {
    mgr->isConnectedLoginLoop = true;
    mgr->InputQueue(P::PN_ApplicationBroker_StageAchievement, SocketData{{"pageNum", 0}});
  }
  if (!Assets::g_isloginState) {
    const bool empty = engine::LocalStore::open(LocalSaveMgr::saveName).size() == 0;
    log("login without a profile; stored profile empty:", empty);
    if (mgr) mgr->isConnectedLoginLoop = false;
  }
  SocketShell::call(shell().checkTodayReward, "checkTodayReward");
}

}  // namespace

void takeLoginToken(engine::ByteArray& packet) {
  const size_t at = packet.position();
  LevelMgr::g_token = packet.readBytes(2 * P::MAX_TOKEN);
  packet.setPosition(at);
  LevelMgr::g_tokenString = P::readHalfText(packet, P::MAX_TOKEN);
  LevelMgr::saveToken();
  packet.skip(P::TIME_STAMP_SIZE);
}

Handler login() {
  Handler h = P::bySuccess(86, run);
  // A client already logged in reads nothing and leaves the awaited reply as it is.
  h.ruleNow = [] { return loginComplete() ? P::SendStateRule::Leave : P::SendStateRule::ClearAndStamp; };
  return h;
}

}  // namespace fw::replies
