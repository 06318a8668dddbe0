// A candidate row of the invitation panel; its invite press adds to the panel's selection.
#pragma once

#include "screens/store/invite/InviteCandidateRow.h"

namespace fw {

class InvitePopFriendProfile : public InviteCandidateRow {
 public:
  static const Look LOOK;
  // ImageName has no effect.
  InvitePopFriendProfile(int32_t idx, const std::string& name, const std::string& phoneNumber, int32_t promotion,
                         double recommendPoint, const std::string& ImageName, const std::string& ImageStr,
                         const std::string& thImageStr, const std::string& targetQID, const std::string& contryCode);
};

}  // namespace fw
