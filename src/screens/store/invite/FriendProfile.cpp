/*
 * Makes the shared candidate row into the invitation window's own, by handing the base its
 * pictures and text places and the window's selection, to which an invite press appends.
 */
#include "screens/store/invite/FriendProfile.h"

#include "screens/store/invite/InviteWindow.h"

namespace fw {

const InviteCandidateRow::Look FriendProfile::LOOK = {"초대 리스트 슬롯", 30, 18, -10, "초대완료버튼", "초대버튼", 0};

// The unnamed string after recommendPoint is accepted and dropped.
FriendProfile::FriendProfile(int32_t idx, const std::string& name, const std::string& phoneNumber, int32_t promotion,
                             double recommendPoint, const std::string&, const std::string& ImageStr,
                             const std::string& thImageStr, const std::string& targetQID, const std::string& contryCode)
    : InviteCandidateRow(LOOK, InviteWindow::g_vecInviteFriend, idx, name, phoneNumber, promotion, recommendPoint,
                         ImageStr, thImageStr, targetQID, contryCode) {}

}  // namespace fw
