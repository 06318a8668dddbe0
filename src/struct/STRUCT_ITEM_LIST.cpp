/*
 * Converts item texts between UTF-8 and pairs of UTF-16 bytes, low byte first, so 0x1234 is held
 * as 0x34 0x12; a character outside the basic plane takes two such pairs.
 */
#include "struct/STRUCT_ITEM_LIST.h"

#include "engine/util/Text.h"

namespace fw {

std::string STRUCT_ITEM_LIST::text(const Utf16Buffer& buffer) {
  std::u16string units;
  units.reserve(buffer.size() / 2);
  // Testing i + 1 keeps both reads in range: 5 bytes give two units.
  for (size_t i = 0; i + 1 < buffer.size(); i += 2)
    units.push_back(static_cast<char16_t>(buffer[i] | (static_cast<uint16_t>(buffer[i + 1]) << 8)));
  return engine::text::utf16ToUtf8(units);
}

STRUCT_ITEM_LIST::Utf16Buffer STRUCT_ITEM_LIST::utf16(std::string_view utf8) {
  const std::u16string units = engine::text::utf8ToUtf16(utf8);
  Utf16Buffer out;
  out.reserve(units.size() * 2);
  for (char16_t u : units) {
    out.push_back(static_cast<uint8_t>(u & 0xff));
    out.push_back(static_cast<uint8_t>(u >> 8));
  }
  return out;
}

}  // namespace fw
