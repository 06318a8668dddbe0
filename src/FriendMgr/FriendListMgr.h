// The player's own profile, the friend and school lists the server may ask for, the friends
// already invited and the flags that gate the list uploads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FriendMgr/STRUCT_FRIEND_INFO.h"
#include "FriendMgr/STRUCT_MYPROFILE.h"
#include "FriendMgr/STRUCT_SCHOOL_INFO.h"

namespace fw {

class FriendListMgr {
 public:
  FriendListMgr() = delete;

  static inline STRUCT_MYPROFILE g_MyProfile;
  static inline std::shared_ptr<std::vector<STRUCT_FRIEND_INFO>> g_vecFriendList =
      std::make_shared<std::vector<STRUCT_FRIEND_INFO>>();
  static inline std::shared_ptr<std::vector<STRUCT_SCHOOL_INFO>> g_vecSchoolList =
      std::make_shared<std::vector<STRUCT_SCHOOL_INFO>>();
  // Ids (phone numbers) of friends already invited; kept in the profile store.
  static inline std::vector<std::string> g_vecInvitedListIdx;
  // Upload states of the lists: 0 not loaded, 1 loaded, 2 upload queued.
  static inline int32_t g_completeDataLoad = 0;
  static inline int32_t g_completeSchoolDataLoad = 0;
  // Own profile: 1 once a sign-in filled it, 2 once the stage map has shown after that.
  static inline int32_t g_completeMyProfileLoad = 0;
  static inline int32_t g_MaxFriendCnt = 0;
  static inline int32_t g_LastSendIdx = 0;
  static inline int32_t g_showPopupGameCenter = 0;
  static inline int32_t g_curStageRankRequest = 0;

  // The lists exist from the start, so there is nothing to set up.
  static void init() {}
  // Every field back to its value at process start (tables and inventories empty until init).
  static void resetState();
  // True when an entry equals `idx` exactly.
  static bool getInvitedStateByIdx(const std::string& idx);
  static void clearFriendListVector();
  static void clearSchoolListVector();

  // The garage refresh's upload step: once the friend list is loaded and the server asks for it,
  // queues it in packets of MAX_FRIENDPACK friends (one more packet than whole packs); likewise
  // one packet for the school list.
  static void uploadFriendList();
  static void uploadSchoolList();
  // Row k of the friend-list packet that starts at startIdx: the friend there, or an empty record
  // (written as zeros) past the end of the list, so no packet reads beyond it.
  static STRUCT_FRIEND_INFO packetRow(int32_t startIdx, int32_t k);
};

}  // namespace fw
