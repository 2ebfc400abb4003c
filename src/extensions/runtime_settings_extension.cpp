/*
 * Looks up and lists the log settings overrides held in the runtime settings, and names them for
 * display. Results share ownership with the settings, so a change made through one is a change to
 * the settings themselves.
 */
#include "extensions/runtime_settings_extension.h"

namespace corvane {

namespace {

// Null entries are skipped before keep sees them, so the predicates may dereference freely.
template <class Keep> LogSettingsOverrides overridesWhere(const RuntimeSettings& settings, Keep keep) {
    LogSettingsOverrides out;
    for (const auto& override : settings.logSettingsOverrides) {
        if (override && keep(*override)) {
            out.push_back(override);
        }
    }
    return out;
}

} // namespace

std::shared_ptr<LogSettingsOverride> getOverride(const RuntimeSettings& settings,
                                                 const std::optional<std::string>& endpoint,
                                                 const std::optional<std::string>& method) {
    for (const auto& override : settings.logSettingsOverrides) {
        // An absent optional equals only another absent one, so an empty string does not match a
        // missing method.
        if (override && override->endpoint == endpoint && override->method == method) {
            return override;
        }
    }
    return nullptr;
}

LogSettingsOverrides logSettingsEndpointOverrides(const RuntimeSettings& settings) {
    // An override without an endpoint appears in neither this list nor the method list.
    return overridesWhere(settings, [](const LogSettingsOverride& o) { return o.endpoint && !o.method; });
}

LogSettingsOverrides logSettingsMethodOverrides(const RuntimeSettings& settings) {
    return overridesWhere(settings, [](const LogSettingsOverride& o) { return o.endpoint && o.method; });
}

std::string displayName(const LogSettingsOverride& override) {
    // Without an endpoint the name starts at the dot, as in ".hello".
    std::string name = override.endpoint.value_or("");
    if (override.method) {
        name += '.';
        name += *override.method;
    }
    return name;
}

} // namespace corvane
