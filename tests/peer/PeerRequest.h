// One client packet as the fake game server received it, with readers for its fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace peer {

struct PeerRequest {
  int32_t size = 0;     // the size field
  int32_t number = 0;   // the message number
  int32_t version = 0;  // the protocol version (none in the 4-byte keep-alive)
  std::vector<uint8_t> bytes;
  // Problems found by the server's own checks (size against the message's fixed size, ...).
  std::vector<std::string> problems;

  int32_t i16(size_t offset) const;
  int32_t i32(size_t offset) const;
  float f32(size_t offset) const;
  std::string text(size_t offset, size_t units) const;
  // The login token the request carries, "" for messages without one.
  std::string token() const;

  // Parses one whole packet; `expectedVersion` < 0 skips the version check.
  static PeerRequest parse(const std::vector<uint8_t>& packet, int32_t expectedVersion);
};

}  // namespace peer
