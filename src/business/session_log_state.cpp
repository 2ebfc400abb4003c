#include "business/session_log_state.h"

#include "business/app_state.h"
#include "business/config_not_set.h"
#include "extensions/session_log_info_extension.h"
#include "protocol/service/endpoints/client.h"

namespace corvane {

SessionLogState::SessionLogState(AppState& app, QObject* parent)
    : QObject(parent)
    , sessionLogProvider(
          [&app] {
              return fetch(app.projectConfigProvider.get(),
                           app.sessionLogFilter.sessionLogFilterProvider.get());
          },
          {&app.projectConfigProvider, &app.sessionLogFilter.sessionLogFilterProvider})
    , selectedLogEntryProvider(nullptr) {
    connect(&sessionLogProvider, &CellBase::changed, this, [this] {
        if (sessionLogProvider.get().isLoading()) {
            selectedLogEntryProvider.set(nullptr);
        }
    });
}

void SessionLogState::refresh() {
    sessionLogProvider.refresh();
    selectedLogEntryProvider.set(nullptr);
}

// Static, and holding its own references to the connection and the filter: the page may be gone
// when the answer arrives.
QCoro::Task<SessionLogList> SessionLogState::fetch(std::shared_ptr<ConfigHandler> config,
                                                   std::shared_ptr<SessionLogFilter> filter) {
    if (!config) {
        throw ConfigNotSet();
    }
    const std::optional<std::int64_t> count = numEntries;
    std::shared_ptr<SessionLogResult> result =
        co_await config->client().insights.getSessionLog(count, filter);
    sortSessionLogEntries(result->sessionLog);
    co_return std::move(result->sessionLog);
}

} // namespace corvane
