/*
 * Supplies a fixed key built from a name and an optional secret.
 */
#include "client/call/service_key_manager.h"

#include "util/errors.h"

namespace corvane {

ServiceKeyManager::ServiceKeyManager(std::string name, std::optional<std::string> serviceSecret)
    : name_(std::move(name))
    , serviceSecret_(std::move(serviceSecret)) {}

QCoro::Task<std::optional<std::string>> ServiceKeyManager::get() {
    // The name "svc" without a secret gives "svc:null".
    co_return name_ + ":" + serviceSecret_.value_or("null");
}

QCoro::Task<> ServiceKeyManager::put(std::string) {
    // The co_return after the throw makes this a coroutine, so StateError arrives through the
    // task.
    throw StateError("The service key is fixed and cannot be replaced");
    co_return;
}

QCoro::Task<> ServiceKeyManager::remove() {
    throw StateError("The service key is fixed and cannot be removed");
    co_return;
}

} // namespace corvane
