// Reading the game-server client's send stack in tests: the message numbers in the order they
// were queued, and the stack emptied.
#pragma once

#include <cstdint>
#include <vector>

#include "socketNetwork/SocketMgr.h"

namespace testsupport {

inline std::vector<int32_t> takeQueued(fw::SocketMgr& socket) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < socket.queueIdx; ++i) out.push_back(socket.sendingQueue[static_cast<size_t>(i)].protocolNum);
  for (auto& slot : socket.sendingQueue) slot.clear();
  socket.queueIdx = 0;
  return out;
}

}  // namespace testsupport
