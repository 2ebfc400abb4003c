#include "business/health_state.h"

#include "business/app_state.h"
#include "business/config_not_set.h"
#include "extensions/health_date_range.h"
#include "protocol/service/endpoints/client.h"

namespace corvane {

QCoro::Task<std::shared_ptr<const HealthData>> HealthState::fetch(std::shared_ptr<ConfigHandler> config,
                                                                  HealthDateRange range, DateTime now) {
    if (!config) {
        throw ConfigNotSet();
    }
    const HealthSpan span = range.spanAt(now);
    DateTime start = span.start;
    DateTime end = span.end;
    std::shared_ptr<ServerHealthResult> result = co_await config->client().insights.getHealthData(start, end);
    co_return std::make_shared<const HealthData>(*result, span.start, span.end, span.now, range.granularity);
}

HealthState::HealthState(AppState& app, QObject* parent, Clock clock)
    : QObject(parent)
    , healthDataProvider(
          [&app, clock] {
              return fetch(app.projectConfigProvider.get(), app.healthDateRangeProvider.get(), clock());
          },
          {&app.projectConfigProvider, &app.healthDateRangeProvider}) {}

} // namespace corvane
