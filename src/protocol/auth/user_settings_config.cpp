/*
 * Ties five permission flags to keys spelled like the members. Each flag starts as false, so a
 * default-constructed config permits nothing until a flag is set.
 */
#include "protocol/auth/user_settings_config.h"

namespace corvane {

const FieldTable<UserSettingsConfig>& UserSettingsConfig::fields() {
    static const FieldTable<UserSettingsConfig> table{
        field<&UserSettingsConfig::canSeeUserName>("canSeeUserName"),
        field<&UserSettingsConfig::canSeeFullName>("canSeeFullName"),
        field<&UserSettingsConfig::canEditUserName>("canEditUserName"),
        field<&UserSettingsConfig::canEditFullName>("canEditFullName"),
        field<&UserSettingsConfig::canEditUserImage>("canEditUserImage"),
    };
    return table;
}

} // namespace corvane
