#include "business/session_log_follower.h"

#include "business/session_log_state.h"

#include <algorithm>

namespace corvane {

SessionLogFollower::SessionLogFollower(Cell<bool>& on, SessionLogState& sessions, QObject* parent)
    : QObject(parent)
    , on_(on)
    , sessions_(sessions) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SessionLogFollower::fetch);
    connect(&on_, &CellBase::changed, this, &SessionLogFollower::reconsider);
    connect(&sessions_.sessionLogProvider, &CellBase::changed, this, [this] {
        if (!sessions_.sessionLogProvider.busy()) {
            sinceAnswer_.start();
        }
        reconsider();
    });
    if (!sessions_.sessionLogProvider.busy()) {
        sinceAnswer_.start();
    }
    reconsider();
}

void SessionLogFollower::setPaused(bool paused) {
    if (paused_ != paused) {
        paused_ = paused;
        reconsider();
    }
}

void SessionLogFollower::setInterval(std::chrono::milliseconds interval) {
    interval_ = interval;
    timer_.stop();
    reconsider();
}

void SessionLogFollower::reconsider() {
    // The wait starts again with every answer, so one fetch is over before the next one starts.
    if (!on_.get() || paused_ || sessions_.sessionLogProvider.busy()) {
        timer_.stop();
        return;
    }
    if (timer_.isActive()) {
        return;
    }
    const auto waited = std::chrono::milliseconds(sinceAnswer_.elapsed());
    timer_.start(std::max(interval_ - waited, std::chrono::milliseconds(0)));
}

void SessionLogFollower::fetch() {
    if (!on_.get() || paused_ || sessions_.sessionLogProvider.busy()) {
        return;
    }
    sessions_.refreshKeepingList();
    Q_EMIT fetchStarted();
    // An answer that came at once (no connection) has started the next wait already.
}

} // namespace corvane
