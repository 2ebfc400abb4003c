#pragma once

#include "extensions/runtime_settings_extension.h"
#include "protocol/service/log_settings.h"
#include "protocol/service/runtime_settings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// The settings a new override starts from: info level, failed and slow sessions and queries logged,
// streams logged continuously, one second for "slow".
std::shared_ptr<LogSettings> createDefaultLogSettings();

// The duration fields hold at most nine digits: every typed value stays exact in a double and far
// from overflow.
inline constexpr std::int64_t kMaxDurationMillis = 999'999'999;

// Seconds as whole milliseconds, truncated toward zero; values a server should never send (not a
// number, huge, negative beyond the range) are kept inside the field's range instead of overflowing.
std::int64_t millisOf(double seconds);
double secondsOf(std::int64_t millis);

// Sorts the overrides ascending by displayName, comparing UTF-16 code units; equal names keep their
// order.
void sortOverrides(LogSettingsOverrides& overrides);

// The override of exactly this endpoint and method, created with the defaults, appended and the list
// sorted when there was none. `created` says which.
struct AddedOverride {
    std::shared_ptr<LogSettingsOverride> override;
    bool created = false;
};
AddedOverride addOverride(RuntimeSettings& settings, const std::string& endpoint,
                          const std::optional<std::string>& method);

// The rows of the dialog's list, top to bottom: "Global", then the endpoint overrides under their
// header and the method overrides under theirs; a header only when it has rows.
struct LogSettingsListRow {
    enum class Kind { global, header, override };
    Kind kind = Kind::global;
    std::string text;
    std::shared_ptr<LogSettingsOverride> override; // null for "Global" and the headers
};
std::vector<LogSettingsListRow> logSettingsListRows(const RuntimeSettings& settings);

} // namespace corvane
