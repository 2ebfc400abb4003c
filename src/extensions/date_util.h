#pragma once

#include "client/serialization/date_time.h"

namespace corvane {

// Calendar rounding of date-times. Fields are read in the value's own zone (UTC for UTC values, the
// machine's zone for local ones) and every result keeps the UTC flag of the value it came from.
// A result outside DateTime's supported span throws ArgumentError.

DateTime floorMinute(const DateTime& value);
DateTime floorHour(const DateTime& value);
DateTime floorDay(const DateTime& value);
// The value itself when it already lies on an hour (day) boundary, otherwise the next boundary.
DateTime ceilHour(const DateTime& value);
DateTime ceilDay(const DateTime& value);
// Same UTC flag and equal calendar fields down to the hour (the day).
bool isSameHour(const DateTime& a, const DateTime& b);
bool isSameDay(const DateTime& a, const DateTime& b);

// The value moved by a number of minutes (an instant shift; the flag is kept).
DateTime addMinutes(const DateTime& value, std::int64_t minutes);

} // namespace corvane
