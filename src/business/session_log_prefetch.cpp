#include "business/session_log_prefetch.h"

#include "business/app_state.h"

#include <QCoroSignal>

namespace corvane {

SessionLogPrefetch::SessionLogPrefetch(std::shared_ptr<ConfigHandler> config,
                                       std::shared_ptr<SessionLogFilter> filter)
    : config_(std::move(config))
    , filter_(std::move(filter)) {
    run(QPointer<SessionLogPrefetch>(this), config_, filter_);
}

QCoro::Task<> SessionLogPrefetch::run(QPointer<SessionLogPrefetch> self,
                                      std::shared_ptr<ConfigHandler> config,
                                      std::shared_ptr<SessionLogFilter> filter) {
    std::exception_ptr failure;
    SessionLogList sessions;
    try {
        sessions = co_await fetchSessionLog(std::move(config), std::move(filter));
    } catch (...) {
        // Nobody awaits this task, so the failure is kept here and rethrown to whoever asks for
        // the result.
        failure = std::current_exception();
    }
    // The object may have been destroyed during the await; the guarded pointer is then null and
    // the outcome is dropped.
    if (!self) {
        co_return;
    }
    self->sessions_ = std::move(sessions);
    self->failure_ = failure;
    // Set before the signal, together with the outcome, because waiters resumed by it read these
    // members.
    self->done_ = true;
    Q_EMIT self->finished();
}

bool SessionLogPrefetch::isFor(const std::shared_ptr<ConfigHandler>& config,
                               const std::shared_ptr<SessionLogFilter>& filter) const {
    return config == config_ && filter == filter_;
}

QCoro::Task<SessionLogList> SessionLogPrefetch::result() {
    // The signal fires once, so waiting after it has fired would never end.
    if (!done_) {
        co_await qCoro(this, &SessionLogPrefetch::finished);
    }
    if (failure_) {
        std::rethrow_exception(failure_);
    }
    // QCoro 0.8 moves from an lvalue given to co_return: hand it a copy, never the member itself.
    SessionLogList sessions = sessions_;
    co_return sessions;
}

std::shared_ptr<SessionLogPrefetch> prefetchOpeningSessionLog(AppState& app) {
    if (app.mainNavigationProvider.get() != MainNavigation::sessions || !app.projectConfigProvider.get()) {
        return nullptr;
    }
    return std::make_shared<SessionLogPrefetch>(app.projectConfigProvider.get(),
                                                app.sessionLogFilter.sessionLogFilterProvider.get());
}

QCoro::Task<SessionLogList> fetchSessionLogOrTake(std::shared_ptr<SessionLogPrefetch> prefetch,
                                                  std::shared_ptr<ConfigHandler> config,
                                                  std::shared_ptr<SessionLogFilter> filter) {
    if (prefetch && prefetch->isFor(config, filter)) {
        SessionLogList sessions = co_await prefetch->result();
        co_return sessions;
    }
    SessionLogList sessions = co_await fetchSessionLog(std::move(config), std::move(filter));
    co_return sessions;
}

} // namespace corvane
