/*
 * Holds the name-to-member table of the e-mail sign-in record, created on first use and shared
 * afterwards.
 */
#include "protocol/auth/email_auth.h"

namespace corvane {

const FieldTable<EmailAuth>& EmailAuth::fields() {
    static const FieldTable<EmailAuth> table{
        field<&EmailAuth::id>("id"),
        field<&EmailAuth::userId>("userId"),
        field<&EmailAuth::email>("email"),
        field<&EmailAuth::hash>("hash"),
    };
    return table;
}

} // namespace corvane
