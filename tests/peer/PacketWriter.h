// Builds server packets byte by byte, little-endian, with its own text encoding (independent of
// the game's encoder, so that each checks the other).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace peer {

using Bytes = std::vector<uint8_t>;

class PacketWriter {
 public:
  // A reply: size (set by finish), number and, unless `withResult` is false, the result code.
  PacketWriter(int32_t number, int32_t result, bool withResult = true);
  PacketWriter& i16(int32_t v);
  PacketWriter& i32(int32_t v);
  PacketWriter& raw(const Bytes& b);
  PacketWriter& zeros(size_t n);
  // `units` UTF-16LE units of `utf8`, cut or zero-filled.
  PacketWriter& utf16(std::string_view utf8, size_t units);
  // A half-read field: the text's bytes at the start of 2 x `units` bytes.
  PacketWriter& half(std::string_view ascii, size_t units);
  // Zero-fills up to `total` bytes, writes the size field and returns the packet.
  Bytes finish(size_t total = 0);

 private:
  Bytes b_;
};

// UTF-16 code units of UTF-8 text (the server's own encoder).
std::u16string encodeUtf16(std::string_view utf8);
// Decodes UTF-16LE units (stopping at a zero unit) to UTF-8.
std::string decodeUtf16(const uint8_t* p, size_t units);
// Parses hexadecimal text ("0a 00 e9 03", spaces allowed); empty on bad input.
Bytes fromHex(std::string_view hex);

}  // namespace peer
