#pragma once

#include "client/serialization/serializable_record.h"

#include <string_view>

namespace corvane {

// What users may see and change of their own and others' profiles.
struct UserSettingsConfig : SerializableRecord<UserSettingsConfig> {
    static constexpr std::string_view className = "UserSettingsConfig";
    bool canSeeUserName = false;
    bool canSeeFullName = false;
    bool canEditUserName = false;
    bool canEditFullName = false;
    bool canEditUserImage = false;
    static const FieldTable<UserSettingsConfig>& fields();
};

} // namespace corvane
