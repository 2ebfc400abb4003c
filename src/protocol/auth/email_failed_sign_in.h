#pragma once

#include "client/serialization/date_time.h"
#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// One failed e-mail sign-in, which the service counts to stop guessing.
struct EmailFailedSignIn : SerializableRecord<EmailFailedSignIn> {
    static constexpr std::string_view className = "EmailFailedSignIn";
    std::optional<std::int64_t> id;
    std::string email;
    DateTime time;
    std::string ipAddress;
    static const FieldTable<EmailFailedSignIn>& fields();
};

} // namespace corvane
