#pragma once

#include "business/session_log_fetch.h"
#include "state/async_cell.h"
#include "state/cell.h"

#include <QObject>
#include <QPointer>

#include <cstddef>
#include <exception>
#include <memory>
#include <vector>

namespace corvane {

class AppState;
class ConfigHandler;
class SessionLogFilter;
class SessionLogPrefetch;

// The pages older than the latest one that the user asked for ("Load older sessions").
struct OlderSessions {
    enum class Phase {
        more,    // another page can be asked for
        loading, // one is on its way
        failed,  // the last one failed (error); what was loaded stays, and asking again retries
        none,    // the last one brought nothing new: there are no older sessions
    };
    Phase phase = Phase::more;
    std::exception_ptr error;
    // Older pages that brought sessions, below the latest one.
    std::size_t pages = 0;

    bool operator==(const OlderSessions&) const = default;
};

// The state behind the sessions page, owned by the page: created when it is shown (which fetches)
// and gone when it is left. The filter choices themselves live in AppState.
class SessionLogState : public QObject {
    Q_OBJECT
public:
    // The first fetch takes `opening` over when it was asked for with the same connection and
    // filter (fetchSessionLogOrTake); every later one asks for itself.
    explicit SessionLogState(AppState& app, std::shared_ptr<SessionLogPrefetch> opening = nullptr,
                             QObject* parent = nullptr);

    // The latest 100 sessions that pass the filter, in the server's order, each with its logs,
    // queries and messages sorted by `order`. Fails with ConfigNotSet without a connection.
    // Recomputed when the connection or the filter changes.
    AsyncCell<SessionLogList> sessionLogProvider;
    // The session shown in the inspector. Every new fetch clears it, so a session of a previous list
    // never stays selected; a follow-up fetch puts the answer's record of the same id in its place
    // (the chosen record itself while it reads the same), or none once the session left the list.
    Cell<std::shared_ptr<SessionLogInfo>> selectedLogEntryProvider;

    // The sessions the page shows: the latest page (sessionLogProvider's data) followed by the older
    // pages loaded since the last fetch that started afresh, without doubles (session_history.h).
    // Empty unless sessionLogProvider has data; kept through a failed follow-up fetch.
    const SessionLogList& loadedSessions() const { return loaded_; }
    // Where paging back stands. Every fetch that starts afresh (a new filter, the refresh button)
    // resets it; following live keeps it, and the older pages with it.
    Cell<OlderSessions> olderSessionsProvider;
    // Asks for the sessions older than the oldest one loaded (lastSessionLogId), with the same
    // filter. Does nothing while a page is on its way, after the last one, or before the latest
    // page is there.
    void loadOlderSessions();

    // The refresh button: fetches again with the current filter and clears the selection; a project
    // whose configuration was edited is connected anew first (AppState::reconnectIfChanged).
    void refresh();
    // A follow-up fetch with the current filter: the list stays until the answer replaces it, and
    // the chosen session stays chosen (by id) while the answer still has it.
    void refreshKeepingList();

    // Fetches at most this many sessions (fetchSessionLog).
    static constexpr std::int64_t numEntries = kSessionLogEntryCount;

private:
    void takeLatestPage();
    void takeOlderPage(const SessionLogList& page, std::exception_ptr failure);
    // Forgets the older pages; an answer on its way for them is thrown away.
    void dropOlderPages();
    static QCoro::Task<> fetchOlder(QPointer<SessionLogState> self, std::uint64_t generation,
                                    std::shared_ptr<ConfigHandler> config,
                                    std::shared_ptr<SessionLogFilter> filter);

    AppState& app_;
    SessionLogList loaded_;
    std::uint64_t olderGeneration_ = 0;
};

} // namespace corvane
