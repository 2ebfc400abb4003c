#include "extensions/health_date_range.h"

#include "extensions/date_util.h"
#include "extensions/unsupported_operation.h"

namespace corvane {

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
        {"Last hour", 1, 1},
        {"Last 5 days", 120, 60},
        {"1 year", 8760, 1440},
    };
    return ranges;
}

HealthSpan HealthDateRange::spanAt(const DateTime& now) const {
    HealthSpan span;
    span.now = now.toUtc();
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

bool HealthDateRange::holdsLatestChecks(const HealthSpan& span) const {
    return granularity == 1 && span.end == floorMinute(span.now);
}

} // namespace corvane
