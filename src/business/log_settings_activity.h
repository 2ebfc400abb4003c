#pragma once

#include "protocol/service/runtime_settings.h"
#include "state/cell.h"

#include <QCoroTask>
#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

namespace corvane {

class AppState;
class ConfigHandler;

// The calls the log settings dialog starts on the server. They belong to the run, not to the
// dialog: closing the dialog lets a call go on, and its outcome is still announced here for the
// window's status bar.
class LogSettingsActivity : public QObject {
    Q_OBJECT
public:
    enum class Call { save, clearLogs };

    struct Outcome {
        Call call = Call::save;
        bool ok = false;
        // "Log settings of shop_server (development) saved", "Saving failed: ...".
        std::string text;
        // Counts outcomes, so that two equal ones in a row still notify.
        std::uint64_t number = 0;
        bool operator==(const Outcome&) const = default;
    };

    explicit LogSettingsActivity(AppState& app, QObject* parent = nullptr);

    // The latest outcome of a call; number 0 before the first.
    Cell<Outcome> latestOutcomeProvider;

    // Saves the settings (or clears the server's logs, settings unused) through the connection, and
    // announces the outcome. Never throws: the outcome says what happened.
    QCoro::Task<Outcome> run(Call call, std::shared_ptr<ConfigHandler> config,
                             std::shared_ptr<RuntimeSettings> settings);

    // "shop_server (production)" for the current project and run mode.
    std::string currentProjectLabel() const;

private:
    AppState& app_;
    std::uint64_t outcomes_ = 0;
};

} // namespace corvane
