/*
 * Moves values in and out of a byte vector through one shared position. Every write gets its room
 * from reserve and every read gets its bytes from take, so bounds, position and failure flag are
 * handled there. Numbers are put together by shifts, which makes the stored order independent of
 * the host's byte order.
 */
#include "engine/net/ByteArray.h"

#include <bit>
#include <cstring>

#include "engine/util/Text.h"

namespace engine {

void ByteArray::setLength(size_t n) {
  bytes_.resize(n, 0);
  // take subtracts pos_ from the size without a sign, so a position past the end would wrap to a
  // huge remainder.
  if (pos_ > n) pos_ = n;
}

void ByteArray::clear() {
  bytes_.clear();
  pos_ = 0;
  failed_ = false;
}

// Overwrites existing bytes and grows only by the shortfall: with 10 bytes and position 8,
// reserving 4 makes the length 12. The pointer holds until the vector next reallocates.
uint8_t* ByteArray::reserve(size_t n) {
  if (pos_ + n > bytes_.size()) bytes_.resize(pos_ + n, 0);
  uint8_t* at = bytes_.data() + pos_;
  pos_ += n;
  return at;
}

const uint8_t* ByteArray::take(size_t n) {
  // Comparing with what remains, not with pos_ + n, keeps a huge n from overflowing the sum.
  if (n > bytes_.size() - pos_) {
    pos_ = bytes_.size();
    failed_ = true;
    return nullptr;
  }
  const uint8_t* at = bytes_.data() + pos_;
  pos_ += n;
  return at;
}

// n may be at most 4, since shifting a 32-bit value by 32 or more is undefined.
void ByteArray::writeLe(uint32_t v, size_t n) {
  uint8_t* at = reserve(n);
  for (size_t i = 0; i < n; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t ByteArray::readLe(size_t n) {
  const uint8_t* at = take(n);
  // Zero is also a legal value, so only failed() tells the two apart.
  if (at == nullptr) return 0;
  uint32_t v = 0;
  for (size_t i = 0; i < n; ++i) v |= static_cast<uint32_t>(at[i]) << (8 * i);
  return v;
}

void ByteArray::writeByte(int32_t v) { writeLe(static_cast<uint32_t>(v), 1); }
void ByteArray::writeShort(int32_t v) { writeLe(static_cast<uint32_t>(v), 2); }
void ByteArray::writeInt(int32_t v) { writeLe(static_cast<uint32_t>(v), 4); }
void ByteArray::writeUnsignedInt(uint32_t v) { writeLe(v, 4); }
void ByteArray::writeFloat(float v) { writeLe(std::bit_cast<uint32_t>(v), 4); }

void ByteArray::writeDouble(double v) {
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  // The low half goes first, so the two writes form one little-endian 64-bit value.
  writeLe(static_cast<uint32_t>(bits), 4);
  writeLe(static_cast<uint32_t>(bits >> 32), 4);
}

void ByteArray::writeBytes(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return;
  // The source may alias this buffer; copy before the buffer can move.
  const std::vector<uint8_t> copy(bytes.begin(), bytes.end());
  std::memcpy(reserve(copy.size()), copy.data(), copy.size());
}

void ByteArray::writeUTFBytes(std::string_view utf8) {
  writeBytes(std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
}

void ByteArray::writeUtf16Field(std::string_view utf8, size_t units) {
  writeBytes(text::toUtf16leField(utf8, units * 2));
}

// The cast decides the sign: byte 0xFF reads as -1 here and as 255 from readUnsignedByte.
int8_t ByteArray::readByte() { return static_cast<int8_t>(readLe(1)); }
uint8_t ByteArray::readUnsignedByte() { return static_cast<uint8_t>(readLe(1)); }
int16_t ByteArray::readShort() { return static_cast<int16_t>(readLe(2)); }
uint16_t ByteArray::readUnsignedShort() { return static_cast<uint16_t>(readLe(2)); }
int32_t ByteArray::readInt() { return static_cast<int32_t>(readLe(4)); }
uint32_t ByteArray::readUnsignedInt() { return readLe(4); }
float ByteArray::readFloat() { return std::bit_cast<float>(readLe(4)); }

double ByteArray::readDouble() {
  const uint8_t* at = take(8);
  if (at == nullptr) return 0;
  uint64_t bits = 0;
  for (size_t i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(at[i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

std::vector<uint8_t> ByteArray::readBytes(size_t n) {
  const uint8_t* at = take(n);
  if (at == nullptr) return {};
  return std::vector<uint8_t>(at, at + n);
}

std::string ByteArray::readUTFBytes(size_t n) {
  const uint8_t* at = take(n);
  if (at == nullptr) return {};
  const auto* chars = reinterpret_cast<const char*>(at);
  const void* zero = std::memchr(chars, 0, n);
  // The bytes 'a', 'b', 0, 'c' with n = 4 give "ab", while the position has already moved by 4.
  const size_t len = zero == nullptr ? n : static_cast<size_t>(static_cast<const char*>(zero) - chars);
  // Pass the bytes through the UTF-16 round trip so malformed sequences become U+FFFD.
  return text::utf16ToUtf8(text::utf8ToUtf16(std::string_view(chars, len)));
}

std::string ByteArray::readUtf16Field(size_t units) {
  const uint8_t* at = take(units * 2);
  if (at == nullptr) return {};
  return text::fromUtf16leField(std::span(at, units * 2));
}

void ByteArray::skip(size_t n) { take(n); }

}  // namespace engine
