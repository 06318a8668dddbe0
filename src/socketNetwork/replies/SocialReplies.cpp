// The friend side of the server: NominationFriend (1022) proposes three friends for a key gift;
// SchoolList (1006), FriendList (1007) and PresentKey (1023) confirm uploads and gifts.
#include "Assets.h"
#include "FriendMgr/FriendListMgr.h"
#include "log.h"
#include "socketNetwork/replies/Replies.h"

namespace fw::replies {
namespace {

using P = ProtocolOnResult;

void nominationFriend(engine::ByteArray& packet, int32_t result) {
  log("nomination friend result", result);
  if (result != P::Success) return;
  Assets::g_noticeKind2 = 2;
  std::vector<STRUCT_NOMINATION_FRIEND> nominees;
  // Rows are not tested for being empty, so on success the window gets exactly MAX_NOMINATION
  // entries, blank ones included.
  for (int32_t row = 0; row < P::MAX_NOMINATION; ++row) {
    STRUCT_NOMINATION_FRIEND n;
    n.nick = P::readUtf16Text(packet, P::MAX_NICK);
    n.quid = P::readHalfText(packet, P::MAX_QUID);
    (void)P::readUtf16Text(packet, P::MAX_THIMAGE);  // picture address
    nominees.push_back(std::move(n));
  }
  SocketShell::call(shell().openNominationWindow, "openNominationWindow", nominees);
}

void confirmation(const char* what, engine::ByteArray&, int32_t result) { log(std::string(what) + " result", result); }

}  // namespace

Handler nominationFriendReply() { return P::bySuccess(1268, nominationFriend); }

std::vector<std::pair<int32_t, Handler>> uploadConfirmations() {
  // Inside this function the lambda hides the namespace's logOnly(). It captures the bare pointer,
  // which holds because callers pass string literals; a pointer into a temporary string would
  // dangle by the time a reply arrives.
  auto logOnly = [](const char* what) {
    return P::fixedSize(P::SERVER_HEADER_SIZE,
                        [what](engine::ByteArray& p, int32_t result) { confirmation(what, p, result); });
  };
  return {
      {P::PN_ApplicationObserver_SchoolList, logOnly("school list")},
      {P::PN_ApplicationObserver_PresentKey, logOnly("present key")},
      {P::PN_ApplicationObserver_FriendList, P::fixedSize(P::SERVER_HEADER_SIZE,
                                                          [](engine::ByteArray& p, int32_t result) {
                                                            confirmation("friend list", p, result);
                                                            // The reply carries no count, so each success moves
                                                            // the index on by a full pack: two successes add 2 *
                                                            // MAX_FRIENDPACK. A failure leaves it where it was.
                                                            if (result == P::Success)
                                                              FriendListMgr::g_LastSendIdx += P::MAX_FRIENDPACK;
                                                          })},
  };
}

}  // namespace fw::replies
