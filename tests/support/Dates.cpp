/*
 * Builds local times from calendar parts and converts them to epoch seconds or store dates.
 */
#include "support/Dates.h"

#include <chrono>
#include <cstdint>

namespace testsupport {

std::tm localTm(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // Years count from 1900 and months from 0: March 2024 becomes 124 and 2.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  // A negative flag makes mktime work out daylight saving itself.
  t.tm_isdst = -1;
  return t;
}

std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t = localTm(year, month, day, hour, minute, second);
  return std::mktime(&t);
}

engine::StoreDate dateAt(std::time_t t) {
  return engine::StoreDate(std::chrono::milliseconds(static_cast<int64_t>(t) * 1000));
}

}  // namespace testsupport
