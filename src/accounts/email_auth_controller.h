#pragma once

#include "protocol/auth/user_info.h"

#include <QCoroTask>

#include <memory>
#include <string>

namespace corvane {

namespace auth {
class Caller;
}

// The five e-mail operations of the account module for the sign-in form. Every failure of a call
// (no connection, time-out, status, exception record, undecodable answer) becomes false or null;
// the reason is not passed on. Inputs go out as given: the form trims and lower-cases the e-mail
// (normalizedEmail()) and checks lengths.
class EmailAuthController {
public:
    // caller (the account client's auth module) must outlive every operation.
    explicit EmailAuthController(auth::Caller& caller)
        : caller_(caller) {}

    auth::Caller& caller() const { return caller_; }

    QCoro::Task<bool> createAccountRequest(std::string userName, std::string email, std::string password);
    // Confirms the account with the mailed code; does not sign in.
    QCoro::Task<std::shared_ptr<UserInfo>> validateAccount(std::string email, std::string verificationCode);
    // The signed-in user, registered with the process's session (which finishes storing it after
    // this returns); null when the service refused or the answer lacks the key, its id or the user.
    // A success whose key cannot be used (unusableAccountKey) is null too, and its reason is put in
    // *unusableKey when given (it must outlive the call).
    QCoro::Task<std::shared_ptr<UserInfo>> signIn(std::string email, std::string password,
                                                  std::string* unusableKey = nullptr);
    QCoro::Task<bool> initiatePasswordReset(std::string email);
    QCoro::Task<bool> resetPassword(std::string verificationCode, std::string password);

private:
    auth::Caller& caller_;
};

} // namespace corvane
