#pragma once

#include "protocol/service/runtime_settings.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The fields of a LogSettings that the editor changes, by their record names, in record order.
const std::vector<std::string>& logSettingsFieldNames();
// The field's value as text ("debug", "true", "1.5"); none for an unknown field.
std::optional<std::string> logSettingsFieldValue(const LogSettings& settings, std::string_view field);
// Sets a field from text. ArgumentError for an unknown field or a value it cannot take.
void setLogSettingsField(LogSettings& settings, std::string_view field, std::string_view value);

// Where a setting lives: "global" or an override's displayName, with "MODULE:" ahead for an override
// of a module.
std::string overrideKey(const LogSettingsOverride& override);

// Sets PATH to VALUE: "global.logLevel", "order.logAllSessions", "product.search.slowQueryDuration"
// (the last part is the field). An override that does not exist yet is made with the defaults of a
// new one. ArgumentError for a path or value that cannot be set.
void applyLogSetting(RuntimeSettings& settings, std::string_view path, std::string_view value);

// A copy made through the record's JSON: records have no copy of their own.
std::shared_ptr<RuntimeSettings> copyRuntimeSettings(const RuntimeSettings& settings);
// Reads the compact JSON of a RuntimeSettings; FormatError or TypeError when it is not one.
std::shared_ptr<RuntimeSettings> runtimeSettingsFromText(std::string_view text);

// What a change raised, in a few words: "Debug logging on order", "Logging changed on all
// endpoints", "... and 2 more" when it touched more places; empty when nothing changed.
std::string logSettingsChangeSummary(const RuntimeSettings& before, const RuntimeSettings& after);

// Putting back a change from `before` to `after`, given what the server holds now. Only the
// fields the change altered are put back, and only where the server still holds what the change
// set: a field someone else changed since is left alone and named in leftAlone ("global.logLevel",
// "order", "order.logAllSessions"). An override the change added goes only while all its fields
// are still as the change made them; one it removed comes back only while nobody added it again.
// What the server holds as it was before the change (a save that never took effect) is back
// already: neither put back nor named.
struct LogSettingsRevertPlan {
    std::shared_ptr<RuntimeSettings> settings; // current with the change put back
    std::vector<std::string> reverted;
    std::vector<std::string> leftAlone;
};
LogSettingsRevertPlan planLogSettingsRevert(const RuntimeSettings& before, const RuntimeSettings& after,
                                            const RuntimeSettings& current);

} // namespace corvane
