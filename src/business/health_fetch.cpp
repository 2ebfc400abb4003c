#include "business/health_fetch.h"

#include "business/config_handler.h"
#include "business/config_not_set.h"
#include "protocol/service/endpoints/client.h"

namespace corvane {

QCoro::Task<std::shared_ptr<const HealthData>> fetchHealthData(std::shared_ptr<ConfigHandler> config,
                                                               HealthDateRange range, DateTime now) {
    if (!config) {
        throw ConfigNotSet();
    }
    const HealthSpan span = range.spanAt(now);
    DateTime start = span.start;
    DateTime end = span.end;
    std::shared_ptr<ServerHealthResult> result = co_await config->client().insights.getHealthData(start, end);
    std::shared_ptr<const HealthData> lastHour;
    if (!range.holdsLatestChecks(span)) {
        // One more request, for the minute records the verdict is read from.
        const HealthSpan recent = HealthDateRange::lastHour().spanAt(span.now);
        DateTime recentStart = recent.start;
        DateTime recentEnd = recent.end;
        std::shared_ptr<ServerHealthResult> minutes =
            co_await config->client().insights.getHealthData(recentStart, recentEnd);
        lastHour = std::make_shared<const HealthData>(*minutes, recent.start, recent.end, recent.now, 1);
    }
    co_return std::make_shared<const HealthData>(*result, span.start, span.end, span.now, range.granularity,
                                                 std::move(lastHour));
}

} // namespace corvane
