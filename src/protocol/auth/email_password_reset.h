#pragma once

#include "client/serialization/serializable_record.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// A request to reset the password of an e-mail account.
struct EmailPasswordReset : SerializableRecord<EmailPasswordReset> {
    static constexpr std::string_view className = "EmailPasswordReset";
    std::optional<std::string> userName;
    std::string email;
    static const FieldTable<EmailPasswordReset>& fields();
};

} // namespace corvane
