#pragma once

#include "client/call/endpoint_ref.h"
#include "protocol/auth/user_info.h"

#include <memory>
#include <string_view>

namespace corvane::auth {

// The account module's "corvane_auth.status": who the key of the call belongs to, and signing the
// device out (which makes the service forget that key).
class EndpointStatus : public EndpointRef {
public:
    using EndpointRef::EndpointRef;

    std::string_view name() const override { return "corvane_auth.status"; }

    // The user of the key the call carries; null when the service knows no user for it.
    QCoro::Task<std::shared_ptr<UserInfo>> getUserInfo();
    QCoro::Task<> signOutDevice();
};

} // namespace corvane::auth
