/*
 * Pairs the three optional selectors and the settings they apply to with their keys; logSettings
 * is a nested record with its own table.
 */
#include "protocol/service/log_settings_override.h"

namespace corvane {

const FieldTable<LogSettingsOverride>& LogSettingsOverride::fields() {
    static const FieldTable<LogSettingsOverride> table{
        field<&LogSettingsOverride::module>("module"),
        field<&LogSettingsOverride::endpoint>("endpoint"),
        field<&LogSettingsOverride::method>("method"),
        field<&LogSettingsOverride::logSettings>("logSettings"),
    };
    return table;
}

} // namespace corvane
