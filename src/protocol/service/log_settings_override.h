#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/log_settings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Log settings for one module, endpoint or method.
struct LogSettingsOverride : SerializableRecord<LogSettingsOverride> {
    static constexpr std::string_view className = "LogSettingsOverride";

    std::optional<std::string> module;
    std::optional<std::string> endpoint;
    std::optional<std::string> method; // together with endpoint
    std::shared_ptr<LogSettings> logSettings;

    static const FieldTable<LogSettingsOverride>& fields();
};

} // namespace corvane
