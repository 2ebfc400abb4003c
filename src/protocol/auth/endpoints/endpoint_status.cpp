#include "protocol/auth/endpoints/endpoint_status.h"

namespace corvane::auth {

QCoro::Task<std::shared_ptr<UserInfo>> EndpointStatus::getUserInfo() {
    // "UserInfo?": the service answers null for a key it does not know.
    const std::string method = "getUserInfo";
    const EndpointArguments arguments;
    std::optional<std::shared_ptr<UserInfo>> user =
        co_await call<std::optional<std::shared_ptr<UserInfo>>>(method, arguments);
    co_return user ? *user : nullptr;
}

QCoro::Task<> EndpointStatus::signOutDevice() {
    return callWithoutResult("signOutDevice", {});
}

} // namespace corvane::auth
