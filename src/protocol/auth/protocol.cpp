/*
 * Decodes the account module's values by requested type or by the class name in an envelope. Both
 * paths consult one table of readers, and the class-name path ends in the type path once the name
 * is known. What neither recognises goes to the base class.
 */
#include "protocol/auth/protocol.h"

#include "client/serialization/type_readers.h"
#include "protocol/auth/apple_auth_info.h"
#include "protocol/auth/auth_key.h"
#include "protocol/auth/authentication_fail_reason.h"
#include "protocol/auth/authentication_response.h"
#include "protocol/auth/email_auth.h"
#include "protocol/auth/email_create_account_request.h"
#include "protocol/auth/email_failed_sign_in.h"
#include "protocol/auth/email_password_reset.h"
#include "protocol/auth/email_reset.h"
#include "protocol/auth/google_refresh_token.h"
#include "protocol/auth/user_image.h"
#include "protocol/auth/user_info.h"
#include "protocol/auth/user_info_public.h"
#include "protocol/auth/user_settings_config.h"

namespace corvane::auth {

namespace {

// A new record or enum must be added here: both deserialize and deserializeByClassName depend on
// this table to recognise it.
const TypeReaders& readers() {
    static const TypeReaders readers = TypeReaders()
                                           .addRecord<AppleAuthInfo>()
                                           .addRecord<AuthKey>()
                                           .addEnum<AuthenticationFailReason>()
                                           .addRecord<AuthenticationResponse>()
                                           .addRecord<EmailAuth>()
                                           .addRecord<EmailCreateAccountRequest>()
                                           .addRecord<EmailFailedSignIn>()
                                           .addRecord<EmailPasswordReset>()
                                           .addRecord<EmailReset>()
                                           .addRecord<GoogleRefreshToken>()
                                           .addRecord<UserImage>()
                                           .addRecord<UserInfo>()
                                           .addRecord<UserInfoPublic>()
                                           .addRecord<UserSettingsConfig>();
    return readers;
}

// Kept as a static so the comparison in deserialize does not build the type again on each call.
const RequestedType& listOfText() {
    static const RequestedType type = RequestedType::listOf(RequestedType("String"));
    return type;
}

} // namespace

const Protocol& Protocol::instance() {
    static const Protocol protocol;
    return protocol;
}

DecodedValue Protocol::deserialize(simdjson::dom::element value, const RequestedType& type) const {
    if (auto result = readers().read(value, type)) {
        // The explicit move is needed because *result is not a plain local name, so returning it
        // would copy.
        return std::move(*result);
    }
    if (type == listOfText()) {
        return deserializeList(value, type);
    }
    // The account client's registry tries this one first and falls back when
    // DeserializationTypeNotFoundException is thrown, so that exception must pass through here
    // uncaught.
    return SerializationManager::deserialize(value, type);
}

// Names are matched without a module prefix: the account client's registry cuts
// "corvane_auth.UserInfo" to "UserInfo" before calling this, and the envelope's data is then read
// as a UserInfo.
DecodedValue Protocol::deserializeByClassName(const ClassNameEnvelope& envelope) const {
    if (auto name = envelope.className(); name && readers().contains(*name)) {
        return deserialize(envelope.data(), RequestedType(std::string(*name)));
    }
    return SerializationManager::deserializeByClassName(envelope);
}

} // namespace corvane::auth
