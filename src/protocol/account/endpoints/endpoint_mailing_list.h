#pragma once

#include "client/call/endpoint_ref.h"

#include <string_view>

namespace corvane::account {

// The account service's own "mailingList" endpoint: the signed-in user asks for the occasional
// update mail.
class EndpointMailingList : public EndpointRef {
public:
    using EndpointRef::EndpointRef;

    std::string_view name() const override { return "mailingList"; }

    QCoro::Task<> join();
};

} // namespace corvane::account
