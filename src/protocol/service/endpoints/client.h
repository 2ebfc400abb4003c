#pragma once

#include "client/call/corvane_client_shared.h"
#include "protocol/service/endpoints/endpoint_insights.h"

#include <memory>
#include <string>

namespace corvane {

class ServiceKeyManager;

namespace service {

// The client of a project's server: the service registry, the service key and the insights endpoint.
class Client : public CorvaneClientShared {
public:
    // host is the insights server's public base address, ending in "/".
    Client(std::string host, std::shared_ptr<ServiceKeyManager> serviceKeyManager,
           CallTimeouts timeouts = {});

    EndpointInsights insights;
};

} // namespace service
} // namespace corvane
