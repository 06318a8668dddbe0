// The friend-invitation window's candidate list.
#pragma once

#include "screens/store/invite/FriendProfile.h"
#include "screens/store/invite/InviteCandidateList.h"

namespace fw {

class InviteFriendList : public InviteCandidateList<FriendProfile> {};

}  // namespace fw
