#pragma once

#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// A pending account, waiting for its mailed verification code. Carries a password hash and the
// code: never print or log one.
struct EmailCreateAccountRequest : SerializableRecord<EmailCreateAccountRequest> {
    static constexpr std::string_view className = "EmailCreateAccountRequest";
    std::optional<std::int64_t> id;
    std::string userName;
    std::string email;
    std::string hash;
    std::string verificationCode;
    static const FieldTable<EmailCreateAccountRequest>& fields();
};

} // namespace corvane
