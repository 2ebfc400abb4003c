#pragma once

#include "client/serialization/date_time.h"

#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The span of health data one fetch covers.
struct HealthSpan {
    DateTime start; // first instant of the span
    DateTime end;   // instant just after the span
    DateTime now;   // the moment the span was computed, in UTC
};

// One selectable span of the health page: its label, its length and its bucket size.
struct HealthDateRange {
    std::string name;
    int hours = 1;
    int granularity = 1; // minutes; only 1, 60 and 1440 are valid
    // A range chosen by zooming or by its two times stays where it is instead of following now.
    std::optional<DateTime> fixedStart;
    std::optional<DateTime> fixedEnd;

    bool isCustom() const { return fixedStart.has_value(); }

    static const HealthDateRange& lastHour();
    static const HealthDateRange& lastFiveDays();
    static const HealthDateRange& oneYear(); // 365 days, not a calendar year
    // The presets in menu order.
    static const std::vector<HealthDateRange>& presets();

    // The fixed range from start to end at the finest step of 1, 60 and 1440 minutes that gives at
    // most 365 steps (a year's worth of days), its ends moved out to whole steps, and named by its
    // UTC times: "14:05–14:35 UTC" within a day, "12 Mar 14:00–15 Mar 02:00 UTC" across days,
    // "12 Mar–15 Apr 2024 UTC" by days. A reversed range is taken the right way round; an empty one
    // is one minute long.
    static HealthDateRange custom(DateTime start, DateTime end);

    // The span ending at the current minute (granularity 1), the next full hour (60) or the next UTC
    // midnight (1440); a now exactly on the boundary is its own end. Throws UnsupportedOperation
    // ("Unknown granularity: 5") for any other granularity.
    HealthSpan spanAt(const DateTime& now) const;

    // Whether the span computed at span.now holds the latest checks at minute steps itself (it ends at
    // the current minute and steps by minutes); otherwise the verdict needs the last hour beside it.
    bool holdsLatestChecks(const HealthSpan& span) const;

    bool operator==(const HealthDateRange&) const = default;
};

} // namespace corvane
