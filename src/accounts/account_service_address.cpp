/*
 * Turns an environment setting into the base address for the account service, or falls back to the
 * built-in one. A set value is checked in order for absolute form, forbidden parts and scheme, and
 * the first check that fails throws, so an address that is returned has passed them all.
 */
#include "accounts/account_service_address.h"

#include "protocol/account/endpoints/client.h"

#include <QHostAddress>
#include <QUrl>

namespace corvane {

namespace {

constexpr const char* variableName = "CORVANE_ACCOUNT_SERVICE_URL";

bool isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // A host that is no IP literal leaves the address null and is refused without a DNS lookup.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

[[noreturn]] void refuse(const std::string& why) {
    throw AccountServiceAddressError(std::string(variableName) + " is not usable: " + why);
}

} // namespace

std::string accountServiceHost(const EnvironmentMap& environment) {
    const auto it = environment.find(variableName);
    if (it == environment.end() || it->second.empty()) {
        return std::string(account::Client::builtInHost);
    }
    const QUrl url(QString::fromStdString(it->second), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        refuse("it is no absolute address");
    }
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()) {
        refuse("it may carry no user, query or fragment");
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http")) {
        if (!isLoopback(url.host())) {
            refuse("plain http is accepted only for a loopback host; use https");
        }
    } else if (scheme != QLatin1String("https")) {
        refuse("it must be an https address");
    }
    std::string host = url.toString(QUrl::FullyEncoded).toStdString();
    if (!host.ends_with('/')) {
        host += '/';
    }
    return host;
}

} // namespace corvane
