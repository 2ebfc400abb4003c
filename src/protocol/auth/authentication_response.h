#pragma once

#include "client/serialization/serializable_record.h"
#include "protocol/auth/authentication_fail_reason.h"
#include "protocol/auth/user_info.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The answer to an e-mail sign-in. On success it carries the new key, which must never be
// printed or logged.
struct AuthenticationResponse : SerializableRecord<AuthenticationResponse> {
    static constexpr std::string_view className = "AuthenticationResponse";
    bool success = false;
    std::optional<std::string> key;
    std::optional<std::int64_t> keyId;
    std::shared_ptr<UserInfo> userInfo; // null when absent
    std::optional<AuthenticationFailReason> failReason;
    static const FieldTable<AuthenticationResponse>& fields();
};

} // namespace corvane
