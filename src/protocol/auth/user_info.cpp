/*
 * Maps the members of UserInfo to their string keys in a single table that describes the record's
 * fields.
 */
#include "protocol/auth/user_info.h"

namespace corvane {

const FieldTable<UserInfo>& UserInfo::fields() {
    // Built on the first call and shared by later ones; C++ makes this initialization thread-safe.
    static const FieldTable<UserInfo> table{
        field<&UserInfo::id>("id"),
        field<&UserInfo::userIdentifier>("userIdentifier"),
        field<&UserInfo::userName>("userName"),
        field<&UserInfo::fullName>("fullName"),
        field<&UserInfo::email>("email"),
        field<&UserInfo::created>("created"),
        field<&UserInfo::imageUrl>("imageUrl"),
        field<&UserInfo::scopeNames>("scopeNames"),
        field<&UserInfo::blocked>("blocked"),
    };
    return table;
}

} // namespace corvane
