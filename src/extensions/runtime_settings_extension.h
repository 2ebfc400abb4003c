#pragma once

#include "protocol/service/log_settings_override.h"
#include "protocol/service/runtime_settings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

using LogSettingsOverrides = std::vector<std::shared_ptr<LogSettingsOverride>>;

// The first override for exactly this endpoint and method (absent matches only absent), or null.
// The override itself is returned so that the editor changes the settings in place.
std::shared_ptr<LogSettingsOverride> getOverride(const RuntimeSettings& settings,
                                                 const std::optional<std::string>& endpoint,
                                                 const std::optional<std::string>& method);

// The overrides of whole endpoints (endpoint, no method), in list order.
LogSettingsOverrides logSettingsEndpointOverrides(const RuntimeSettings& settings);

// The overrides of single methods (endpoint and method), in list order.
LogSettingsOverrides logSettingsMethodOverrides(const RuntimeSettings& settings);

// "greeting" for an endpoint override, "greeting.hello" for a method override.
std::string displayName(const LogSettingsOverride& override);

} // namespace corvane
