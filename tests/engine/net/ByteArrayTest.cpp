#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/net/ByteArray.h"

namespace {

using engine::ByteArray;
using Bytes = std::vector<uint8_t>;

TEST(ByteArray, MixedWritesAreLittleEndianAndPacked) {
  ByteArray b;
  b.writeShort(0);  // size placeholder, patched below as a packet header is
  b.writeShort(1001);
  b.writeInt(-2);
  b.writeByte(0x1FF);  // keeps the low 8 bits
  b.writeShort(0x12345);
  b.writeUnsignedInt(0xA1B2C3D4u);
  b.writeFloat(1.5f);
  b.writeDouble(-0.25);
  const size_t end = b.position();
  b.setPosition(0);
  b.writeShort(static_cast<int32_t>(b.length()));
  EXPECT_EQ(b.position(), 2u);
  b.setPosition(end);

  const Bytes expected = {27,   0,    0xE9, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x45, 0x23, 0xD4, 0xC3, 0xB2,
                          0xA1, 0x00, 0x00, 0xC0, 0x3F, 0,    0,    0,    0,    0,    0,    0xD0, 0xBF};
  EXPECT_EQ(b.bytes(), expected);
  EXPECT_EQ(b.bytesAvailable(), 0u);
}

TEST(ByteArray, ReadsBackSignedUnsignedAndReals) {
  ByteArray b;
  b.writeByte(-128);
  b.writeByte(200);
  b.writeShort(-32768);
  b.writeShort(65535);
  b.writeInt(std::numeric_limits<int32_t>::min());
  b.writeUnsignedInt(4000000000u);
  b.writeFloat(-3.25f);
  b.writeDouble(1e300);
  b.setPosition(0);
  EXPECT_EQ(b.readByte(), -128);
  EXPECT_EQ(b.readUnsignedByte(), 200);
  EXPECT_EQ(b.readShort(), -32768);
  EXPECT_EQ(b.readUnsignedShort(), 65535);
  EXPECT_EQ(b.readInt(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(b.readUnsignedInt(), 4000000000u);
  EXPECT_EQ(b.readFloat(), -3.25f);
  EXPECT_EQ(b.readDouble(), 1e300);
  EXPECT_FALSE(b.failed());
  // An int16 written and read back as signed: the server's size field of 0xFFFF is -1, not 65535.
  b.setPosition(4);
  EXPECT_EQ(b.readShort(), -1);
}

struct FieldCase {
  const char* name;
  const char* text;
  size_t units;
  Bytes expected;
};

TEST(ByteArray, Utf16FieldsArePaddedAndCutToTheirWidth) {
  const FieldCase cases[] = {
      {"shorter text is zero-filled", "ab", 4, {'a', 0, 'b', 0, 0, 0, 0, 0}},
      {"exact fit has no terminator", "abcd", 4, {'a', 0, 'b', 0, 'c', 0, 'd', 0}},
      {"one unit longer loses its last unit", "abcde", 4, {'a', 0, 'b', 0, 'c', 0, 'd', 0}},
      {"empty text is all zeros", "", 3, {0, 0, 0, 0, 0, 0}},
      {"Korean text as UTF-16LE", "\xEC\x9A\xB4\xEC\x98\x81\xEC\x9E\x90", 3, {0xB4, 0xC6, 0x01, 0xC6, 0x90, 0xC7}},
      {"a surrogate pair is never halved", "a\xF0\x9F\x98\x80", 2, {'a', 0, 0, 0}},
  };
  for (const auto& c : cases) {
    ByteArray b;
    b.writeShort(7);
    b.writeUtf16Field(c.text, c.units);
    b.writeShort(9);
    ASSERT_EQ(b.length(), 4 + 2 * c.units) << c.name;
    EXPECT_EQ(Bytes(b.bytes().begin() + 2, b.bytes().end() - 2), c.expected) << c.name;
    b.setPosition(2);
    const std::string back = b.readUtf16Field(c.units);
    EXPECT_EQ(b.readShort(), 9) << c.name << ": the field is consumed whole";
    EXPECT_EQ(back, std::string(c.text).substr(0, back.size())) << c.name;
  }
}

TEST(ByteArray, TextFieldsAreDecodedWithinTheirWidth) {
  // A field with no zero unit ends at its width; the bytes after it belong to the next field.
  ByteArray b(Bytes{'h', 0, 'i', 0, 'X', 0, 0, 0});
  EXPECT_EQ(b.readUtf16Field(2), "hi");
  EXPECT_EQ(b.position(), 4u);
  ByteArray u(Bytes{'t', 'o', 'k', 0, 'z', 'z', 'A'});
  EXPECT_EQ(u.readUTFBytes(6), "tok");
  EXPECT_EQ(u.readUTFBytes(1), "A");
  ByteArray bad(Bytes{0xFF, 'a'});
  EXPECT_EQ(bad.readUTFBytes(2),
            "\xEF\xBF\xBD"
            "a");
}

TEST(ByteArray, ReadingPastTheEndFailsCleanly) {
  ByteArray b(Bytes{1, 2, 3});
  EXPECT_EQ(b.readShort(), 0x0201);
  EXPECT_FALSE(b.failed());
  EXPECT_EQ(b.readInt(), 0);
  EXPECT_TRUE(b.failed());
  EXPECT_EQ(b.position(), b.length());
  // Every later read fails too and returns nothing.
  EXPECT_EQ(b.readByte(), 0);
  EXPECT_EQ(b.readDouble(), 0);
  EXPECT_TRUE(b.readBytes(1).empty());
  EXPECT_EQ(b.readUtf16Field(100000), "");
  EXPECT_EQ(b.readUTFBytes(std::numeric_limits<size_t>::max()), "");
  b.skip(1);
  EXPECT_TRUE(b.failed());

  ByteArray empty;
  EXPECT_EQ(empty.readUnsignedShort(), 0);
  EXPECT_TRUE(empty.failed());
  empty.clear();
  EXPECT_FALSE(empty.failed());
}

TEST(ByteArray, PositionLengthAndOverwrite) {
  ByteArray b;
  b.writeInt(0x11223344);
  b.setPosition(1);
  b.writeShort(0);  // overwrites in place
  EXPECT_EQ(b.length(), 4u);
  EXPECT_EQ(b.bytes(), (Bytes{0x44, 0, 0, 0x11}));
  b.setPosition(100);  // held at the end
  EXPECT_EQ(b.position(), 4u);
  b.setLength(2);
  EXPECT_EQ(b.position(), 2u);
  b.setLength(5);
  EXPECT_EQ(b.bytes(), (Bytes{0x44, 0, 0, 0, 0}));
  b.setPosition(0);
  b.writeBytes(std::span(b.bytes().data() + 0, 2));  // aliasing source
  EXPECT_EQ(b.bytesAvailable(), 3u);
}

}  // namespace
