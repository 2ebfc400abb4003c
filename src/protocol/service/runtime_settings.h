#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/service/log_settings.h"
#include "protocol/service/log_settings_override.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace corvane {

// The server's runtime log settings, read and written back whole.
struct RuntimeSettings : SerializableRecord<RuntimeSettings> {
    static constexpr std::string_view className = "RuntimeSettings";

    std::optional<std::int64_t> id;           // kept so that settings read from the server go back with it
    std::shared_ptr<LogSettings> logSettings; // where no override applies
    std::vector<std::shared_ptr<LogSettingsOverride>> logSettingsOverrides;
    bool logServiceCalls = false;
    bool logMalformedCalls = false;

    static const FieldTable<RuntimeSettings>& fields();
};

} // namespace corvane
