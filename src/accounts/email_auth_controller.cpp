#include "accounts/email_auth_controller.h"

#include "accounts/account_key_check.h"
#include "accounts/session_manager.h"
#include "protocol/auth/endpoints/caller.h"

namespace corvane {

// Each operation takes the endpoint before its first wait and touches nothing of the controller
// afterwards: the form that owns it may close while a call runs.

QCoro::Task<bool> EmailAuthController::createAccountRequest(std::string userName, std::string email,
                                                            std::string password) {
    // The reference is kept in the coroutine's own frame and leads to the caller, not to the
    // controller, so it stays good once the controller is gone.
    auth::EndpointEmail& endpoint = caller_.email;
    try {
        const bool accepted = co_await endpoint.createAccountRequest(userName, email, password);
        co_return accepted;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<std::shared_ptr<UserInfo>> EmailAuthController::validateAccount(std::string email,
                                                                            std::string verificationCode) {
    auth::EndpointEmail& endpoint = caller_.email;
    try {
        std::shared_ptr<UserInfo> user = co_await endpoint.createAccount(email, verificationCode);
        co_return user;
    } catch (...) {
        co_return std::shared_ptr<UserInfo>();
    }
}

QCoro::Task<std::shared_ptr<UserInfo>> EmailAuthController::signIn(std::string email, std::string password,
                                                                   std::string* unusableKey) {
    auth::EndpointEmail& endpoint = caller_.email;
    try {
        const std::shared_ptr<AuthenticationResponse> response =
            co_await endpoint.authenticate(email, password);
        if (!response || !response->success || !response->userInfo || !response->keyId || !response->key) {
            co_return std::shared_ptr<UserInfo>();
        }
        // Neither signed in nor stored: an empty key would be kept as "21:", a 50 MB one sent with
        // every call.
        if (const std::optional<std::string> reason = unusableAccountKey(*response->keyId, *response->key)) {
            if (unusableKey) {
                *unusableKey = *reason;
            }
            co_return std::shared_ptr<UserInfo>();
        }
        SessionManager* session = co_await SessionManager::instance();
        if (!session) {
            co_return std::shared_ptr<UserInfo>();
        }
        // Not awaited: the user and the key are current once it first waits, the preference writes
        // and the notification follow.
        std::shared_ptr<UserInfo> user = response->userInfo;
        session->registerSignedInUser(user, *response->keyId, *response->key);
        co_return user;
    } catch (...) {
        co_return std::shared_ptr<UserInfo>();
    }
}

QCoro::Task<bool> EmailAuthController::initiatePasswordReset(std::string email) {
    auth::EndpointEmail& endpoint = caller_.email;
    try {
        const bool started = co_await endpoint.initiatePasswordReset(email);
        co_return started;
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> EmailAuthController::resetPassword(std::string verificationCode, std::string password) {
    auth::EndpointEmail& endpoint = caller_.email;
    try {
        const bool reset = co_await endpoint.resetPassword(verificationCode, password);
        co_return reset;
    } catch (...) {
        co_return false;
    }
}

} // namespace corvane
