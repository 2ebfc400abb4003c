/*
 * Turns each e-mail account operation into one named call whose arguments are encoded as JSON
 * values under the parameter names. Four of the five methods hand back the task of that call
 * directly; createAccount is a coroutine, because it has to reshape the answer before returning
 * it.
 */
#include "protocol/auth/endpoints/endpoint_email.h"

#include "client/serialization/value_encoder.h"

namespace corvane::auth {

QCoro::Task<std::shared_ptr<AuthenticationResponse>> EndpointEmail::authenticate(std::string email,
                                                                                 std::string password) {
    return call<std::shared_ptr<AuthenticationResponse>>(
        "authenticate", {{"email", toJsonValue(email)}, {"password", toJsonValue(password)}});
}

QCoro::Task<bool> EndpointEmail::createAccountRequest(std::string userName, std::string email,
                                                      std::string password) {
    return call<bool>("createAccountRequest", {{"userName", toJsonValue(userName)},
                                               {"email", toJsonValue(email)},
                                               {"password", toJsonValue(password)}});
}

QCoro::Task<std::shared_ptr<UserInfo>> EndpointEmail::createAccount(std::string email,
                                                                    std::string verificationCode) {
    // As locals of a coroutine, the name and the arguments live in its frame and stay valid across
    // the co_await below.
    const std::string method = "createAccount";
    const EndpointArguments arguments{{"email", toJsonValue(email)},
                                      {"verificationCode", toJsonValue(verificationCode)}};
    // The optional result type lets the call answer with no user. An empty optional is flattened
    // to a null pointer, so callers have one case to test.
    std::optional<std::shared_ptr<UserInfo>> user =
        co_await call<std::optional<std::shared_ptr<UserInfo>>>(method, arguments);
    co_return user ? *user : nullptr;
}

QCoro::Task<bool> EndpointEmail::initiatePasswordReset(std::string email) {
    return call<bool>("initiatePasswordReset", {{"email", toJsonValue(email)}});
}

QCoro::Task<bool> EndpointEmail::resetPassword(std::string verificationCode, std::string password) {
    return call<bool>("resetPassword", {{"verificationCode", toJsonValue(verificationCode)},
                                        {"password", toJsonValue(password)}});
}

} // namespace corvane::auth
