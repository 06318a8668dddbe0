// The game's diagnostic line: values joined with ", ", a null value written as "[null]".
#pragma once

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace fw {

namespace logdetail {

void sink(const std::string& line);

template <class T>
void put(std::ostringstream& out, const T& v) {
  if constexpr (std::is_same_v<T, std::nullptr_t>) {
    out << "[null]";
  } else if constexpr (std::is_array_v<T>) {
    out << v;  // a text literal is never null
  } else if constexpr (std::is_same_v<T, bool>) {
    out << (v ? "true" : "false");
  } else if constexpr (std::is_pointer_v<T> && !std::is_same_v<std::decay_t<T>, const char*> &&
                       !std::is_same_v<std::decay_t<T>, char*>) {
    if (v == nullptr)
      out << "[null]";
    else
      out << static_cast<const void*>(v);
  } else if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>) {
    if (v == nullptr)
      out << "[null]";
    else
      out << v;
  } else if constexpr (requires {
                         v.has_value();
                         *v;
                       }) {
    if (!v.has_value())
      out << "[null]";
    else
      put(out, *v);
  } else if constexpr (requires {
                         v.get();
                         v == nullptr;
                       }) {
    if (v == nullptr)
      out << "[null]";
    else
      out << static_cast<const void*>(v.get());
  } else if constexpr (std::is_floating_point_v<T>) {
    std::ostringstream n;
    n.precision(15);
    n << v;
    out << n.str();
  } else {
    out << v;
  }
}

}  // namespace logdetail

// log(a, b, c): one line "a, b, c"; log() writes the empty line.
template <class... Ts>
void log(const Ts&... values) {
  std::ostringstream out;
  bool first = true;
  ((out << (first ? "" : ", "), logdetail::put(out, values), first = false), ...);
  logdetail::sink(out.str());
}

}  // namespace fw
