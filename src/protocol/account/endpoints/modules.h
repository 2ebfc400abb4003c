#pragma once

#include "protocol/auth/endpoints/caller.h"

namespace corvane::account {

// The module callers of the account client: only the account module, "auth".
class Modules {
public:
    explicit Modules(CorvaneClientShared& client)
        : auth(client) {}

    auth::Caller auth;
};

} // namespace corvane::account
