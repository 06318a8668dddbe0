// A friend the game server nominated for a key gift: portal id (empty for none) and nickname.
#pragma once

#include <string>

namespace fw {

struct STRUCT_NOMINATION_FRIEND {
  std::string quid;
  std::string nick;
};

}  // namespace fw
