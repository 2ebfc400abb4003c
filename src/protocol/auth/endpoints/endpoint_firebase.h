#pragma once

#include "client/call/endpoint_ref.h"

#include <string_view>

namespace corvane::auth {

// The account module's "corvane_auth.firebase" endpoint. The tool calls none of its operations; the
// reference exists so the module caller mirrors the service.
class EndpointFirebase : public EndpointRef {
public:
    using EndpointRef::EndpointRef;

    std::string_view name() const override { return "corvane_auth.firebase"; }
};

} // namespace corvane::auth
