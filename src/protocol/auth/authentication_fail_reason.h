#pragma once

#include "client/serialization/enum_traits.h"

#include <array>
#include <string_view>

namespace corvane {

// Why the account service refused a sign-in. Travels as its index.
enum class AuthenticationFailReason {
    invalidCredentials,
    userCreationDenied,
    internalError,
    tooManyFailedAttempts,
    blocked
};

template <> struct EnumTraits<AuthenticationFailReason> {
    static constexpr std::string_view name = "AuthenticationFailReason";
    static constexpr EnumForm form = EnumForm::byIndex;
    static constexpr std::array<std::string_view, 5> names{
        "invalidCredentials", "userCreationDenied", "internalError", "tooManyFailedAttempts", "blocked"};
};

} // namespace corvane
