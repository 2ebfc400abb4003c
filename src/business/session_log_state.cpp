#include "business/session_log_state.h"

#include "business/app_state.h"

namespace corvane {

SessionLogState::SessionLogState(AppState& app, QObject* parent)
    : QObject(parent)
    , sessionLogProvider(
          [&app] {
              return fetchSessionLog(app.projectConfigProvider.get(),
                                     app.sessionLogFilter.sessionLogFilterProvider.get());
          },
          {&app.projectConfigProvider, &app.sessionLogFilter.sessionLogFilterProvider})
    , selectedLogEntryProvider(nullptr)
    , app_(app) {
    connect(&sessionLogProvider, &CellBase::changed, this, [this] {
        if (sessionLogProvider.get().isLoading()) {
            selectedLogEntryProvider.set(nullptr);
        }
    });
}

void SessionLogState::refresh() {
    if (!app_.reconnectIfChanged()) {
        sessionLogProvider.refresh();
    }
    selectedLogEntryProvider.set(nullptr);
}

} // namespace corvane
