#pragma once

#include "state/cell.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>

namespace corvane {

class SessionLogState;

// Following live: while on, the session list is fetched again a fixed time after each answer, and
// what is shown stays until the next answer replaces it (SessionLogState::refreshKeepingList). A
// fetch never overlaps another: a slow server holds the next one back until it has answered, and
// any other fetch (a new filter, the refresh button) restarts the wait. Failures change nothing:
// the page shows them and the next fetch follows as usual. The page pauses it while the user cannot
// see the list.
class SessionLogFollower : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kInterval{2000};

    // `on` is the Follow switch, kept by the caller (AppState remembers it per project).
    SessionLogFollower(Cell<bool>& on, SessionLogState& sessions, QObject* parent = nullptr);

    bool isOn() const { return on_.get(); }
    // While paused nothing is fetched; once resumed, the next fetch comes when the interval since
    // the last answer is over (at once, when it already is).
    void setPaused(bool paused);
    bool isPaused() const { return paused_; }
    void setInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds interval() const { return interval_; }
    // A follow-up fetch is due (a timer runs).
    bool isWaiting() const { return timer_.isActive(); }

Q_SIGNALS:
    // A follow-up fetch was started.
    void fetchStarted();

private:
    void reconsider();
    void fetch();

    Cell<bool>& on_;
    SessionLogState& sessions_;
    QTimer timer_;
    QElapsedTimer sinceAnswer_;
    std::chrono::milliseconds interval_ = kInterval;
    bool paused_ = false;
};

} // namespace corvane
