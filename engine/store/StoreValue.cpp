/*
 * Converts store values to and from the forms the database keeps: a numeric type tag, a date in
 * milliseconds, and JSON text for the three array types. Integer arrays are written by hand into a
 * buffer sized for the worst case and then trimmed, while text arrays go through the JSON library.
 * Decoding parses the text and checks each element against the requested type, so one misfit
 * rejects the whole value instead of yielding a partial array.
 */
#include "engine/store/StoreValue.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Writes "[a,b,...]" at `p`, which has room for 12 bytes per value plus 2; returns the end.
char* writeInts(char* p, const std::vector<int32_t>& values) {
  *p++ = '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) *p++ = ',';
    // The longest int32_t, -2147483648, takes 11 characters; with its comma that makes the 12
    // bytes per value the caller must reserve.
    p = std::to_chars(p, p + 11, values[i]).ptr;
  }
  *p++ = ']';
  return p;
}

std::optional<IntArray> intsOf(const nlohmann::json& j) {
  if (!j.is_array()) return std::nullopt;
  IntArray out;
  out.reserve(j.size());
  for (const auto& e : j) {
    // Refuses 1.0 and true as well as strings, since JSON keeps those apart from integers.
    if (!e.is_number_integer()) return std::nullopt;
    const auto v = e.get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    out.push_back(static_cast<int32_t>(v));
  }
  return out;
}

}  // namespace

// Relies on the variant's alternatives standing in the same order as the tags: IntArray has index
// 5 and tag 6. Reordering either would change the meaning of stored rows.
StoreType storeTypeOf(const StoreValue& v) { return static_cast<StoreType>(v.index() + 1); }

const char* storeTypeName(StoreType t) {
  switch (t) {
    case StoreType::Int:
      return "int";
    case StoreType::Bool:
      return "bool";
    case StoreType::Real:
      return "real";
    case StoreType::Text:
      return "text";
    case StoreType::Date:
      return "date";
    case StoreType::IntArray:
      return "int array";
    case StoreType::IntArrays:
      return "nested int array";
    case StoreType::TextArray:
      return "text array";
  }
  return "unknown";
}

StoreDate storeDateFromLocal(const std::tm& local, int milliseconds) {
  // mktime normalises the fields it is given, so it works on a copy.
  std::tm t = local;
  const std::time_t secs = std::mktime(&t);
  return StoreDate(std::chrono::milliseconds(static_cast<int64_t>(secs) * 1000 + milliseconds));
}

std::tm localTimeOf(StoreDate date) {
  const int64_t ms = date.time_since_epoch().count();
  // Floor, so a date before the epoch keeps its second (and the earliest date does not overflow).
  const int64_t secs = ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

std::string encodeArray(const StoreValue& v) {
  std::string out;
  if (const auto* a = std::get_if<IntArray>(&v)) {
    out.resize(a->size() * 12 + 2);
    out.resize(static_cast<size_t>(writeInts(out.data(), *a) - out.data()));
  } else if (const auto* n = std::get_if<IntArrays>(&v)) {
    size_t room = 2;
    // Per row: 12 bytes a value, two brackets and a comma.
    for (const auto& row : *n) room += row.size() * 12 + 3;
    out.resize(room);
    char* p = out.data();
    *p++ = '[';
    for (size_t i = 0; i < n->size(); ++i) {
      if (i) *p++ = ',';
      p = writeInts(p, (*n)[i]);
    }
    *p++ = ']';
    out.resize(static_cast<size_t>(p - out.data()));
  } else if (const auto* s = std::get_if<TextArray>(&v)) {
    // Invalid UTF-8 is replaced rather than thrown on: a save must never fail on a name.
    out = nlohmann::json(*s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  // Still empty when the value is no array.
  return out;
}

std::optional<StoreValue> decodeArray(StoreType type, std::string_view text) {
  // The final false makes malformed text return a discarded value instead of throwing.
  const auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_array()) return std::nullopt;
  switch (type) {
    case StoreType::IntArray:
      if (auto a = intsOf(j)) return StoreValue(std::move(*a));
      return std::nullopt;
    case StoreType::IntArrays: {
      IntArrays out;
      out.reserve(j.size());
      for (const auto& e : j) {
        auto a = intsOf(e);
        if (!a) return std::nullopt;
        out.push_back(std::move(*a));
      }
      return StoreValue(std::move(out));
    }
    case StoreType::TextArray: {
      TextArray out;
      out.reserve(j.size());
      for (const auto& e : j) {
        if (!e.is_string()) return std::nullopt;
        out.push_back(e.get<std::string>());
      }
      return StoreValue(std::move(out));
    }
    default:
      return std::nullopt;
  }
}

}  // namespace engine
