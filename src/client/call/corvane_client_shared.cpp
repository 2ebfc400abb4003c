/*
 * Carries one endpoint call from a method name and arguments to a decoded value. The call first
 * copies what it needs out of the client and checks the address, then awaits the authorization
 * value, adds the method name to the arguments, and hands the compact JSON to the request
 * delegate. The answer is decoded through the same registry that the delegate was built with.
 * Failures travel as exceptions through the returned task.
 */
#include "client/call/corvane_client_shared.h"

#include "client/call/authentication_key_manager.h"
#include "client/call/corvane_client_exception.h"
#include "client/call/corvane_client_request_delegate_impl.h"
#include "client/serialization/serialization_manager.h"

#include <algorithm>

namespace corvane {

namespace {

// "method" goes after the arguments; an argument of that name is replaced in place.
void setMethod(EndpointArguments& arguments, const std::string& method) {
    auto it = std::find_if(arguments.begin(), arguments.end(),
                           [](const JsonMember& member) { return member.key == "method"; });
    if (it != arguments.end()) {
        it->value = JsonValue(method);
    } else {
        arguments.push_back(JsonMember{"method", JsonValue(method)});
    }
}

// The endpoint's name is appended to the base address, so the base must be an absolute http(s)
// address ending in "/": "http://host:8080" + "insights" would be a different (and broken) address.
QUrl endpointUrl(const std::string& host, const std::string& endpoint) {
    const QUrl base(QString::fromStdString(host), QUrl::StrictMode);
    const bool usable = base.isValid() && (base.scheme() == u"http" || base.scheme() == u"https") &&
                        !base.host().isEmpty() && host.ends_with('/');
    // Strict mode refuses bad characters instead of repairing them. The joined address is checked
    // as well as the base, because an endpoint name can spoil a valid base.
    const QUrl url(QString::fromStdString(host + endpoint), QUrl::StrictMode);
    if (!usable || !url.isValid()) {
        throw ConnectionFailure(
            "Malformed server address (it must be an absolute http or https address ending "
            "in \"/\"): " +
            host);
    }
    return url;
}

} // namespace

// The registry is kept by address and not owned. The delegate gets the same registry and timeouts,
// so both sides of a call agree on them.
CorvaneClientShared::CorvaneClientShared(std::string host, const SerializationManager& registry,
                                         std::shared_ptr<AuthenticationKeyManager> authenticationKeyManager,
                                         CallTimeouts timeouts)
    : host_(std::move(host))
    , serializationManager_(&registry)
    , authenticationKeyManager_(std::move(authenticationKeyManager))
    , timeouts_(timeouts)
    , requestDelegate_(std::make_shared<CorvaneClientRequestDelegateImpl>(registry, timeouts)) {}

CorvaneClientShared::~CorvaneClientShared() = default;

QCoro::Task<DecodedValue> CorvaneClientShared::callServerEndpoint(std::string endpoint, std::string method,
                                                                  EndpointArguments arguments,
                                                                  std::optional<RequestedType> resultType) {
    // The client may be gone after any co_await: take what the call needs now.
    const std::shared_ptr<AuthenticationKeyManager> keyManager = authenticationKeyManager_;
    const std::shared_ptr<CorvaneClientRequestDelegate> delegate = requestDelegate_;
    const SerializationManager& registry = *serializationManager_;
    // This runs inside the coroutine, so a malformed address surfaces as ConnectionFailure when
    // the task is awaited, before any key is requested.
    const QUrl url = endpointUrl(host_, endpoint);

    std::optional<std::string> authorization;
    if (keyManager) {
        authorization = co_await keyManager->getHeaderValue();
    }
    // The arguments live in the coroutine's own frame, so changing them after the await and then
    // moving them into the body touches nothing of the caller's.
    setMethod(arguments, method);
    std::string body = JsonValue(std::move(arguments)).toCompactString();

    std::string answer = co_await delegate->serverRequest(url, authorization, body);
    // A failed request has already thrown by now, so a call without a result type still reports
    // failure.
    if (!resultType) {
        co_return DecodedValue();
    }
    co_return registry.decodeTaking(std::move(answer), *resultType);
}

QCoro::Task<> CorvaneClientShared::updateStreamingConnectionAuthenticationKey(std::optional<std::string>) {
    co_return;
}

} // namespace corvane
