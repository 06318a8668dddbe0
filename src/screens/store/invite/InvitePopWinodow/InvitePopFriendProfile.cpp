#include "screens/store/invite/InvitePopWinodow/InvitePopFriendProfile.h"

#include "screens/store/invite/InvitePopWinodow/InvitePopWindow.h"

namespace fw {

// The name is set a little smaller than the window's rows: at its place, 13 px above the promotion
// line, a larger name would run into it.
const InviteCandidateRow::Look InvitePopFriendProfile::LOOK = {"친구이름영역",   50,          14, -3,
                                                               "초대 버튼 완료", "초대 버튼", -5};

InvitePopFriendProfile::InvitePopFriendProfile(int32_t idx, const std::string& name, const std::string& phoneNumber,
                                               int32_t promotion, double recommendPoint, const std::string&,
                                               const std::string& ImageStr, const std::string& thImageStr,
                                               const std::string& targetQID, const std::string& contryCode)
    : InviteCandidateRow(LOOK, InvitePopWindow::g_vecInviteFriend, idx, name, phoneNumber, promotion, recommendPoint,
                         ImageStr, thImageStr, targetQID, contryCode) {}

}  // namespace fw
