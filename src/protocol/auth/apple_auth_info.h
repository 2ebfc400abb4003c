#pragma once

#include "client/serialization/serializable_record.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// Sign-in data handed over by an outside identity provider. Carries tokens: never print or log one.
struct AppleAuthInfo : SerializableRecord<AppleAuthInfo> {
    static constexpr std::string_view className = "AppleAuthInfo";
    std::string userIdentifier;
    std::optional<std::string> email;
    std::string fullName;
    std::string nickname;
    std::string identityToken;
    std::string authorizationCode;
    static const FieldTable<AppleAuthInfo>& fields();
};

} // namespace corvane
