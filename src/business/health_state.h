#pragma once

#include "client/serialization/date_time.h"
#include "extensions/health_data.h"
#include "extensions/health_date_range.h"
#include "state/async_cell.h"

#include <QObject>

#include <functional>
#include <memory>

namespace corvane {

class AppState;

// The state behind the health page, owned by the page: showing it fetches, leaving it drops the data.
class HealthState : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<DateTime()>;

    // clock gives the current time of each computation (the system clock unless a test sets one).
    explicit HealthState(AppState& app, QObject* parent = nullptr, Clock clock = DateTime::now);

    // The health records of the chosen span, per server, at the span's bucket size. Each computation
    // takes a fresh now, so refreshing moves the span forward. Fails with ConfigNotSet without a
    // connection and with UnsupportedOperation for a span of unknown granularity. Recomputed when the
    // connection or the span changes, and on refresh().
    AsyncCell<std::shared_ptr<const HealthData>> healthDataProvider;

    // Fetches again; a project whose configuration was edited is connected anew first
    // (AppState::reconnectIfChanged).
    void refresh();
    // The same, but what is shown stays until the answer replaces it (Auto-refresh).
    void refreshKeepingData();

private:
    AppState& app_;
};

} // namespace corvane
