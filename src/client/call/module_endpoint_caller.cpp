/*
 * Passes a module's calls to the client. It is no coroutine itself: it moves the arguments on and
 * returns the client's own task, so failures reach the awaiting code unchanged.
 */
#include "client/call/module_endpoint_caller.h"

#include "client/call/corvane_client_shared.h"

namespace corvane {

QCoro::Task<DecodedValue> ModuleEndpointCaller::callServerEndpoint(std::string endpoint, std::string method,
                                                                   EndpointArguments arguments,
                                                                   std::optional<RequestedType> resultType) {
    return client_.callServerEndpoint(std::move(endpoint), std::move(method), std::move(arguments),
                                      std::move(resultType));
}

} // namespace corvane
