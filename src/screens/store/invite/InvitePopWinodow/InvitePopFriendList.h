// The invitation panel's candidate list, with the duplicate test made before a row is added.
#pragma once

#include <algorithm>
#include <memory>
#include <string>

#include "screens/store/invite/InviteCandidateList.h"
#include "screens/store/invite/InvitePopWinodow/InvitePopFriendProfile.h"

namespace fw {

class InvitePopFriendList : public InviteCandidateList<InvitePopFriendProfile> {
 public:
  // Where the rows stand in the list: one under another from the top of the panel's list area, each
  // centred under the list's soft edges, the last one ending this far above the area's foot when the
  // list is scrolled to its end.
  static constexpr float ROW_X = -17, FIRST_ROW_Y = 40, ROW_PITCH = 54, ROW_HALF_H = 25, END_GAP = 5;
  // The height of the list area the panel shows and the list's offset at rest at its top.
  static constexpr float VIEW_TOP = 15, VIEW_H = 90, REST_Y = 5;

  bool findFriendFromList(const std::string& phoneNumber) const {
    for (const auto& row : vecFriendList)
      if (row->m_phoneNum == phoneNumber) return true;
    return false;
  }

  // A candidate's row below the others, unless a row with its phone number is there already; the
  // list may then be scrolled up until its last row shows whole. No source of candidates exists, so
  // nothing in play adds one.
  bool addRow(const std::shared_ptr<InvitePopFriendProfile>& row) {
    if (!row || findFriendFromList(row->m_phoneNum)) return false;
    row->setX(ROW_X);
    row->setY(FIRST_ROW_Y + ROW_PITCH * static_cast<float>(vecFriendList.size()));
    vecFriendList.push_back(row);
    addChild(row);
    const float lastFoot = row->y() + ROW_HALF_H + END_GAP;
    lastYPos = static_cast<int32_t>(std::max(0.f, lastFoot - (VIEW_TOP + VIEW_H - REST_Y)));
    return true;
  }
};

}  // namespace fw
