#pragma once

#include "client/serialization/date_time.h"
#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// A pending password reset, waiting for its mailed verification code. Carries the code: never
// print or log one.
struct EmailReset : SerializableRecord<EmailReset> {
    static constexpr std::string_view className = "EmailReset";
    std::optional<std::int64_t> id;
    std::int64_t userId = 0;
    std::string verificationCode;
    DateTime expiration;
    static const FieldTable<EmailReset>& fields();
};

} // namespace corvane
