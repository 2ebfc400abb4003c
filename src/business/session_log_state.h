#pragma once

#include "business/session_log_fetch.h"
#include "state/async_cell.h"
#include "state/cell.h"

#include <QObject>

#include <memory>
#include <vector>

namespace corvane {

class AppState;
class SessionLogPrefetch;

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

    // The refresh button: fetches again with the current filter and clears the selection; a project
    // whose configuration was edited is connected anew first (AppState::reconnectIfChanged).
    void refresh();
    // A follow-up fetch with the current filter: the list stays until the answer replaces it, and
    // the chosen session stays chosen (by id) while the answer still has it.
    void refreshKeepingList();

    // Fetches at most this many sessions (fetchSessionLog).
    static constexpr std::int64_t numEntries = kSessionLogEntryCount;

private:
    AppState& app_;
};

} // namespace corvane
