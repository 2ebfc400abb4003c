/*
 * Maps the reset request's two members to their field names, userName being the optional one.
 */
#include "protocol/auth/email_password_reset.h"

namespace corvane {

const FieldTable<EmailPasswordReset>& EmailPasswordReset::fields() {
    static const FieldTable<EmailPasswordReset> table{
        field<&EmailPasswordReset::userName>("userName"),
        field<&EmailPasswordReset::email>("email"),
    };
    return table;
}

} // namespace corvane
