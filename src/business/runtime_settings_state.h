#pragma once

#include "protocol/service/runtime_settings.h"
#include "state/async_cell.h"

#include <QObject>

#include <memory>

namespace corvane {

class AppState;

// The state behind the log settings dialog, owned by the dialog: every opening fetches the settings
// anew, and edits of an earlier opening are gone with it.
class RuntimeSettingsState : public QObject {
    Q_OBJECT
public:
    explicit RuntimeSettingsState(AppState& app, QObject* parent = nullptr);

    // The server's runtime settings. The dialog edits this very object and saves it back. Fails with
    // ConfigNotSet without a connection.
    AsyncCell<std::shared_ptr<RuntimeSettings>> runtimeSettingsProvider;
};

} // namespace corvane
