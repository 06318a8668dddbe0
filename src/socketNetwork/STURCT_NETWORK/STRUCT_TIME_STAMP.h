// A server time stamp as replies carry it: six int16 fields and an int32 fraction, 16 bytes.
#pragma once

#include <cstdint>

namespace fw {

struct STRUCT_TIME_STAMP {
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t fraction = 0;
  bool operator==(const STRUCT_TIME_STAMP&) const = default;
};

}  // namespace fw
