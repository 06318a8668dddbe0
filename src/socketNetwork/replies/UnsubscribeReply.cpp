// Unsubscribe (1015): the account is withdrawn; the local data goes with it and the game restarts.
#include "Assets.h"
#include "LevelMgr.h"
#include "LocalSaveMgr.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/native/NativeServices.h"
#include "log.h"
#include "socketNetwork/SocketMgr.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

void run(engine::ByteArray&, int32_t result) {
  log("unsubscribe result", result);
  const auto& mgr = Assets::g_pSocketMgr;
  // Only the answer to a withdrawal the player confirmed may take the local progress; a reply
  // nobody asked for (a confused or hostile server) changes nothing.
  if (!mgr || !mgr->withdrawalAsked) {
    log("unsubscribe reply without a withdrawal asked: ignored");
    return;
  }
  mgr->withdrawalAsked = false;
  if (result != P::Success) return;
  LocalSaveMgr::allClear();
  // The withdrawn account's token must not go out with the next player's requests.
  LevelMgr::g_tokenString = "null";
  LevelMgr::g_token.clear();
  auto& games = engine::NativeServices::gameServices();
  if (games.isSignedIn()) games.signOut();
  auto& social = engine::NativeServices::socialNetwork();
  if (social.isLoggedIn()) {
    social.logout();
    log("LOGOUT FACEBOOK");
  }
  LocalSaveMgr::allClear();
  // Takes effect after this handler: the steps below still run.
  engine::Runtime::instance().exit();
  if (mgr->shell.openAppExitWindow) {
    mgr->shell.openAppExitWindow();
  } else {
    log("unsubscribe: no message window to open yet (application ends after withdrawal)");
  }
  Assets::g_unregistAccount = true;
  Assets::QID = "null";
  mgr->checkRestartGame();
}

}  // namespace

Handler unsubscribe() { return P::fixedSize(P::SERVER_HEADER_SIZE, run); }

}  // namespace fw::replies
