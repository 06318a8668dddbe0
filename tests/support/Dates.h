// Local calendar times for tests that set the wall clock or store dates.
#pragma once

#include <ctime>

#include "engine/store/StoreValue.h"

namespace testsupport {

// The local calendar time, daylight saving left to the time zone (as the game's own dates are).
std::tm localTm(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
// The same as seconds since the epoch, as the wall clock reads it.
std::time_t localTime(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
// A wall-clock reading as a stored date.
engine::StoreDate dateAt(std::time_t t);

}  // namespace testsupport
