// The text dump of the display list that scripted runs write: one line per object, indented by
// depth, with its class, name, position, size, visibility and texture name.
#pragma once

#include <string>

namespace engine {

class DisplayObject;

class HeadlessTree {
 public:
  static std::string dump(const DisplayObject& root);
  // Logs and returns false when the file cannot be written.
  static bool write(const DisplayObject& root, const std::string& path);
};

}  // namespace engine
