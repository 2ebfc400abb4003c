/*
 * Describes the sign-in answer as a table of field names and members, built once and then shared.
 */
#include "protocol/auth/authentication_response.h"

namespace corvane {

const FieldTable<AuthenticationResponse>& AuthenticationResponse::fields() {
    // userInfo is a nullable shared_ptr rather than a std::optional, hence optionalRecordField
    // instead of field.
    static const FieldTable<AuthenticationResponse> table{
        field<&AuthenticationResponse::success>("success"),
        field<&AuthenticationResponse::key>("key"),
        field<&AuthenticationResponse::keyId>("keyId"),
        optionalRecordField<&AuthenticationResponse::userInfo>("userInfo"),
        field<&AuthenticationResponse::failReason>("failReason"),
    };
    return table;
}

} // namespace corvane
