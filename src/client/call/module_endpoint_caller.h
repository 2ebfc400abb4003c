#pragma once

#include "client/call/endpoint_caller.h"

namespace corvane {

class CorvaneClientShared;

// The caller of a module's endpoints (a package of endpoints added to a server): forwards every call
// unchanged to the client that owns it.
class ModuleEndpointCaller : public EndpointCaller {
public:
    explicit ModuleEndpointCaller(CorvaneClientShared& client)
        : client_(client) {}

    CorvaneClientShared& client() const { return client_; }

    QCoro::Task<DecodedValue> callServerEndpoint(std::string endpoint, std::string method,
                                                 EndpointArguments arguments,
                                                 std::optional<RequestedType> resultType) override;

private:
    CorvaneClientShared& client_;
};

} // namespace corvane
