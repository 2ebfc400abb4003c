#include "business/session_log_state.h"

#include "business/app_state.h"
#include "business/session_log_prefetch.h"

#include <utility>

namespace corvane {
namespace {

// The session of the list with the id of the chosen one: the chosen record itself while it reads
// the same, so the inspector is not rebuilt under the user's eyes; the newer record once it changed
// (an open session ran on); none once it left the list.
std::shared_ptr<SessionLogInfo> sameSession(const SessionLogList& sessions,
                                            const std::shared_ptr<SessionLogInfo>& chosen) {
    const std::optional<std::int64_t> id =
        chosen->sessionLogEntry ? chosen->sessionLogEntry->id : std::nullopt;
    if (!id) {
        return nullptr;
    }
    for (const std::shared_ptr<SessionLogInfo>& session : sessions) {
        if (session->sessionLogEntry && session->sessionLogEntry->id == id) {
            return session == chosen || session->toString() == chosen->toString() ? chosen : session;
        }
    }
    return nullptr;
}

} // namespace

SessionLogState::SessionLogState(AppState& app, std::shared_ptr<SessionLogPrefetch> opening, QObject* parent)
    : QObject(parent)
    , sessionLogProvider(
          // Shared by the copies of the computation the cell runs, so only the first one takes it.
          [&app, opening = std::make_shared<std::shared_ptr<SessionLogPrefetch>>(std::move(opening))] {
              return fetchSessionLogOrTake(std::exchange(*opening, nullptr), app.projectConfigProvider.get(),
                                           app.sessionLogFilter.sessionLogFilterProvider.get());
          },
          {&app.projectConfigProvider, &app.sessionLogFilter.sessionLogFilterProvider})
    , selectedLogEntryProvider(nullptr)
    , app_(app) {
    connect(&sessionLogProvider, &CellBase::changed, this, [this] {
        const AsyncValue<SessionLogList>& sessions = sessionLogProvider.get();
        if (sessions.isLoading()) {
            selectedLogEntryProvider.set(nullptr);
        } else if (sessions.hasData() && selectedLogEntryProvider.get()) {
            selectedLogEntryProvider.set(sameSession(sessions.value(), selectedLogEntryProvider.get()));
        }
    });
}

void SessionLogState::refresh() {
    if (!app_.reconnectIfChanged()) {
        sessionLogProvider.refresh();
    }
    selectedLogEntryProvider.set(nullptr);
}

void SessionLogState::refreshKeepingList() {
    sessionLogProvider.refreshKeepingValue();
}

} // namespace corvane
