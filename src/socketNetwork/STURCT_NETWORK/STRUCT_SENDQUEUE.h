// One slot of the game-server client's send stack: a message number and its request data.
#pragma once

#include <cstdint>

#include "engine/util/Json.h"

namespace fw {

// Request data: a record of named values that the message's builder reads when the request is
// sent (`pageNum`, `msgNumber`, `buyitemStr`, the run record of SaveGameOver, ...); null for none.
using SocketData = engine::json::Value;

struct STRUCT_SENDQUEUE {
  int32_t protocolNum = 0;
  SocketData data;

  void clear() {
    protocolNum = 0;
    data = nullptr;
  }
};

}  // namespace fw
