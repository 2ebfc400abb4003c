#pragma once

#include "extensions/date_format.h"
#include "extensions/number_format.h"

namespace corvane::formatters {

// The tool's shared formatters, each built once on first use.
const DateFormat& dateFormat();                // "yyyy-MM-dd HH:mm:ss": session times
const DateFormat& dateFormatMinutes();         // "yyyy-MM-dd HH:mm": health-check times
const NumberFormat& durationFormat();          // "0.00": session durations in seconds
const NumberFormat& healthMetricValueFormat(); // "0.000": health-check values

} // namespace corvane::formatters
