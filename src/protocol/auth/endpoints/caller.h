#pragma once

#include "client/call/module_endpoint_caller.h"
#include "protocol/auth/endpoints/endpoint_admin.h"
#include "protocol/auth/endpoints/endpoint_apple.h"
#include "protocol/auth/endpoints/endpoint_email.h"
#include "protocol/auth/endpoints/endpoint_firebase.h"
#include "protocol/auth/endpoints/endpoint_google.h"
#include "protocol/auth/endpoints/endpoint_status.h"
#include "protocol/auth/endpoints/endpoint_user.h"

namespace corvane::auth {

// The caller of the account module's endpoints on the account client. The members are created in
// declaration order, each on this caller.
class Caller : public ModuleEndpointCaller {
public:
    explicit Caller(CorvaneClientShared& client)
        : ModuleEndpointCaller(client) {}

    EndpointAdmin admin{*this};
    EndpointApple apple{*this};
    EndpointEmail email{*this};
    EndpointFirebase firebase{*this};
    EndpointGoogle google{*this};
    EndpointStatus status{*this};
    EndpointUser user{*this};
};

} // namespace corvane::auth
