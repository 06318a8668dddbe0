// What the recording fakes of the native services keep: every call in order, with its arguments as
// text, for tests to read back.
#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

struct NativeCall {
  std::string name;
  std::vector<std::string> args;
  bool operator==(const NativeCall&) const = default;
};

class CallRecorder {
 public:
  template <class... A>
  void record(std::string name, const A&... args) {
    calls_.push_back({std::move(name), {toText(args)...}});
  }
  const std::vector<NativeCall>& calls() const { return calls_; }
  std::vector<std::string> callNames() const;
  size_t count(std::string_view name) const;
  // The last call of that name, or null.
  const NativeCall* last(std::string_view name) const;
  void clearCalls() { calls_.clear(); }

  static std::string toText(const std::string& s) { return s; }
  static std::string toText(const char* s) { return s; }
  static std::string toText(bool b) { return b ? "true" : "false"; }
  static std::string toText(const std::vector<std::string>& v);
  template <class N>
  requires std::is_arithmetic_v<N>
  static std::string toText(N n) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, n);
    return std::string(buf, r.ptr);
  }

 private:
  std::vector<NativeCall> calls_;
};

}  // namespace engine
