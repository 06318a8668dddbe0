// A growable little-endian byte buffer with a read/write position, as the wire protocols use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes go to the position and extend the buffer as needed. A read that would pass the end reads
// nothing, returns zero or an empty value, moves the position to the end and raises the sticky
// `failed()` flag, so a parser can read a whole record and test the flag once.
class ByteArray {
 public:
  ByteArray() = default;
  explicit ByteArray(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  ByteArray(const uint8_t* data, size_t size) : bytes_(data, data + size) {}
  explicit ByteArray(std::span<const uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}

  size_t length() const { return bytes_.size(); }
  // Shortens (the position follows) or zero-extends the buffer.
  void setLength(size_t n);
  size_t position() const { return pos_; }
  // Positions past the end are held at the end.
  void setPosition(size_t p) { pos_ = p < bytes_.size() ? p : bytes_.size(); }
  size_t bytesAvailable() const { return bytes_.size() - pos_; }
  void clear();

  bool failed() const { return failed_; }
  void clearFailed() { failed_ = false; }

  std::span<const uint8_t> data() const { return bytes_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  // Integers keep their low bits: writeShort(0x12345) writes 0x2345.
  void writeByte(int32_t v);
  void writeShort(int32_t v);
  void writeInt(int32_t v);
  void writeUnsignedInt(uint32_t v);
  void writeFloat(float v);
  void writeDouble(double v);
  void writeBytes(std::span<const uint8_t> bytes);
  // UTF-8 bytes of the text, no length and no terminator.
  void writeUTFBytes(std::string_view utf8);
  // A text field of exactly `units` UTF-16LE code units: cut at a whole character, zero-filled.
  void writeUtf16Field(std::string_view utf8, size_t units);

  int8_t readByte();
  uint8_t readUnsignedByte();
  int16_t readShort();
  uint16_t readUnsignedShort();
  int32_t readInt();
  uint32_t readUnsignedInt();
  float readFloat();
  double readDouble();
  // `n` raw bytes; empty (and failed) when fewer remain.
  std::vector<uint8_t> readBytes(size_t n);
  // `n` bytes read as UTF-8 text that ends at the first zero byte; all `n` bytes are consumed.
  std::string readUTFBytes(size_t n);
  // A field of `units` UTF-16LE code units (2 x units bytes); the text ends at the first zero unit.
  std::string readUtf16Field(size_t units);
  // Moves the position forward by `n` bytes (fails like a read when fewer remain).
  void skip(size_t n);

 private:
  // Makes room for `n` bytes at the position and returns where they go.
  uint8_t* reserve(size_t n);
  // Returns the next `n` bytes and advances, or nullptr after marking the failure.
  const uint8_t* take(size_t n);
  uint32_t readLe(size_t n);
  void writeLe(uint32_t v, size_t n);

  std::vector<uint8_t> bytes_;
  size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace engine
