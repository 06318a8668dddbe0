/*
 * Turns a raw packet into a request whose fields can be read by offset. Parsing copies the bytes,
 * reads the header through the same bounds-checked readers that callers use later, and records
 * mismatches in the problem list instead of rejecting the packet. Numbers are little-endian, and a
 * field running past the end reads as 0 or empty text.
 */
#include "peer/PeerRequest.h"

#include <cstring>

#include "peer/PacketWriter.h"
#include "peer/PeerLayouts.h"

namespace peer {

int32_t PeerRequest::i16(size_t offset) const {
  if (offset + 2 > bytes.size()) return 0;
  // The cast restores the sign: bytes FF FF combine to 65535 and come out as -1.
  return static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

int32_t PeerRequest::i32(size_t offset) const {
  if (offset + 4 > bytes.size()) return 0;
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
  return static_cast<int32_t>(v);
}

float PeerRequest::f32(size_t offset) const {
  const auto bits = static_cast<uint32_t>(i32(offset));
  float f = 0;
  // Copying the bits avoids an aliasing violation; 0x3F800000 becomes 1.0.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

std::string PeerRequest::text(size_t offset, size_t units) const {
  if (offset + 2 * units > bytes.size()) return {};
  return decodeUtf16(bytes.data() + offset, units);
}

std::string PeerRequest::token() const {
  const int at = tokenOffset(number);
  return at < 0 ? std::string() : text(static_cast<size_t>(at), kTokenUnits);
}

PeerRequest PeerRequest::parse(const std::vector<uint8_t>& packet, int32_t expectedVersion) {
  PeerRequest r;
  // The bytes must be in place before the header reads below, which take them from here.
  r.bytes = packet;
  r.size = r.i16(0);
  r.number = r.i16(2);
  if (r.number != kKeepAlive) r.version = r.i16(4);
  const size_t fixed = requestSize(r.number);
  if (fixed == 0) r.problems.push_back("unknown message " + std::to_string(r.number));
  // A negative size field converts to a huge unsigned value, so it also counts as a mismatch.
  if (fixed != 0 && static_cast<size_t>(r.size) != fixed) {
    r.problems.push_back("message " + std::to_string(r.number) + " has size " + std::to_string(r.size) + ", expected " +
                         std::to_string(fixed));
  }
  if (r.number != kKeepAlive && expectedVersion >= 0 && r.version != expectedVersion) {
    r.problems.push_back("message " + std::to_string(r.number) + " has version " + std::to_string(r.version));
  }
  return r;
}

}  // namespace peer
