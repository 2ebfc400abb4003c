#include "business/session_log_state.h"

#include "business/app_state.h"
#include "business/session_history.h"
#include "business/session_log_prefetch.h"
#include "extensions/session_log_filter_rule.h"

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
    // Connected before any view: the loaded sessions and the selection are up to date when the page
    // hears of the new answer.
    connect(&sessionLogProvider, &CellBase::changed, this, &SessionLogState::takeLatestPage);
    // A prefetch that has answered already hands its list over during the cell's construction.
    takeLatestPage();
}

void SessionLogState::takeLatestPage() {
    const AsyncValue<SessionLogList>& sessions = sessionLogProvider.get();
    if (sessions.isLoading()) {
        loaded_.clear();
        dropOlderPages();
        selectedLogEntryProvider.set(nullptr);
        return;
    }
    if (!sessions.hasData()) {
        return; // a failed follow-up: the next answer continues from what was loaded
    }
    // A page on its way or the end already reached count as paging back too: without them, the
    // sessions that newcomers push off the latest page would be lost in between.
    const OlderSessions& older = olderSessionsProvider.get();
    const bool paging = older.pages > 0 || older.phase == OlderSessions::Phase::loading ||
                        older.phase == OlderSessions::Phase::none;
    LatestPageMerge merge = withLatestPage(loaded_, sessions.value(), paging, std::size_t(numEntries));
    loaded_ = std::move(merge.sessions);
    if (merge.droppedOlder && paging) {
        dropOlderPages();
    }
    if (selectedLogEntryProvider.get()) {
        selectedLogEntryProvider.set(sameSession(loaded_, selectedLogEntryProvider.get()));
    }
}

void SessionLogState::dropOlderPages() {
    ++olderGeneration_;
    olderSessionsProvider.set(OlderSessions{});
}

void SessionLogState::loadOlderSessions() {
    OlderSessions next = olderSessionsProvider.get();
    if (!sessionLogProvider.get().hasData() || next.phase == OlderSessions::Phase::loading ||
        next.phase == OlderSessions::Phase::none) {
        return;
    }
    const std::optional<std::int64_t> oldest = oldestSessionId(loaded_);
    next.error = nullptr;
    if (!oldest) {
        next.phase = OlderSessions::Phase::none; // nothing loaded to page back from
        olderSessionsProvider.set(next);
        return;
    }
    next.phase = OlderSessions::Phase::loading;
    olderSessionsProvider.set(next);
    fetchOlder(QPointer<SessionLogState>(this), olderGeneration_, app_.projectConfigProvider.get(),
               olderThan(app_.sessionLogFilter.sessionLogFilterProvider.get(), *oldest));
}

// Detached: the frame frees itself when done. After the await the state may be gone, or a fresh
// fetch may have let the older pages go.
QCoro::Task<> SessionLogState::fetchOlder(QPointer<SessionLogState> self, std::uint64_t generation,
                                          std::shared_ptr<ConfigHandler> config,
                                          std::shared_ptr<SessionLogFilter> filter) {
    SessionLogList page;
    std::exception_ptr failure;
    try {
        page = co_await fetchSessionLog(config, filter);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && self->olderGeneration_ == generation) {
        self->takeOlderPage(page, failure);
    }
}

void SessionLogState::takeOlderPage(const SessionLogList& page, std::exception_ptr failure) {
    OlderSessions next = olderSessionsProvider.get();
    if (failure) {
        next.phase = OlderSessions::Phase::failed;
        next.error = failure;
        olderSessionsProvider.set(next);
        return;
    }
    OlderPageMerge merge = appendOlderPage(loaded_, page);
    loaded_ = std::move(merge.sessions);
    next.pages += merge.added > 0 ? 1 : 0;
    next.phase = merge.added > 0 ? OlderSessions::Phase::more : OlderSessions::Phase::none;
    olderSessionsProvider.set(next);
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
