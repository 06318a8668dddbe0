// The answer of a native call that can fail: ok, or a message for the caller's log line.
#pragma once

#include <string>

namespace engine {

struct NativeStatus {
  bool ok = true;
  std::string message;
  static NativeStatus failure(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};

}  // namespace engine
