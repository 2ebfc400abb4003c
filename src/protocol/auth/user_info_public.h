#pragma once

#include "client/serialization/date_time.h"
#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The part of an account user that other users may see.
struct UserInfoPublic : SerializableRecord<UserInfoPublic> {
    static constexpr std::string_view className = "UserInfoPublic";
    std::optional<std::int64_t> id;
    std::optional<std::string> userName;
    std::optional<std::string> fullName;
    DateTime created;
    std::optional<std::string> imageUrl;
    static const FieldTable<UserInfoPublic>& fields();
};

} // namespace corvane
