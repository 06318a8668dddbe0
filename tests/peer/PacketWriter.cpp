/*
 * Builds packets in a growing byte buffer and converts text between UTF-8 and UTF-16 for both
 * directions of the protocol. The constructor reserves the header, the chained calls append in
 * wire order, and finish() pads the packet and fills in the size, so it comes last. The text
 * functions also serve the request decoding and encoding, where their round trip has to give back
 * the same units.
 */
#include "peer/PacketWriter.h"

#include <cctype>

namespace peer {
namespace {

// A byte that starts no complete sequence becomes one U+FFFD and the scan moves on by a single
// byte, so the loop always advances.
std::u16string toUnits(std::string_view s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    // Unsigned, because a negative char would pass the test for ASCII.
    const auto c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 6 && i + 1 < s.size()) {
      // C3 A9 gives (3 << 6) | 0x29 = 0xE9.
      cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
      len = 2;
    } else if ((c >> 4) == 14 && i + 2 < s.size()) {
      cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
      len = 3;
    } else if ((c >> 3) == 30 && i + 3 < s.size()) {
      cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
      len = 4;
    }
    i += len;
    // Values beyond 16 bits need a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and
    // DE00.
    if (cp >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

// Picks the shortest form for the value: U+20AC becomes E2 82 AC.
void putUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::u16string encodeUtf16(std::string_view utf8) { return toUnits(utf8); }

PacketWriter::PacketWriter(int32_t number, int32_t result, bool withResult) {
  // Holds the place of the size until finish() knows it.
  i16(0);
  i16(number);
  if (withResult) i32(result);
}

PacketWriter& PacketWriter::i16(int32_t v) {
  // Keeps the low 16 bits, so 1012 becomes F4 03 and -1 becomes FF FF.
  b_.push_back(static_cast<uint8_t>(v & 0xFF));
  b_.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
  return *this;
}

PacketWriter& PacketWriter::i32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) b_.push_back(static_cast<uint8_t>(u >> (8 * i)));
  return *this;
}

PacketWriter& PacketWriter::raw(const Bytes& b) {
  b_.insert(b_.end(), b.begin(), b.end());
  return *this;
}

PacketWriter& PacketWriter::zeros(size_t n) {
  b_.insert(b_.end(), n, 0);
  return *this;
}

PacketWriter& PacketWriter::utf16(std::string_view utf8, size_t units) {
  const std::u16string u = toUnits(utf8);
  // Text that fills the field has no terminating zero.
  for (size_t i = 0; i < units; ++i) i16(i < u.size() ? u[i] : 0);
  return *this;
}

PacketWriter& PacketWriter::half(std::string_view ascii, size_t units) {
  // Takes at most `units` bytes of text: seven characters with 24 units give 7 bytes and 41 zeros.
  for (size_t i = 0; i < 2 * units; ++i) b_.push_back(i < ascii.size() && i < units ? ascii[i] : 0);
  return *this;
}

Bytes PacketWriter::finish(size_t total) {
  // A packet already longer than `total` is not cut, and the size field states its real length.
  if (b_.size() < total) b_.resize(total, 0);
  b_[0] = static_cast<uint8_t>(b_.size() & 0xFF);
  b_[1] = static_cast<uint8_t>((b_.size() >> 8) & 0xFF);
  return b_;
}

// The caller must provide 2 x `units` readable bytes, as a full field has no zero to stop at.
std::string decodeUtf16(const uint8_t* p, size_t units) {
  std::string out;
  for (size_t i = 0; i < units; ++i) {
    char32_t u = p[2 * i] | (p[2 * i + 1] << 8);
    if (u == 0) break;
    // An unpaired surrogate is written as a three-byte sequence, which toUnits() turns back into
    // the same unit.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
      const char32_t lo = p[2 * i + 2] | (p[2 * i + 3] << 8);
      if (lo >= 0xDC00 && lo < 0xE000) {
        u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
        ++i;
      }
    }
    putUtf8(out, u);
  }
  return out;
}

Bytes fromHex(std::string_view hex) {
  Bytes out;
  int nibbles = 0;
  uint8_t cur = 0;
  for (char c : hex) {
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
    // The cast drops the older digit, so `cur` holds the last two digits at each even count.
    cur = static_cast<uint8_t>((cur << 4) | v);
    if (++nibbles % 2 == 0) out.push_back(cur);
  }
  // An odd number of digits is bad input. Blank text gives an empty result as well.
  return nibbles % 2 == 0 ? out : Bytes{};
}

}  // namespace peer
