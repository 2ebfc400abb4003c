#pragma once

#include "client/call/authentication_key_manager.h"

#include <optional>
#include <string>

namespace corvane {

// The fixed key of the service client: name, ":" and the service secret, or the four letters null
// when the project has no secret, so that every call still carries an authorization header. The
// key is a secret: it never appears in a message.
class ServiceKeyManager : public AuthenticationKeyManager {
public:
    ServiceKeyManager(std::string name, std::optional<std::string> serviceSecret);

    const std::string& name() const { return name_; }
    bool hasServiceSecret() const { return serviceSecret_.has_value(); }

    QCoro::Task<std::optional<std::string>> get() override;
    // The key is fixed: both fail with StateError.
    QCoro::Task<> put(std::string key) override;
    QCoro::Task<> remove() override;

private:
    std::string name_;
    std::optional<std::string> serviceSecret_;
};

} // namespace corvane
