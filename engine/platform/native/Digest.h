// SHA-256 and base64 (OpenSSL's libcrypto), for the desktop store's receipts and signatures.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine::digest {

std::array<uint8_t, 32> sha256(std::string_view data);
std::string base64(std::span<const uint8_t> data);
std::string hex(std::span<const uint8_t> data);

}  // namespace engine::digest
