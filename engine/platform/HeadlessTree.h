// The text dump of the display list that scripted runs write: one line per object, indented by
// depth, with its class, name, its box on the stage (x, y, width and height after every parent's
// transform), its own visibility and its texture name (and a text field's text).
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
