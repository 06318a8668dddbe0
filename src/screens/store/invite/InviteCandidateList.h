// The scrolled content of an invitation list: its rows and how far it may be scrolled up. No
// source of candidates exists, so it holds none; rows added later are freed with it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/Sprite.h"

namespace fw {

template <class Row>
class InviteCandidateList : public engine::Sprite {
 public:
  int32_t lastYPos = 0;
  std::vector<std::shared_ptr<Row>> vecFriendList;

  void destroy() {
    for (auto& row : vecFriendList) {
      row->destroy();
      row->removeFromParent(true);
    }
    vecFriendList.clear();
  }
};

}  // namespace fw
