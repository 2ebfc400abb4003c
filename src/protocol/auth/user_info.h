/*
 * Declares a user record whose data members are tied to string keys by the table that fields()
 * returns.
 */
#pragma once

#include "client/serialization/date_time.h"
#include "client/serialization/serializable_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// An account user of the account service.
struct UserInfo : SerializableRecord<UserInfo> {
    static constexpr std::string_view className = "UserInfo";
    // Empty is distinct from 0, so a record without an id can be told from one whose id is 0.
    std::optional<std::int64_t> id;
    std::string userIdentifier;
    std::optional<std::string> userName;
    std::optional<std::string> fullName;
    std::optional<std::string> email;
    DateTime created;
    std::optional<std::string> imageUrl;
    std::vector<std::string> scopeNames;
    bool blocked = false;
    static const FieldTable<UserInfo>& fields();
};

} // namespace corvane
