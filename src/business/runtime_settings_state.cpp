/*
 * Builds the async cell behind the runtime settings by asking the connection's insights endpoint,
 * with the app's connection cell listed as the fetch's dependency.
 */
#include "business/runtime_settings_state.h"

#include "business/app_state.h"
#include "business/config_not_set.h"
#include "protocol/service/endpoints/client.h"

namespace corvane {

namespace {

QCoro::Task<std::shared_ptr<RuntimeSettings>> fetchRuntimeSettings(std::shared_ptr<ConfigHandler> config) {
    if (!config) {
        // Thrown inside a coroutine, so it is kept in the task and surfaces where the task is
        // awaited.
        throw ConfigNotSet();
    }
    co_return co_await config->client().insights.getRuntimeSettings();
}

} // namespace

RuntimeSettingsState::RuntimeSettingsState(AppState& app, QObject* parent)
    : QObject(parent)
    , runtimeSettingsProvider([&app] { return fetchRuntimeSettings(app.projectConfigProvider.get()); },
                              {&app.projectConfigProvider}) {}

} // namespace corvane
