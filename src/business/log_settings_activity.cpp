#include "business/log_settings_activity.h"

#include "business/app_state.h"
#include "business/config_not_set.h"
#include "protocol/service/endpoints/client.h"
#include "state/async_value.h"

#include <QPointer>

namespace corvane {

LogSettingsActivity::LogSettingsActivity(AppState& app, QObject* parent)
    : QObject(parent)
    , app_(app) {}

std::string LogSettingsActivity::currentProjectLabel() const {
    const ProjectPtr& project = app_.projectProvider.get();
    return (project ? project->name : std::string("no project")) + " (" + app_.runModeProvider.get() + ")";
}

QCoro::Task<LogSettingsActivity::Outcome>
LogSettingsActivity::run(Call call, std::shared_ptr<ConfigHandler> config,
                         std::shared_ptr<RuntimeSettings> settings) {
    // Named before the call: the project may change while it runs.
    const std::string label = currentProjectLabel();
    const QPointer<LogSettingsActivity> self(this);
    std::exception_ptr failure;
    try {
        if (!config) {
            throw ConfigNotSet();
        }
        if (call == Call::save) {
            co_await config->client().insights.setRuntimeSettings(settings);
        } else {
            co_await config->client().insights.clearAllLogs();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    Outcome outcome;
    outcome.call = call;
    outcome.ok = !failure;
    if (call == Call::save) {
        outcome.text =
            failure ? "Saving failed: " + errorText(failure) : "Log settings of " + label + " saved";
    } else {
        outcome.text =
            failure ? "Clearing the logs failed: " + errorText(failure) : "Logs of " + label + " cleared";
    }
    if (self) {
        outcome.number = ++self->outcomes_;
        self->latestOutcomeProvider.set(outcome);
    }
    co_return outcome;
}

} // namespace corvane
