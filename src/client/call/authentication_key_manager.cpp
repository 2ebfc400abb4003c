/*
 * Builds the authorization header value from whatever key the concrete manager's get() yields.
 */
#include "client/call/authentication_key_manager.h"

#include <QByteArray>

namespace corvane {

QCoro::Task<std::optional<std::string>> AuthenticationKeyManager::getHeaderValue() {
    std::optional<std::string> key = co_await get();
    std::optional<std::string> header = co_await toHeaderValue(key);
    co_return header;
}

QCoro::Task<std::optional<std::string>>
AuthenticationKeyManager::toHeaderValue(std::optional<std::string> key) {
    // Only a missing key gives no header; an empty one still yields "Basic ", and "abc" yields
    // "Basic YWJj".
    if (!key) {
        co_return std::nullopt;
    }
    const QByteArray encoded = QByteArray::fromStdString(*key).toBase64();
    co_return "Basic " + encoded.toStdString();
}

} // namespace corvane
