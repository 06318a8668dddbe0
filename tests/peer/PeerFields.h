// The game server's own reading of the client's requests, field by field: where each field sits,
// its width, and the packet that a set of field values must make. A request whose bytes differ from
// the packet its decoded fields make carries something outside its fields (stray bytes, text not
// zero-filled, a wrong width).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "peer/PacketWriter.h"
#include "peer/PeerRequest.h"

namespace peer {

struct FieldValue {
  int32_t number = 0;
  std::string text;
  bool operator==(const FieldValue&) const = default;
};
// Field names: "coins", "key[2]", "car[4].enchant", ...; the header's size, number and version are
// not among them.
using Fields = std::map<std::string, FieldValue>;

// True for the requests whose every byte this server reads.
bool hasFieldLayout(int32_t request);
// Where the last field of the layout ends (the message's size when the layout is whole); 0 without one.
size_t layoutEnd(int32_t request);
// Every field of the request by this server's layout; empty for requests without one.
Fields decodeFields(const PeerRequest& request);
// The packet these values make: header, every field at its place, zeros elsewhere.
Bytes encodeRequest(int32_t request, int32_t version, const Fields& fields);

}  // namespace peer
