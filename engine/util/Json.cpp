/*
 * Reads loosely typed table values. numberOf decides what counts as a number, the integer and real
 * readers turn its refusal into 0, and the keyed readers treat a non-object like an object without
 * the key.
 */
#include "engine/util/Json.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/util/Log.h"
#include "engine/util/Num.h"

namespace engine::json {

std::optional<Value> parse(std::string_view text, std::string_view what) {
  // With exceptions off, a syntax error comes back as a discarded value, tested next.
  Value v = Value::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (v.is_discarded()) {
    Log::write("bad JSON in " + std::string(what) + ": the table is not valid JSON");
    return std::nullopt;
  }
  return v;
}

std::optional<double> numberOf(const Value& v) {
  if (v.is_number()) return v.get<double>();
  // true and false are no numbers: they read 0 like any other non-numeric value.
  if (!v.is_string()) return std::nullopt;
  const std::string& s = v.get_ref<const std::string&>();
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  // Blank text is refused rather than read as 0, so a caller of numberOf can tell it from a
  // written zero.
  if (b == e) return std::nullopt;
  const std::string t = s.substr(b, e - b);
  // Only plain decimal text counts: no hex, no inf/nan words.
  for (char c : t)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'))
      return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double d = std::strtod(t.c_str(), &end);
  // The whole text must be used up: "1-2" is refused although strtod reads a 1 from it. ERANGE
  // refuses values a double cannot hold, such as 1e999.
  if (end != t.c_str() + t.size() || errno == ERANGE) return std::nullopt;
  return d;
}

int32_t toInt(const Value& v) {
  auto n = numberOf(v);
  if (!n) return 0;
  // JSON integers skip the double, which would round values beyond 2^53, and wrap directly:
  // 4294967297 reads 1.
  if (v.is_number_integer()) return num::wrap32(v.get<int64_t>());
  return num::toInt(*n);
}

int32_t intAt(const Value& obj, std::string_view key) {
  if (!obj.is_object()) return 0;
  auto it = obj.find(key);
  return it == obj.end() ? 0 : toInt(*it);
}

double toReal(const Value& v) {
  auto n = numberOf(v);
  return n ? *n : 0.0;
}

double realAt(const Value& obj, std::string_view key) {
  if (!obj.is_object()) return 0;
  auto it = obj.find(key);
  return it == obj.end() ? 0.0 : toReal(*it);
}

std::string toText(const Value& v, std::string_view fallback) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
  // Integers were handled above, so this writes reals, and 2.0 keeps its fraction as "2.0".
  if (v.is_number()) return v.dump();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  return std::string(fallback);
}

std::string textAt(const Value& obj, std::string_view key, std::string_view fallback) {
  if (!obj.is_object()) return std::string(fallback);
  auto it = obj.find(key);
  return it == obj.end() ? std::string(fallback) : toText(*it, fallback);
}

bool has(const Value& obj, std::string_view key) {
  if (!obj.is_object()) return false;
  auto it = obj.find(key);
  return it != obj.end() && !it->is_null();
}

}  // namespace engine::json
