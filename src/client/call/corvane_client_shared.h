#pragma once

#include "client/call/call_timeouts.h"
#include "client/call/endpoint_caller.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace corvane {

class AuthenticationKeyManager;
class CorvaneClientRequestDelegate;
class SerializationManager;

// The base of each client: one server, its registry, its key source and one HTTP transport. Several
// calls may be in flight at once; each is independent (no session, no retry). The client may be
// dropped while calls are in flight: they still finish and report to their callers.
class CorvaneClientShared : public EndpointCaller {
public:
    // host is the server's base URL and ends in "/"; endpoint names are appended to it as they are.
    // registry must outlive every call (the registries live for the whole program). Without a key
    // manager calls carry no authorization header.
    CorvaneClientShared(std::string host, const SerializationManager& registry,
                        std::shared_ptr<AuthenticationKeyManager> authenticationKeyManager,
                        CallTimeouts timeouts = {});
    ~CorvaneClientShared() override;

    const std::string& host() const { return host_; }
    const SerializationManager& serializationManager() const { return *serializationManager_; }
    const std::shared_ptr<AuthenticationKeyManager>& authenticationKeyManager() const {
        return authenticationKeyManager_;
    }
    std::chrono::milliseconds connectionTimeout() const { return timeouts_.connection; }
    const CallTimeouts& timeouts() const { return timeouts_; }

    QCoro::Task<DecodedValue> callServerEndpoint(std::string endpoint, std::string method,
                                                 EndpointArguments arguments,
                                                 std::optional<RequestedType> resultType) override;

    // This client keeps no streaming connection: completes at once and does nothing.
    QCoro::Task<> updateStreamingConnectionAuthenticationKey(std::optional<std::string> key);

private:
    std::string host_;
    const SerializationManager* serializationManager_;
    std::shared_ptr<AuthenticationKeyManager> authenticationKeyManager_;
    CallTimeouts timeouts_;
    std::shared_ptr<CorvaneClientRequestDelegate> requestDelegate_;
};

} // namespace corvane
