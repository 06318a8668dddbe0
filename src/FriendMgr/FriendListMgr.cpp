/*
 * Holds the static state of the player's friend and school lists and feeds the list uploads. An
 * upload runs once its load flag reads 1 and the matching Assets flag asks for it. Queued friend
 * packets carry positions, not friends, and packetRow turns such a position back into a record, so
 * the list has to stay in place until the packets are written.
 */
#include "FriendMgr/FriendListMgr.h"

#include <algorithm>

#include "Assets.h"
#include "socketNetwork/ProtocolOnResult.h"
#include "socketNetwork/SocketMgr.h"

namespace fw {

void FriendListMgr::resetState() {
  g_MyProfile = {};
  // Swaps in a new vector without emptying the old one, so a holder of the earlier pointer keeps
  // its rows, unlike in clearFriendListVector.
  g_vecFriendList = std::make_shared<std::vector<STRUCT_FRIEND_INFO>>();
  g_vecSchoolList = std::make_shared<std::vector<STRUCT_SCHOOL_INFO>>();
  g_vecInvitedListIdx.clear();
  g_completeDataLoad = 0;
  g_completeSchoolDataLoad = 0;
  g_completeMyProfileLoad = 0;
  g_MaxFriendCnt = 0;
  g_LastSendIdx = 0;
  g_showPopupGameCenter = 0;
  g_curStageRankRequest = 0;
}

STRUCT_FRIEND_INFO FriendListMgr::packetRow(int32_t startIdx, int32_t k) {
  // Adds in 64 bits, so a large startIdx plus k cannot wrap round and pass the bounds test.
  const int64_t at = static_cast<int64_t>(startIdx) + k;
  if (!g_vecFriendList || startIdx < 0 || k < 0 || at >= static_cast<int64_t>(g_vecFriendList->size())) return {};
  return (*g_vecFriendList)[static_cast<size_t>(at)];
}

bool FriendListMgr::getInvitedStateByIdx(const std::string& idx) {
  return std::find(g_vecInvitedListIdx.begin(), g_vecInvitedListIdx.end(), idx) != g_vecInvitedListIdx.end();
}

void FriendListMgr::clearFriendListVector() {
  if (!g_vecFriendList) return;
  // Empties the shared vector first, so other holders of the pointer see the rows go too.
  g_vecFriendList->clear();
  g_vecFriendList = std::make_shared<std::vector<STRUCT_FRIEND_INFO>>();
  g_MaxFriendCnt = 0;
}

void FriendListMgr::clearSchoolListVector() {
  if (!g_vecSchoolList) return;
  g_vecSchoolList->clear();
  g_vecSchoolList = std::make_shared<std::vector<STRUCT_SCHOOL_INFO>>();
}

void FriendListMgr::uploadFriendList() {
  if (g_completeDataLoad != 1 || Assets::g_upLoadFriendList != 1) return;
  g_completeDataLoad = 2;
  Assets::g_upLoadFriendList = 0;
  if (!Assets::g_pSocketMgr) return;
  const int32_t friends = g_vecFriendList ? static_cast<int32_t>(g_vecFriendList->size()) : 0;
  // An empty list still gives 0 / MAX_FRIENDPACK + 1 = 1 packet, starting at row 0.
  const int32_t packets = friends / ProtocolOnResult::MAX_FRIENDPACK + 1;
  for (int32_t b = 0; b < packets; ++b) {
    SocketData data = {{"packetState", 0},
                       {"startIdx", b * ProtocolOnResult::MAX_FRIENDPACK},
                       {"sendCnt", ProtocolOnResult::MAX_FRIENDPACK},
                       {"totalFriend", 0}};
    Assets::g_pSocketMgr->InputQueue(ProtocolOnResult::PN_ApplicationBroker_FriendList, std::move(data));
  }
}

void FriendListMgr::uploadSchoolList() {
  if (g_completeSchoolDataLoad != 1 || Assets::g_upLoadSchoolList != 1) return;
  g_completeSchoolDataLoad = 2;
  Assets::g_upLoadSchoolList = 0;
  if (Assets::g_pSocketMgr) Assets::g_pSocketMgr->InputQueue(ProtocolOnResult::PN_ApplicationBroker_SchoolList);
}

}  // namespace fw
