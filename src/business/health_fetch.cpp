/*
 * Turns a date range into fixed start and end times, asks the server for that span and wraps the
 * answer for display.
 */
#include "business/health_fetch.h"

#include "business/config_handler.h"
#include "business/config_not_set.h"
#include "protocol/service/endpoints/client.h"

namespace corvane {

QCoro::Task<std::shared_ptr<const HealthData>> fetchHealthData(std::shared_ptr<ConfigHandler> config,
                                                               HealthDateRange range, DateTime now) {
    // Thrown inside the coroutine, so the caller meets it when awaiting the task, not at the call.
    if (!config) {
        throw ConfigNotSet();
    }
    const HealthSpan span = range.spanAt(now);
    DateTime start = span.start;
    DateTime end = span.end;
    std::shared_ptr<ServerHealthResult> result = co_await config->client().insights.getHealthData(start, end);
    co_return std::make_shared<const HealthData>(*result, span.start, span.end, span.now, range.granularity);
}

} // namespace corvane
