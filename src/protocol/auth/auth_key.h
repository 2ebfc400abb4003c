#pragma once

#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// An authentication key as the account service stores it. Carries a key hash and possibly the
// key itself: never print or log one.
struct AuthKey : SerializableRecord<AuthKey> {
    static constexpr std::string_view className = "AuthKey";
    std::optional<std::int64_t> id;
    std::int64_t userId = 0;
    std::string hash;
    std::optional<std::string> key;
    std::vector<std::string> scopeNames;
    std::string method;
    static const FieldTable<AuthKey>& fields();
};

} // namespace corvane
