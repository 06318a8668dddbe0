/*
 * Converts between UTF-8, UTF-16, UTF-32 and fixed-width little-endian fields, and percent-encodes
 * raw bytes. The UTF-8 readers all step through their input with next, which moves on by at least
 * one byte, so their loops end and malformed input becomes U+FFFD instead of stopping the
 * conversion.
 */
#include "engine/util/Text.h"

#include <cctype>

namespace engine::text {
namespace {

// Decodes one code point; invalid bytes yield U+FFFD and advance by one.
char32_t next(std::string_view s, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  // Checks the bounds before the byte, so a sequence cut off by the end of the text is not read
  // past it.
  auto cont = [&](size_t k) { return i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80; };
  if (c < 0x80) {
    ++i;
    return c;
  }
  if ((c & 0xE0) == 0xC0 && cont(1)) {
    char32_t cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
    i += 2;
    // An overlong form is replaced as a whole: C0 80 gives one U+FFFD for both bytes.
    return cp < 0x80 ? U'\uFFFD' : cp;
  }
  if ((c & 0xF0) == 0xE0 && cont(1) && cont(2)) {
    char32_t cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
    i += 3;
    // Surrogates are no characters in UTF-8: ED A0 80 decodes to D800 and is replaced.
    return (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) ? U'\uFFFD' : cp;
  }
  if ((c & 0xF8) == 0xF0 && cont(1) && cont(2) && cont(3)) {
    char32_t cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
    i += 4;
    return (cp < 0x10000 || cp > 0x10FFFF) ? U'\uFFFD' : cp;
  }
  ++i;
  return U'\uFFFD';
}

void append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    char32_t cp = next(s, i);
    if (cp >= 0x10000) {
      // The 20 bits left are split ten and ten: U+1F600 leaves F600, which gives D83D and DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string utf32ToUtf8(char32_t cp) {
  std::string out;
  append(out, cp);
  return out;
}

std::u32string utf8ToUtf32(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) out.push_back(next(s, i));
  return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t u = s[i];
    // Only a high surrogate directly followed by a low one makes a pair; a lone half falls to the
    // next branch.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    append(out, u);
  }
  return out;
}

// The result is exactly widthBytes long, cut or padded with zeros. Text that fills the field
// leaves no terminator.
std::vector<uint8_t> toUtf16leField(std::string_view utf8, size_t widthBytes) {
  std::vector<uint8_t> out(widthBytes, 0);
  const std::u16string u = utf8ToUtf16(utf8);
  size_t units = widthBytes / 2;
  if (u.size() < units) units = u.size();
  // A cut must not split a pair. With 4 bytes for "a" and U+1F600, three units, the limit of 2
  // would end on D83D, so only "a" is kept.
  if (units > 0 && units < u.size() && u[units - 1] >= 0xD800 && u[units - 1] <= 0xDBFF) --units;
  for (size_t i = 0; i < units; ++i) {
    out[2 * i] = static_cast<uint8_t>(u[i] & 0xFF);
    out[2 * i + 1] = static_cast<uint8_t>(u[i] >> 8);
  }
  return out;
}

std::string fromUtf16leField(std::span<const uint8_t> field) {
  std::u16string u;
  // Ends at the first zero unit or the end of the field, so a full field needs no terminator; an
  // odd last byte is ignored.
  for (size_t i = 0; i + 1 < field.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(field[i] | (field[i + 1] << 8));
    if (c == 0) break;
    u.push_back(c);
  }
  return utf16ToUtf8(u);
}

std::string percentEncode(std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  // Unsigned bytes keep isalnum within its valid range and the shift below within 0 to 15: C3 A9
  // becomes %C3%A9.
  for (const unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

size_t codePoints(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    // Only the step matters here, so each replaced sequence counts as one, matching the length of
    // utf8ToUtf32.
    next(s, i);
    ++n;
  }
  return n;
}

}  // namespace engine::text
