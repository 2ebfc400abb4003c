/*
 * Holds one settings object in memory, filled with defaults by the constructor and replaced whole
 * by set(). Nothing is merged: a field absent from the new settings does not keep its earlier
 * value. get() dereferences the pointer without a test, so settings_ must never be null.
 */
#include "sample_server/core/runtime_settings_store.h"

#include "util/errors.h"

namespace corvane::sample {

namespace {

constexpr std::int64_t settingsRowId = 1;

std::shared_ptr<LogSettings> logSettings(LogLevel level, bool logAllSessions, double slowSessionSeconds) {
    auto settings = std::make_shared<LogSettings>();
    settings->logLevel = level;
    settings->logAllSessions = logAllSessions;
    settings->logAllQueries = false;
    settings->logSlowSessions = true;
    settings->logStreamingSessionsContinuously = true;
    settings->logSlowQueries = true;
    settings->logFailedSessions = true;
    settings->logFailedQueries = true;
    settings->slowSessionDuration = slowSessionSeconds;
    settings->slowQueryDuration = 1.0;
    return settings;
}

std::shared_ptr<LogSettingsOverride> override(std::string endpoint, std::optional<std::string> method,
                                              std::shared_ptr<LogSettings> settings) {
    auto result = std::make_shared<LogSettingsOverride>();
    result->endpoint = std::move(endpoint);
    result->method = std::move(method);
    result->logSettings = std::move(settings);
    return result;
}

} // namespace

RuntimeSettingsStore::RuntimeSettingsStore()
    : settings_(std::make_shared<RuntimeSettings>()) {
    settings_->id = settingsRowId;
    settings_->logSettings = logSettings(LogLevel::info, false, 1.0);
    // The first override has no method and so names the endpoint alone; the second names the
    // single method product.search, with a slow-session limit of 0.5 instead of 1.0.
    settings_->logSettingsOverrides = {
        override("order", std::nullopt, logSettings(LogLevel::debug, true, 1.0)),
        override("product", "search", logSettings(LogLevel::warning, false, 0.5)),
    };
    settings_->logServiceCalls = false;
    settings_->logMalformedCalls = false;
}

void RuntimeSettingsStore::set(std::shared_ptr<RuntimeSettings> settings) {
    if (!settings) {
        throw ArgumentError("The runtime settings must not be null");
    }
    if (!settings->id) {
        // The id is written into the sender's own object, since the pointer is shared and the
        // object not copied.
        settings->id = settingsRowId;
    }
    settings_ = std::move(settings);
}

} // namespace corvane::sample
