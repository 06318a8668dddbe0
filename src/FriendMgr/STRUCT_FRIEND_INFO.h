// One friend of the friend list that the game server may ask the client to upload.
#pragma once

#include <string>

namespace fw {

struct STRUCT_FRIEND_INFO {
  std::string name;         // uploaded in MAX_NICK units
  std::string qid;          // uploaded in MAX_QUID units
  std::string thImage;      // uploaded in MAX_THIMAGE units
  std::string urlFullPath;  // the friend's page; kept locally only
};

}  // namespace fw
