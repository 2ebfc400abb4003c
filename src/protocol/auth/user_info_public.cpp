/*
 * Maps the members of the reduced user record to keys; userIdentifier, email, scopeNames and
 * blocked, which UserInfo has, get no entry here.
 */
#include "protocol/auth/user_info_public.h"

namespace corvane {

const FieldTable<UserInfoPublic>& UserInfoPublic::fields() {
    static const FieldTable<UserInfoPublic> table{
        field<&UserInfoPublic::id>("id"),
        field<&UserInfoPublic::userName>("userName"),
        field<&UserInfoPublic::fullName>("fullName"),
        field<&UserInfoPublic::created>("created"),
        field<&UserInfoPublic::imageUrl>("imageUrl"),
    };
    return table;
}

} // namespace corvane
