#pragma once

#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The e-mail sign-in of a user as the service stores it. Carries a password hash: never print
// or log one.
struct EmailAuth : SerializableRecord<EmailAuth> {
    static constexpr std::string_view className = "EmailAuth";
    std::optional<std::int64_t> id;
    std::int64_t userId = 0;
    std::string email;
    std::string hash;
    static const FieldTable<EmailAuth>& fields();
};

} // namespace corvane
