#pragma once

#include "client/serialization/decoded_value.h"
#include "client/serialization/json_value.h"
#include "client/serialization/requested_type.h"

#include <QCoroTask>

#include <optional>
#include <string>

namespace corvane {

// The arguments of one call: each parameter's JSON under its name, in the server method's declaration
// order. An absent argument is JSON null here, never left out.
using EndpointArguments = JsonObject;

// Anything that can call a server method: a client, or the caller of a module's endpoints.
class EndpointCaller {
public:
    EndpointCaller() = default;
    EndpointCaller(const EndpointCaller&) = delete;
    EndpointCaller& operator=(const EndpointCaller&) = delete;
    virtual ~EndpointCaller() = default;

    // Posts the arguments and "method" to the endpoint and decodes the answer as resultType. Without a
    // result type the call expects no result: the answer's body is not read and the value is absent.
    virtual QCoro::Task<DecodedValue> callServerEndpoint(std::string endpoint, std::string method,
                                                         EndpointArguments arguments,
                                                         std::optional<RequestedType> resultType) = 0;
};

} // namespace corvane
