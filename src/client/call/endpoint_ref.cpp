/*
 * Binds an endpoint to its caller and to the client behind that caller. Calls go through the
 * caller, while the client is found once, at construction.
 */
#include "client/call/endpoint_ref.h"

#include "client/call/corvane_client_shared.h"
#include "client/call/module_endpoint_caller.h"
#include "util/errors.h"

namespace corvane {

namespace {

// Any other kind of caller makes the endpoint's construction fail with ArgumentError.
CorvaneClientShared& clientOf(EndpointCaller& caller) {
    if (auto* client = dynamic_cast<CorvaneClientShared*>(&caller)) {
        return *client;
    }
    if (auto* module = dynamic_cast<ModuleEndpointCaller*>(&caller)) {
        return module->client();
    }
    throw ArgumentError("An endpoint needs a client or a module caller as its caller");
}

} // namespace

EndpointRef::EndpointRef(EndpointCaller& caller)
    : caller_(caller)
    , client_(clientOf(caller)) {}

QCoro::Task<> EndpointRef::callWithoutResult(std::string method, EndpointArguments arguments) {
    // Copied before the await, since name() returns a view.
    const std::string endpoint(name());
    const std::optional<RequestedType> resultType;
    EndpointCaller& caller = caller_;
    co_await caller.callServerEndpoint(endpoint, method, arguments, resultType);
}

} // namespace corvane
