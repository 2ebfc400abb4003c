#pragma once

#include "client/call/endpoint_ref.h"
#include "protocol/auth/authentication_response.h"
#include "protocol/auth/user_info.h"

#include <memory>
#include <string>
#include <string_view>

namespace corvane::auth {

// The account module's "corvane_auth.email": accounts identified by an e-mail address and a
// password. Passwords and codes travel only in the call bodies.
class EndpointEmail : public EndpointRef {
public:
    using EndpointRef::EndpointRef;

    std::string_view name() const override { return "corvane_auth.email"; }

    QCoro::Task<std::shared_ptr<AuthenticationResponse>> authenticate(std::string email,
                                                                      std::string password);
    QCoro::Task<bool> createAccountRequest(std::string userName, std::string email, std::string password);
    // The new user once the mailed code matches; null otherwise.
    QCoro::Task<std::shared_ptr<UserInfo>> createAccount(std::string email, std::string verificationCode);
    QCoro::Task<bool> initiatePasswordReset(std::string email);
    QCoro::Task<bool> resetPassword(std::string verificationCode, std::string password);
};

} // namespace corvane::auth
