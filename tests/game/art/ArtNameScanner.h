// Finds the art and sound names that game sources pass as string literals to the asset calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace arttest {

struct FetchedName {
  enum Kind { Texture, Frames, Sound };
  Kind kind;
  std::string name;
  std::string where;  // file:line
};

class ArtNameScanner {
 public:
  // Calls whose first argument, when it is a whole string literal, names a picture, a frame prefix or
  // a sound. Helpers that forward a literal to the asset calls belong here too.
  static const std::vector<std::pair<std::string, FetchedName::Kind>>& calls();
  // Scans C++ text: comments are skipped, adjacent literals joined, escapes decoded.
  static std::vector<FetchedName> scan(std::string_view source, const std::string& file);
  // Scans every .cpp and .h below `dir`.
  static std::vector<FetchedName> scanTree(const std::string& dir);
};

}  // namespace arttest
