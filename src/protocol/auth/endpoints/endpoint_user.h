#pragma once

#include "client/call/endpoint_ref.h"

#include <string_view>

namespace corvane::auth {

// The account module's "corvane_auth.user" endpoint. The tool calls none of its operations; the
// reference exists so the module caller mirrors the service.
class EndpointUser : public EndpointRef {
public:
    using EndpointRef::EndpointRef;

    std::string_view name() const override { return "corvane_auth.user"; }
};

} // namespace corvane::auth
