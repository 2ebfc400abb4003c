/*
 * Lists the pending account's members under their field names, in one table shared by all callers.
 */
#include "protocol/auth/email_create_account_request.h"

namespace corvane {

// The static is initialised once even when threads race here; later calls return the same table.
const FieldTable<EmailCreateAccountRequest>& EmailCreateAccountRequest::fields() {
    static const FieldTable<EmailCreateAccountRequest> table{
        field<&EmailCreateAccountRequest::id>("id"),
        field<&EmailCreateAccountRequest::userName>("userName"),
        field<&EmailCreateAccountRequest::email>("email"),
        field<&EmailCreateAccountRequest::hash>("hash"),
        field<&EmailCreateAccountRequest::verificationCode>("verificationCode"),
    };
    return table;
}

} // namespace corvane
