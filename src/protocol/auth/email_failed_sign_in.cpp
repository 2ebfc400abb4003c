/*
 * Gives the failed sign-in record its table of field names, built on first use.
 */
#include "protocol/auth/email_failed_sign_in.h"

namespace corvane {

// Returns the same table each time; id alone is std::optional.
const FieldTable<EmailFailedSignIn>& EmailFailedSignIn::fields() {
    static const FieldTable<EmailFailedSignIn> table{
        field<&EmailFailedSignIn::id>("id"),
        field<&EmailFailedSignIn::email>("email"),
        field<&EmailFailedSignIn::time>("time"),
        field<&EmailFailedSignIn::ipAddress>("ipAddress"),
    };
    return table;
}

} // namespace corvane
