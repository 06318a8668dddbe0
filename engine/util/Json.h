// The JSON table reader: `//` comment lines are skipped, and numbers may be written as decimal
// text. Integer reads truncate toward zero; absent, null, empty or non-numeric values read 0.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine::json {

using Value = nlohmann::json;

// Parses a table; on a syntax error logs one line naming `what` and returns nullopt.
std::optional<Value> parse(std::string_view text, std::string_view what);

// A JSON number, or decimal text ("12", " -3.5 ", "1e3"), read as a real; nullopt otherwise.
std::optional<double> numberOf(const Value& v);

// Integer field: truncated toward zero and wrapped to 32 bits; absent/null/empty/non-numeric -> 0.
int32_t toInt(const Value& v);
int32_t intAt(const Value& obj, std::string_view key);
// Real field, 0 when not a number.
double toReal(const Value& v);
double realAt(const Value& obj, std::string_view key);
// Text field: strings as they stand, numbers in their shortest text, others `fallback`.
std::string toText(const Value& v, std::string_view fallback = "");
std::string textAt(const Value& obj, std::string_view key, std::string_view fallback = "");
// True when the object has the key with a non-null value.
bool has(const Value& obj, std::string_view key);

}  // namespace engine::json
