/*
 * Repeats the health fetch through a single-shot timer whose wait is measured from the last
 * answer. Changes of the on/off cell, the data cell and the range cell all end in reconsider(),
 * the one place that starts the timer. When it fires, fetch() asks HealthState for new data, and
 * the data cell's changes then set up the next wait.
 */
#include "business/health_auto_refresh.h"

#include "business/app_state.h"
#include "business/health_state.h"

#include <algorithm>

namespace corvane {

HealthAutoRefresh::HealthAutoRefresh(AppState& app, HealthState& health, QObject* parent)
    : QObject(parent)
    , app_(app)
    , on_(app.healthAutoRefreshProvider)
    , health_(health) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &HealthAutoRefresh::fetch);
    connect(&on_, &CellBase::changed, this, &HealthAutoRefresh::reconsider);
    connect(&health_.healthDataProvider, &CellBase::changed, this, [this] {
        if (!health_.healthDataProvider.busy()) {
            sinceAnswer_.start();
        }
        // A fetch started elsewhere (a new span, the refresh button) stops the wait; its answer
        // starts the next one.
        timer_.stop();
        reconsider();
    });
    connect(&app_.healthDateRangeProvider, &CellBase::changed, this, [this] {
        timer_.stop();
        reconsider();
    });
    if (!health_.healthDataProvider.busy()) {
        sinceAnswer_.start();
    }
    reconsider();
}

std::chrono::milliseconds HealthAutoRefresh::interval() const {
    if (override_.count() > 0) {
        return override_;
    }
    const int granularity = app_.healthDateRangeProvider.get().granularity;
    if (granularity <= 1) {
        return kMinuteStepsInterval;
    }
    return std::chrono::minutes(granularity);
}

void HealthAutoRefresh::setIntervalOverride(std::chrono::milliseconds interval) {
    override_ = interval;
    timer_.stop();
    reconsider();
}

void HealthAutoRefresh::setPaused(bool paused) {
    if (paused_ != paused) {
        paused_ = paused;
        reconsider();
    }
}

void HealthAutoRefresh::reconsider() {
    if (!on_.get() || paused_ || health_.healthDataProvider.busy()) {
        timer_.stop();
        return;
    }
    // A running wait is not pushed back; a caller that wants it measured anew stops the timer
    // first.
    if (timer_.isActive()) {
        return;
    }
    // Time already gone since the answer counts: after a pause that ends 12 s into a 30 s
    // interval, 18 s remain. An overdue fetch waits 0 ms and still runs from the event loop.
    const auto waited = std::chrono::milliseconds(sinceAnswer_.elapsed());
    timer_.start(std::max(interval() - waited, std::chrono::milliseconds(0)));
}

void HealthAutoRefresh::fetch() {
    if (!on_.get() || paused_ || health_.healthDataProvider.busy()) {
        return;
    }
    health_.refreshKeepingData();
    Q_EMIT fetchStarted();
    reconsider();
}

} // namespace corvane
