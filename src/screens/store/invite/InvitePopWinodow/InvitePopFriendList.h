// The invitation panel's candidate list, with the duplicate test made before a row is added.
#pragma once

#include <string>

#include "screens/store/invite/InviteCandidateList.h"
#include "screens/store/invite/InvitePopWinodow/InvitePopFriendProfile.h"

namespace fw {

class InvitePopFriendList : public InviteCandidateList<InvitePopFriendProfile> {
 public:
  bool findFriendFromList(const std::string& phoneNumber) const {
    for (const auto& row : vecFriendList)
      if (row->m_phoneNum == phoneNumber) return true;
    return false;
  }
};

}  // namespace fw
