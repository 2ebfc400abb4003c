/*
 * Rounds date-times to minutes, hours and days, compares them by hour or day, and shifts them by
 * minutes. The public rounding functions only choose a unit; floorTo does the work and ceilTo
 * builds on it. UTC values are handled as plain microsecond counts, local ones through their
 * calendar fields, and the result takes over the input's UTC flag.
 */
#include "extensions/date_util.h"

#include "util/errors.h"

namespace corvane {

namespace {

constexpr std::int64_t microsPerMinute = 60'000'000;
constexpr std::int64_t microsPerHour = 60 * microsPerMinute;
constexpr std::int64_t microsPerDay = 24 * microsPerHour;

// Rounds towards minus infinity, where C++ division rounds towards zero. For -30 / 60 the quotient
// is 0 with a remainder and differing signs, so the result is -1; -60 / 60 has no remainder and
// stays -1.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// UTC values are floored arithmetically (the hot path of health reshaping); local ones through their
// calendar fields, since a zone's offset need not be a whole number of hours.
DateTime floorTo(const DateTime& value, std::int64_t unit) {
    const std::int64_t micros = value.microsecondsSinceEpoch();
    if (value.isUtc()) {
        // Flooring also holds before 1970: 30 minutes before the epoch floors to the hour at -60
        // minutes, not to the epoch itself.
        return DateTime::fromMicrosecondsSinceEpoch(floorDiv(micros, unit) * unit, true);
    }
    const DateTime::Fields f = value.fields();
    if (unit == microsPerMinute) {
        return DateTime::local(f.year, f.month, f.day, f.hour, f.minute);
    }
    if (unit == microsPerHour) {
        return DateTime::local(f.year, f.month, f.day, f.hour);
    }
    // Any unit other than the minute and the hour is taken as the day, so a new unit needs its own
    // branch above.
    return DateTime::local(f.year, f.month, f.day);
}

DateTime ceilTo(const DateTime& value, std::int64_t unit) {
    const DateTime floored = floorTo(value, unit);
    // Without this test a value already on a boundary would move a whole unit ahead. In UTC, 10:00
    // stays 10:00 while 10:15 floors to 10:00 and becomes 11:00.
    if (floored == value) {
        return value;
    }
    return DateTime::fromMicrosecondsSinceEpoch(floored.microsecondsSinceEpoch() + unit, value.isUtc());
}

} // namespace

DateTime floorMinute(const DateTime& value) {
    return floorTo(value, microsPerMinute);
}

DateTime floorHour(const DateTime& value) {
    return floorTo(value, microsPerHour);
}

DateTime floorDay(const DateTime& value) {
    return floorTo(value, microsPerDay);
}

DateTime ceilHour(const DateTime& value) {
    return ceilTo(value, microsPerHour);
}

DateTime ceilDay(const DateTime& value) {
    return ceilTo(value, microsPerDay);
}

bool isSameHour(const DateTime& a, const DateTime& b) {
    // Values with different flags are never the same hour, even when they denote the same instant.
    if (a.isUtc() != b.isUtc()) {
        return false;
    }
    if (a.isUtc()) {
        // Equal quotients mean the same hour counted from the epoch, so no calendar fields are
        // needed.
        return floorDiv(a.microsecondsSinceEpoch(), microsPerHour) ==
               floorDiv(b.microsecondsSinceEpoch(), microsPerHour);
    }
    const DateTime::Fields fa = a.fields();
    const DateTime::Fields fb = b.fields();
    // The hour alone would match across days, so the whole date is compared with it.
    return fa.year == fb.year && fa.month == fb.month && fa.day == fb.day && fa.hour == fb.hour;
}

bool isSameDay(const DateTime& a, const DateTime& b) {
    if (a.isUtc() != b.isUtc()) {
        return false;
    }
    if (a.isUtc()) {
        return floorDiv(a.microsecondsSinceEpoch(), microsPerDay) ==
               floorDiv(b.microsecondsSinceEpoch(), microsPerDay);
    }
    const DateTime::Fields fa = a.fields();
    const DateTime::Fields fb = b.fields();
    return fa.year == fb.year && fa.month == fb.month && fa.day == fb.day;
}

DateTime addMinutes(const DateTime& value, std::int64_t minutes) {
    std::int64_t micros = 0;
    // Signed overflow is undefined in C++, so both steps use the checked builtins, which return
    // true when the result does not fit. A negative count of minutes moves the value back.
    if (__builtin_mul_overflow(minutes, microsPerMinute, &micros) ||
        __builtin_add_overflow(micros, value.microsecondsSinceEpoch(), &micros)) {
        throw ArgumentError("Date-time out of range");
    }
    return DateTime::fromMicrosecondsSinceEpoch(micros, value.isUtc());
}

} // namespace corvane
