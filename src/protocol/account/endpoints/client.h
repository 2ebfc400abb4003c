#pragma once

#include "client/call/corvane_client_shared.h"
#include "protocol/account/endpoints/endpoint_mailing_list.h"
#include "protocol/account/endpoints/modules.h"

#include <memory>
#include <string>
#include <string_view>

namespace corvane::account {

// The client of the Corvane account service: the account client registry, the account key store
// and the service's endpoints. Calls carry the store's key, when there is one.
class Client : public CorvaneClientShared {
public:
    // The built-in address of the account service.
    static constexpr std::string_view builtInHost = "https://accounts.corvane.dev/";

    // host ends in "/"; the tool passes the address start-up settled on (accountServiceHost()).
    explicit Client(std::shared_ptr<AuthenticationKeyManager> keyManager,
                    std::string host = std::string(builtInHost), CallTimeouts timeouts = {});

    // Created in this order: the mailing list first, then the module callers.
    EndpointMailingList mailingList;
    Modules modules;
};

} // namespace corvane::account
