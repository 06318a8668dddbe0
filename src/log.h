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

// A real number as the runtime writes it: the shortest text that reads back to the same value, in
// plain digits from 1e-6 up to below 1e21 and with an exponent outside ("1e+21", "5e-7"), and
// "NaN", "Infinity" or "-Infinity". A float is written by its own shortest form.
std::string numberText(double v);
std::string numberText(float v);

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
  } else if constexpr (std::is_same_v<T, float>) {
    out << numberText(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    out << numberText(static_cast<double>(v));
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 1) {
    out << static_cast<int>(v);  // a one-byte integer is a number, not a character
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
