#pragma once

#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// A stored refresh token of an outside identity provider: never print or log one.
struct GoogleRefreshToken : SerializableRecord<GoogleRefreshToken> {
    static constexpr std::string_view className = "GoogleRefreshToken";
    std::optional<std::int64_t> id;
    std::int64_t userId = 0;
    std::string refreshToken;
    static const FieldTable<GoogleRefreshToken>& fields();
};

} // namespace corvane
