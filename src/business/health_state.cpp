/*
 * Ties the health data to the connection and range cells, so that a change of either computes it
 * again.
 */
#include "business/health_state.h"

#include "business/app_state.h"
#include "business/health_fetch.h"

namespace corvane {

HealthState::HealthState(AppState& app, QObject* parent, Clock clock)
    : QObject(parent)
    , healthDataProvider(
          [&app, clock] {
              return fetchHealthData(app.projectConfigProvider.get(), app.healthDateRangeProvider.get(),
                                     clock());
          },
          {&app.projectConfigProvider, &app.healthDateRangeProvider})
    , app_(app) {}

void HealthState::refresh() {
    // After a reconnect the changed connection cell already causes the fetch; refreshing here as
    // well would ask twice.
    if (!app_.reconnectIfChanged()) {
        healthDataProvider.refresh();
    }
}

void HealthState::refreshKeepingData() {
    if (!app_.reconnectIfChanged()) {
        healthDataProvider.refreshKeepingValue();
    }
}

} // namespace corvane
