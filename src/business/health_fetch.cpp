#include "business/health_fetch.h"

#include "business/config_handler.h"
#include "business/config_not_set.h"
#include "protocol/service/endpoints/client.h"

#include <exception>
#include <optional>

namespace corvane {

QCoro::Task<std::shared_ptr<const HealthData>> fetchHealthData(std::shared_ptr<ConfigHandler> config,
                                                               HealthDateRange range, DateTime now) {
    if (!config) {
        throw ConfigNotSet();
    }
    const HealthSpan span = range.spanAt(now);
    DateTime start = span.start;
    DateTime end = span.end;
    // Both requests go out at once: a fetch that a newer one supersedes sends nothing afterwards,
    // and the verdict's request costs no extra round trip.
    auto spanCall = config->client().insights.getHealthData(start, end);
    const bool needsLastHour = !range.holdsLatestChecks(span);
    const HealthSpan recent = HealthDateRange::lastHour().spanAt(span.now);
    DateTime recentStart = recent.start;
    DateTime recentEnd = recent.end;
    std::optional<decltype(spanCall)> recentCall;
    if (needsLastHour) {
        recentCall.emplace(config->client().insights.getHealthData(recentStart, recentEnd));
    }
    // Each call is awaited even when the other failed, so that none is left running unowned.
    std::exception_ptr failure;
    std::shared_ptr<ServerHealthResult> result;
    try {
        result = co_await spanCall;
    } catch (...) {
        failure = std::current_exception();
    }
    std::shared_ptr<const HealthData> lastHour;
    if (recentCall) {
        try {
            std::shared_ptr<ServerHealthResult> minutes = co_await *recentCall;
            lastHour = std::make_shared<const HealthData>(*minutes, recent.start, recent.end, recent.now, 1);
        } catch (...) {
            if (!failure) {
                failure = std::current_exception();
            }
        }
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return std::make_shared<const HealthData>(*result, span.start, span.end, span.now, range.granularity,
                                                 std::move(lastHour));
}

} // namespace corvane
