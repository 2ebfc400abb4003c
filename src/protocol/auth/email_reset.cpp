/*
 * Maps the pending reset's members to their field names in a single table that lives until exit.
 */
#include "protocol/auth/email_reset.h"

namespace corvane {

const FieldTable<EmailReset>& EmailReset::fields() {
    static const FieldTable<EmailReset> table{
        field<&EmailReset::id>("id"),
        field<&EmailReset::userId>("userId"),
        field<&EmailReset::verificationCode>("verificationCode"),
        field<&EmailReset::expiration>("expiration"),
    };
    return table;
}

} // namespace corvane
