// What the request builders share: reading a field of the entry's data object and the common
// steps of a message whose body opens with the token.
#pragma once

#include <cstdint>
#include <string>

#include "engine/net/ByteArray.h"
#include "socketNetwork/SocketMgr.h"

namespace fw::request {

// An integer field of the data object, or `fallback` when there is no object or no such number.
inline int32_t dataInt(const SocketData& data, const char* key, int32_t fallback) {
  if (!data.is_object()) return fallback;
  const auto it = data.find(key);
  if (it == data.end() || !it->is_number()) return fallback;
  return it->get<int32_t>();
}

// A text field of the data object; empty when absent or not text.
inline std::string dataText(const SocketData& data, const char* key) {
  if (!data.is_object()) return {};
  const auto it = data.find(key);
  if (it == data.end() || !it->is_string()) return {};
  return it->get<std::string>();
}

// The common steps of a message whose body opens with the token: `body` writes what follows it.
template <class Body>
void sendWithToken(SocketMgr& mgr, int32_t protocolNum, Body body) {
  if (!mgr.readyToSend()) return;
  engine::ByteArray p = mgr.newPacket(protocolNum);
  mgr.writeToken(p);
  body(p);
  mgr.sendPacket(p);
}

}  // namespace fw::request
