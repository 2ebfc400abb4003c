#pragma once

#include <QCoroTask>

#include <optional>
#include <string>

namespace corvane {

// The source of a client's authorization key. The account key store keeps a changing key; the
// service client has a fixed one (ServiceKeyManager).
class AuthenticationKeyManager {
public:
    AuthenticationKeyManager() = default;
    AuthenticationKeyManager(const AuthenticationKeyManager&) = delete;
    AuthenticationKeyManager& operator=(const AuthenticationKeyManager&) = delete;
    virtual ~AuthenticationKeyManager() = default;

    // The current key, or none.
    virtual QCoro::Task<std::optional<std::string>> get() = 0;
    virtual QCoro::Task<> put(std::string key) = 0;
    virtual QCoro::Task<> remove() = 0;

    // The authorization header value of the current key (toHeaderValue of get()).
    QCoro::Task<std::optional<std::string>> getHeaderValue();

    // None for no key, else "Basic " and the padded standard base64 of the key's UTF-8 bytes.
    static QCoro::Task<std::optional<std::string>> toHeaderValue(std::optional<std::string> key);
};

} // namespace corvane
