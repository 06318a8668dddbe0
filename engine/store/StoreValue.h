// The typed values a local store keeps, and their encoding in the store's database.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A point on the wall clock, to the millisecond. Stored as milliseconds since the epoch, so it
// reads back as the same local date and time on a machine in the same time zone.
using StoreDate = std::chrono::time_point<std::chrono::system_clock, std::chrono::milliseconds>;

using IntArray = std::vector<int32_t>;
// Records saved as small int arrays, one per slot.
using IntArrays = std::vector<std::vector<int32_t>>;
using TextArray = std::vector<std::string>;

using StoreValue = std::variant<int32_t, bool, double, std::string, StoreDate, IntArray, IntArrays, TextArray>;

// The type tag written beside each value. The numbers are part of the database format.
enum class StoreType : int {
  Int = 1,
  Bool = 2,
  Real = 3,
  Text = 4,
  Date = 5,
  IntArray = 6,
  IntArrays = 7,
  TextArray = 8
};

StoreType storeTypeOf(const StoreValue& v);
const char* storeTypeName(StoreType t);

// The date of a local calendar time (fields as localtime gives them; tm_isdst -1 lets the system
// decide) plus milliseconds.
StoreDate storeDateFromLocal(const std::tm& local, int milliseconds = 0);
std::tm localTimeOf(StoreDate date);

// Array values travel as JSON text in the database.
std::string encodeArray(const StoreValue& v);
// Decodes the JSON text of an array of `type`; nullopt when it is not exactly that shape.
std::optional<StoreValue> decodeArray(StoreType type, std::string_view text);

}  // namespace engine
