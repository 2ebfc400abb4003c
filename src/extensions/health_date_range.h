#pragma once

#include "client/serialization/date_time.h"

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

    static const HealthDateRange& lastHour();
    static const HealthDateRange& lastFiveDays();
    static const HealthDateRange& oneYear(); // 365 days, not a calendar year
    // The presets in menu order.
    static const std::vector<HealthDateRange>& presets();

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
