#pragma once

#include "state/cell.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace corvane {

class AppState;
class HealthState;

// The health page's Auto-refresh, by the rules of Follow on the sessions page: while on, the page is
// fetched again a fixed time after each answer (30 s for spans of minute steps, the step itself for
// hours and days, since a bar changes no sooner), keeping what is shown until the answer replaces
// it. A fetch never starts before the last one answered, any other fetch restarts the wait, and
// nothing is fetched while paused (the page hidden or its window minimised).
class HealthAutoRefresh : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kMinuteStepsInterval{30'000};

    HealthAutoRefresh(AppState& app, HealthState& health, QObject* parent = nullptr);

    bool isOn() const { return on_.get(); }
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    // The wait after an answer for the span shown now.
    std::chrono::milliseconds interval() const;
    // Replaces the span's interval (tests wait milliseconds, not minutes); zero goes back to it.
    void setIntervalOverride(std::chrono::milliseconds interval);
    bool isWaiting() const { return timer_.isActive(); }

Q_SIGNALS:
    void fetchStarted();

private:
    void reconsider();
    void fetch();

    AppState& app_;
    Cell<bool>& on_;
    HealthState& health_;
    QTimer timer_;
    QElapsedTimer sinceAnswer_;
    std::chrono::milliseconds override_{0};
    bool paused_ = false;
};

} // namespace corvane
