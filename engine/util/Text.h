// Text encodings: UTF-8 inside the game, UTF-16 little-endian on the wire and in some tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

std::u16string utf8ToUtf16(std::string_view s);
// Code points of a UTF-8 string; invalid bytes become U+FFFD.
std::u32string utf8ToUtf32(std::string_view s);
// One code point as UTF-8.
std::string utf32ToUtf8(char32_t cp);
std::string utf16ToUtf8(std::u16string_view s);
// Encodes into exactly `widthBytes` bytes of UTF-16LE: cut at a whole code unit (never half a
// surrogate pair), then zero-filled.
std::vector<uint8_t> toUtf16leField(std::string_view utf8, size_t widthBytes);
// Decodes a fixed-width UTF-16LE field, stopping at the first zero unit or the field's end.
std::string fromUtf16leField(std::span<const uint8_t> field);
// Percent-encodes every byte but the URL's unreserved characters (A-Z a-z 0-9 - . _ ~).
std::string percentEncode(std::string_view s);
// Number of Unicode code points in a UTF-8 string.
size_t codePoints(std::string_view s);

}  // namespace engine::text
