// One mail of the mailbox: its kind, the server's number, the sender and the attached gift.
#pragma once

#include <cstdint>
#include <string>

namespace fw {

struct STRUCT_MAIL_BOX_ITEM_LIST {
  int32_t msgType = 0;    // 0 an empty entry (dropped), 3 operator mail
  int32_t msgNumber = 0;  // sent back to claim the gift
  std::string name;       // sender, at most MAX_NICK units
  int32_t giftIndex = 0;  // item id of the gift
  int32_t quantity = 0;
  bool isAttached = false;
};

}  // namespace fw
