/*
 * Holds the rules for building and ordering log settings: the defaults, the conversion between
 * seconds and milliseconds, and adding and listing overrides. A new override gets its own defaults
 * and is sorted into the list at once; the dialog's rows are built from the endpoint and method
 * lists drawn from the same settings.
 */
#include "extensions/log_settings_rules.h"

#include "util/text.h"

#include <algorithm>
#include <cmath>

namespace corvane {

std::shared_ptr<LogSettings> createDefaultLogSettings() {
    // A new object on each call, so editing one override's settings cannot change another's.
    auto settings = std::make_shared<LogSettings>();
    settings->logLevel = LogLevel::info;
    settings->logAllSessions = false;
    settings->logAllQueries = false;
    settings->logSlowSessions = true;
    settings->logStreamingSessionsContinuously = true;
    settings->logSlowQueries = true;
    settings->logFailedSessions = true;
    settings->logFailedQueries = true;
    settings->slowSessionDuration = 1.0;
    settings->slowQueryDuration = 1.0;
    return settings;
}

std::int64_t millisOf(double seconds) {
    const double millis = std::trunc(seconds * 1000.0);
    // Must come before the clamp, which would pass a NaN on to an undefined integer cast.
    // Infinities are caught by the clamp: 2.5 gives 2500, while 2,000,000 seconds gives
    // 999,999,999.
    if (std::isnan(millis)) {
        return 0;
    }
    return static_cast<std::int64_t>(
        std::clamp(millis, double(-kMaxDurationMillis), double(kMaxDurationMillis)));
}

double secondsOf(std::int64_t millis) {
    return double(millis) / 1000.0;
}

void sortOverrides(LogSettingsOverrides& overrides) {
    std::stable_sort(overrides.begin(), overrides.end(), [](const auto& a, const auto& b) {
        // A null entry sorts as an empty name.
        return lessByUtf16CodeUnits(a ? displayName(*a) : std::string(), b ? displayName(*b) : std::string());
    });
}

AddedOverride addOverride(RuntimeSettings& settings, const std::string& endpoint,
                          const std::optional<std::string>& method) {
    // An existing override is returned with its settings untouched, not reset to the defaults.
    if (auto found = getOverride(settings, endpoint, method)) {
        return {std::move(found), false};
    }
    auto created = std::make_shared<LogSettingsOverride>();
    created->endpoint = endpoint;
    created->method = method;
    created->logSettings = createDefaultLogSettings();
    settings.logSettingsOverrides.push_back(created);
    sortOverrides(settings.logSettingsOverrides);
    return {std::move(created), true};
}

std::vector<LogSettingsListRow> logSettingsListRows(const RuntimeSettings& settings) {
    using Kind = LogSettingsListRow::Kind;
    std::vector<LogSettingsListRow> rows{{Kind::global, "Global", nullptr}};
    const auto section = [&rows](const char* header, const LogSettingsOverrides& overrides) {
        if (overrides.empty()) {
            return;
        }
        rows.push_back({Kind::header, header, nullptr});
        for (const auto& o : overrides) {
            // Dereferences each entry, so the lists passed in must hold no null.
            rows.push_back({Kind::override, displayName(*o), o});
        }
    };
    section("Endpoint overrides", logSettingsEndpointOverrides(settings));
    section("Method overrides", logSettingsMethodOverrides(settings));
    return rows;
}

} // namespace corvane
