// The friend-invitation window; for now only its count of credited invitations, kept in the profile.
#pragma once

#include <cstdint>

namespace fw {

class InviteWindow {
 public:
  // Friend invitations credited so far; start-up sets it to 0 before the profile loads.
  static inline int32_t g_curInviteCheckCnt = 0;
};

}  // namespace fw
