#pragma once

#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// A user's picture as the account service stores it.
struct UserImage : SerializableRecord<UserImage> {
    static constexpr std::string_view className = "UserImage";
    std::optional<std::int64_t> id;
    std::int64_t userId = 0;
    std::int64_t version = 0;
    std::string url;
    static const FieldTable<UserImage>& fields();
};

} // namespace corvane
