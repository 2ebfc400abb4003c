/*
 * Describes the time ranges of the health charts and turns them into concrete start and end times.
 * Presets slide: spanAt counts their hours back from an end derived from now. Custom ranges are
 * fixed in UTC when custom builds them, with the step size chosen by length, and spanAt returns
 * them unchanged.
 */
#include "extensions/health_date_range.h"

#include "extensions/date_util.h"
#include "extensions/unsupported_operation.h"

#include <algorithm>
#include <utility>

namespace corvane {

// This and the next two accessors pick by position, so the order of the list in presets() must not
// change.
const HealthDateRange& HealthDateRange::lastHour() {
    return presets()[0];
}

const HealthDateRange& HealthDateRange::lastFiveDays() {
    return presets()[1];
}

const HealthDateRange& HealthDateRange::oneYear() {
    return presets()[2];
}

const std::vector<HealthDateRange>& HealthDateRange::presets() {
    static const std::vector<HealthDateRange> ranges{
        {"Last hour", 1, 1, {}, {}},
        {"Last 5 days", 120, 60, {}, {}},
        {"1 year", 8760, 1440, {}, {}},
    };
    return ranges;
}

namespace {

constexpr std::int64_t kMinuteUs = 60'000'000;
// The most steps a custom range may have before a coarser one is tried: minutes up to 6 h 5 min,
// hours up to 15 days 5 h, days beyond that without a limit.
constexpr std::int64_t kMostSteps = 365;

std::string twoDigits(int value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string monthName(int month) {
    static const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return names[std::clamp(month, 1, 12) - 1];
}

std::string clock(const DateTime::Fields& f) {
    return twoDigits(f.hour) + ":" + twoDigits(f.minute);
}

std::string date(const DateTime::Fields& f) {
    return std::to_string(f.day) + " " + monthName(f.month);
}

// The start of the step holding t, steps counted from the epoch (whole minutes, hours, UTC days).
DateTime floorToStep(const DateTime& t, int granularity) {
    const std::int64_t step = std::int64_t{granularity} * kMinuteUs;
    std::int64_t us = t.microsecondsSinceEpoch();
    std::int64_t floored = us / step * step;
    // Division rounds toward zero, so a time before 1970 lands on the later boundary and has to go
    // back one step.
    if (floored > us) {
        floored -= step;
    }
    return DateTime::fromMicrosecondsSinceEpoch(floored, true);
}

} // namespace

HealthDateRange HealthDateRange::custom(DateTime start, DateTime end) {
    start = start.toUtc();
    end = end.toUtc();
    if (end < start) {
        std::swap(start, end);
    }
    HealthDateRange range;
    range.granularity = 1440;
    for (int granularity : {1, 60}) {
        const DateTime from = floorToStep(start, granularity);
        DateTime to = floorToStep(end, granularity);
        // The end is rounded up to cover the last partial step, and a range inside one step still
        // gets that whole step: 10:00:10 to 10:00:40 becomes 10:00 to 10:01.
        if (to < end || to == from) {
            to = addMinutes(to, granularity);
        }
        if ((to.microsecondsSinceEpoch() - from.microsecondsSinceEpoch()) / (granularity * kMinuteUs) <=
            kMostSteps) {
            range.granularity = granularity;
            break;
        }
    }
    const DateTime from = floorToStep(start, range.granularity);
    DateTime to = floorToStep(end, range.granularity);
    if (to < end || to == from) {
        to = addMinutes(to, range.granularity);
    }
    range.fixedStart = from;
    range.fixedEnd = to;
    // Whole hours only, so 90 minutes gives 1; spanAt works from the fixed times instead.
    range.hours =
        static_cast<int>((to.microsecondsSinceEpoch() - from.microsecondsSinceEpoch()) / (60 * kMinuteUs));
    const DateTime::Fields a = from.fields();
    // The last instant inside the range names its last day.
    const DateTime::Fields b = to.fields();
    // The end is exclusive: a range up to 6 May 00:00 has 5 May as its last day, and 22:00 to
    // midnight counts as a single day.
    const DateTime::Fields lastDay = addMinutes(to, -1).fields();
    if (range.granularity == 1440) {
        range.name = date(a) + "\u2013" + date(lastDay) + " " + std::to_string(lastDay.year) + " UTC";
    } else if (a.year == lastDay.year && a.month == lastDay.month && a.day == lastDay.day) {
        range.name = clock(a) + "\u2013" + clock(b) + " UTC";
    } else {
        range.name = date(a) + " " + clock(a) + "\u2013" + date(b) + " " + clock(b) + " UTC";
    }
    return range;
}

HealthSpan HealthDateRange::spanAt(const DateTime& now) const {
    HealthSpan span;
    span.now = now.toUtc();
    if (fixedStart && fixedEnd) {
        span.start = *fixedStart;
        span.end = *fixedEnd;
        if (granularity != 1 && granularity != 60 && granularity != 1440) {
            throw UnsupportedOperation("Unknown granularity: " + std::to_string(granularity));
        }
        return span;
    }
    // With now at 14:20:35, minute steps end at 14:20, leaving out the unfinished minute, while
    // hour steps end at 15:00 and so include the current hour.
    switch (granularity) {
    case 1:
        span.end = floorMinute(span.now);
        break;
    case 60:
        span.end = ceilHour(span.now);
        break;
    case 1440:
        span.end = ceilDay(span.now);
        break;
    default:
        throw UnsupportedOperation("Unknown granularity: " + std::to_string(granularity));
    }
    span.start = addMinutes(span.end, -std::int64_t{hours} * 60);
    return span;
}

// Hour and day steps fail even when they reach now, and so does a custom minute range that ended
// earlier.
bool HealthDateRange::holdsLatestChecks(const HealthSpan& span) const {
    return granularity == 1 && span.end == floorMinute(span.now);
}

} // namespace corvane
