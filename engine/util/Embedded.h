// Files embedded in the executable at build time (data tables, art, sounds), found by name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Embedded {
 public:
  // Registers a bundle written by the fwbundle tool. Called by generated code at start-up.
  static void addBundle(std::string_view bundleName, const unsigned char* data, size_t size);
  // The bytes of an embedded file ("data/itemList.json"); empty when there is none.
  static std::span<const uint8_t> find(std::string_view name);
  static bool has(std::string_view name);
  static std::string text(std::string_view name);
  // Every embedded name that starts with `prefix`, sorted.
  static std::vector<std::string> list(std::string_view prefix = {});
  // Adds or replaces one file from memory (tests use this for small fixtures). The bytes are copied.
  static void put(std::string_view name, std::span<const uint8_t> bytes);
  static void put(std::string_view name, std::string_view text);
  static void remove(std::string_view name);
};

}  // namespace engine
