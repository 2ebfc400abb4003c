/*
 * Hands out references to function-local statics, so callers share one constant object per
 * pattern, and C++ makes the first construction thread-safe.
 */
#include "extensions/formatters.h"

namespace corvane::formatters {

const DateFormat& dateFormat() {
    static const DateFormat format("yyyy-MM-dd HH:mm:ss");
    return format;
}

const DateFormat& dateFormatMinutes() {
    static const DateFormat format("yyyy-MM-dd HH:mm");
    return format;
}

const NumberFormat& durationFormat() {
    static const NumberFormat format("0.00");
    return format;
}

const NumberFormat& healthMetricValueFormat() {
    static const NumberFormat format("0.000");
    return format;
}

} // namespace corvane::formatters
