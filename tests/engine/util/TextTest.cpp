/*
 * Checks the text helpers that convert between UTF-8 strings, UTF-16LE byte fields of a fixed
 * width, and UTF-32. The field tests first pin the exact bytes written, then read fields back,
 * including some the writer would not make. The decoding test holds bad input to two conditions at
 * once: the forbidden code point is absent and a replacement character is present.
 */
#include "engine/util/Text.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(Text, Utf16leFieldsArePaddedAndCutWithoutSplittingAPair) {
  struct Case {
    const char* text;
    size_t width;
    Bytes out;
  };
  const Case cases[] = {
      {"AB", 6, {'A', 0, 'B', 0, 0, 0}},
      {"ABCD", 4, {'A', 0, 'B', 0}},
      {"한", 4, {0x5C, 0xD5, 0, 0}},
      // U+1F600 is the pair D83D DE00: it fits whole or not at all.
      {"A\xF0\x9F\x98\x80", 6, {'A', 0, 0x3D, 0xD8, 0x00, 0xDE}},
      {"A\xF0\x9F\x98\x80", 4, {'A', 0, 0, 0}},
      {"A\xF0\x9F\x98\x80", 5, {'A', 0, 0, 0, 0}},
      {"AB", 3, {'A', 0, 0}},  // an odd width leaves its last byte zero
      {"", 2, {0, 0}},
      {"AB", 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(text::toUtf16leField(c.text, c.width), c.out) << c.text << " @" << c.width;
}

TEST(Text, FieldsReadBackToTheFirstZero) {
  // This takes 11 UTF-16 units, or 22 bytes, so the 64-byte field ends in zeros and the reader has
  // to stop at them.
  const std::string s = "퐁다루네 car 😀";
  EXPECT_EQ(text::fromUtf16leField(text::toUtf16leField(s, 64)), s);
  const Bytes stopped = {'h', 0, 'i', 0, 0, 0, 'x', 0};
  EXPECT_EQ(text::fromUtf16leField(stopped), "hi");
  const Bytes odd = {'h', 0, 'i'};
  EXPECT_EQ(text::fromUtf16leField(odd), "h");
  // Read low byte first this is D83D, the first half of a pair, with a plain letter after it: the
  // half is replaced and the letter kept.
  const Bytes loneSurrogate = {0x3D, 0xD8, 'a', 0};
  EXPECT_EQ(text::fromUtf16leField(loneSurrogate),
            "\xEF\xBF\xBD"
            "a");
}

TEST(Text, InvalidUtf8BecomesReplacementCharacters) {
  struct Case {
    std::string in;
    char32_t forbidden;  // what a careless decoder would let through
  };
  const Case cases[] = {
      {"a\xFF"
       "b",
       0xFF},
      {"\xC0\xAF", U'/'},              // an overlong slash
      {"\xED\xA0\x80", 0xD800},        // an encoded surrogate
      {"\xF4\x90\x80\x80", 0x110000},  // beyond Unicode
      {"\xE2\x82", 0x2082},            // cut short
  };
  for (const Case& c : cases) {
    const std::u32string out = text::utf8ToUtf32(c.in);
    EXPECT_EQ(out.find(c.forbidden), std::u32string::npos) << c.in;
    EXPECT_NE(out.find(U'\uFFFD'), std::u32string::npos) << c.in;
  }
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xFF
  // escape.
  EXPECT_EQ(text::utf8ToUtf32("a\xFF"
                              "b"),
            U"a\uFFFDb");
  EXPECT_EQ(text::utf8ToUtf32("코인"), U"코인");
  EXPECT_EQ(text::codePoints("코인 10"), 5u);
  EXPECT_EQ(text::utf16ToUtf8(text::utf8ToUtf16("A😀한")), "A😀한");
}

}  // namespace
}  // namespace engine
