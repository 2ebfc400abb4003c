/*
 * Wires up the account client: the shared base is built first, because both endpoint members are
 * constructed from *this.
 */
#include "protocol/account/endpoints/client.h"

#include "protocol/account/protocol.h"

namespace corvane::account {

Client::Client(std::shared_ptr<AuthenticationKeyManager> keyManager, std::string host, CallTimeouts timeouts)
    : CorvaneClientShared(std::move(host), Protocol::instance(), std::move(keyManager), timeouts)
    , mailingList(*this)
    , modules(*this) {}

} // namespace corvane::account
