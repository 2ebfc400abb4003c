/*
 * Pairs the sign-in record's members with their field names in one table that every caller shares.
 */
#include "protocol/auth/apple_auth_info.h"

namespace corvane {

// Built on the first call and kept until exit, so the returned reference stays valid.
const FieldTable<AppleAuthInfo>& AppleAuthInfo::fields() {
    static const FieldTable<AppleAuthInfo> table{
        field<&AppleAuthInfo::userIdentifier>("userIdentifier"),
        field<&AppleAuthInfo::email>("email"),
        field<&AppleAuthInfo::fullName>("fullName"),
        field<&AppleAuthInfo::nickname>("nickname"),
        field<&AppleAuthInfo::identityToken>("identityToken"),
        field<&AppleAuthInfo::authorizationCode>("authorizationCode"),
    };
    return table;
}

} // namespace corvane
