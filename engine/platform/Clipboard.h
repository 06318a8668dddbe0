// The system clipboard for plain text: SDL's while video is up, else one kept in this process.
#pragma once

#include <string>

namespace engine {

class Clipboard {
 public:
  static Clipboard& instance();
  void clear();
  void setText(const std::string& text);
  std::string text() const;

 private:
  Clipboard() = default;
  std::string local_;
};

}  // namespace engine
