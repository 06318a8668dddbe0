// The stage the login road has reached; the player-record reply sets it and nothing reads it.
#pragma once

#include <cstdint>

namespace fw {

class LoginMgr {
 public:
  LoginMgr() = delete;
  static inline int32_t loginProcessLevel = 0;
};

}  // namespace fw
