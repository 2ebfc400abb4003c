/*
 * Pairs the stored token record's members with their field names; the table is built once and
 * returned by reference.
 */
#include "protocol/auth/google_refresh_token.h"

namespace corvane {

const FieldTable<GoogleRefreshToken>& GoogleRefreshToken::fields() {
    static const FieldTable<GoogleRefreshToken> table{
        field<&GoogleRefreshToken::id>("id"),
        field<&GoogleRefreshToken::userId>("userId"),
        field<&GoogleRefreshToken::refreshToken>("refreshToken"),
    };
    return table;
}

} // namespace corvane
