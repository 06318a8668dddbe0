/*
 * Turns bytes into a SHA-256 digest, base64 text or lowercase hex. The functions keep no state, so
 * the digest can go straight into either encoder.
 */
#include "engine/platform/native/Digest.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

namespace engine::digest {

std::array<uint8_t, 32> sha256(std::string_view data) {
  std::array<uint8_t, 32> out{};
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data());
  return out;
}

std::string base64(std::span<const uint8_t> data) {
  // EVP_EncodeBlock writes 4 characters for every 3 bytes begun, then a terminating zero.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
  // Drops the terminating zero: a 32-byte digest gets a buffer of 45 and leaves a string of 44.
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

std::string hex(std::span<const uint8_t> data) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : data) {
    // High half first, so the byte 10 becomes "0a" and the text is always twice the input's
    // length.
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

}  // namespace engine::digest
