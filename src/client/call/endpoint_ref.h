#pragma once

#include "client/call/endpoint_caller.h"

#include <optional>
#include <string>
#include <string_view>

namespace corvane {

class CorvaneClientShared;

// The base of every endpoint class: a fixed endpoint name and one operation per server method, each
// calling through the caller it was given. The typed front-ends turn the decoded value into the
// operation's result type.
class EndpointRef {
public:
    // caller is a client, or the module caller of a client; it must outlive the endpoint.
    explicit EndpointRef(EndpointCaller& caller);
    EndpointRef(const EndpointRef&) = delete;
    EndpointRef& operator=(const EndpointRef&) = delete;
    virtual ~EndpointRef() = default;

    // The server's name of the endpoint ("insights", "corvane_auth.email").
    virtual std::string_view name() const = 0;

    EndpointCaller& caller() const { return caller_; }
    // The caller itself when it is a client, else the client of the module caller.
    CorvaneClientShared& client() const { return client_; }

protected:
    template <class T> QCoro::Task<T> call(std::string method, EndpointArguments arguments) {
        // Only named values go into the awaited call (g++ 12 may free temporaries there twice), and
        // nothing of this object is touched after the await.
        const std::string endpoint(name());
        const std::optional<RequestedType> resultType = requestedTypeOf<T>();
        EndpointCaller& caller = caller_;
        DecodedValue value = co_await caller.callServerEndpoint(endpoint, method, arguments, resultType);
        co_return value.template as<T>();
    }

    // A method without a result: completes on status 200 whatever the body.
    QCoro::Task<> callWithoutResult(std::string method, EndpointArguments arguments);

private:
    EndpointCaller& caller_;
    CorvaneClientShared& client_;
};

} // namespace corvane
