/*
 * Builds the client from its shared base and attaches the insights endpoint to it.
 */
#include "protocol/service/endpoints/client.h"

#include "client/call/service_key_manager.h"
#include "protocol/service/protocol.h"

namespace corvane::service {

// The base is constructed before insights, so the endpoint receives an initialized
// CorvaneClientShared.
Client::Client(std::string host, std::shared_ptr<ServiceKeyManager> serviceKeyManager, CallTimeouts timeouts)
    : CorvaneClientShared(std::move(host), Protocol::instance(), std::move(serviceKeyManager), timeouts)
    , insights(*this) {}

} // namespace corvane::service
