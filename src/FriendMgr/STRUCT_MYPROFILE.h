// The player's own profile as the servers and the friend model see it.
#pragma once

#include <string>

namespace fw {

struct STRUCT_MYPROFILE {
  std::string name;  // display name from a sign-in or the account store
  std::string qid;
  std::string thImage;
  std::string phoneNumber;
  std::string countryCode;
};

}  // namespace fw
