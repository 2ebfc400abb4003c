#pragma once

#include "business/session_log_fetch.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <exception>
#include <memory>

namespace corvane {

class AppState;
class ConfigHandler;
class SessionLogFilter;

// A session log fetch asked for before the sessions page exists (at start, while the account
// session is still being confirmed), for the page to take over when it is built instead of asking
// again. It runs on its own; whoever holds it may wait for its answer.
class SessionLogPrefetch : public QObject {
    Q_OBJECT
public:
    // Starts fetchSessionLog(config, filter).
    SessionLogPrefetch(std::shared_ptr<ConfigHandler> config, std::shared_ptr<SessionLogFilter> filter);

    // Whether it was asked for on exactly this connection with exactly this filter.
    bool isFor(const std::shared_ptr<ConfigHandler>& config,
               const std::shared_ptr<SessionLogFilter>& filter) const;
    bool isDone() const { return done_; }
    // The fetch's sessions, or its failure; waits for it while it runs.
    QCoro::Task<SessionLogList> result();

Q_SIGNALS:
    void finished();

private:
    // Detached: the task frame frees itself when done, and the prefetch may be gone by then.
    static QCoro::Task<> run(QPointer<SessionLogPrefetch> self, std::shared_ptr<ConfigHandler> config,
                             std::shared_ptr<SessionLogFilter> filter);

    std::shared_ptr<ConfigHandler> config_;
    std::shared_ptr<SessionLogFilter> filter_;
    SessionLogList sessions_;
    std::exception_ptr failure_;
    bool done_ = false;
};

// A prefetch of the sessions page's first answer as the page would ask for it now, or none when
// the page to open is not the sessions page or no project is connected.
std::shared_ptr<SessionLogPrefetch> prefetchOpeningSessionLog(AppState& app);

// The prefetch's answer when it was asked for with this connection and filter, else a fetch of its
// own (fetchSessionLog).
QCoro::Task<SessionLogList> fetchSessionLogOrTake(std::shared_ptr<SessionLogPrefetch> prefetch,
                                                  std::shared_ptr<ConfigHandler> config,
                                                  std::shared_ptr<SessionLogFilter> filter);

} // namespace corvane
