#include "client/call/corvane_client_request_delegate_impl.h"

#include "client/call/corvane_client_exception.h"
#include "client/call/server_exception_record.h"
#include "client/serialization/serializable_exception.h"
#include "client/serialization/serialization_manager.h"

#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <simdjson.h>

namespace corvane {

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, DeleteLater>;

enum class Expiry { none, connection, response, tooLarge };

// Qt sends at most six requests at once to one host and queues the rest; a queued request has not
// left yet, so its wait must not count against the connection limit. Calls beyond six wait here,
// before the request exists and before any limit starts.
constexpr int kMaxRequestsInFlight = 6;

QCoro::Task<> enterGate(std::shared_ptr<RequestGate> gate) {
    if (gate->inFlight < kMaxRequestsInFlight) {
        ++gate->inFlight;
        co_return;
    }
    // Each waiter has a ticket of its own that is told exactly once: the place is handed over
    // from the call that leaves.
    auto ticket = std::make_shared<GateTicket>();
    gate->waiting.push_back(ticket);
    co_await qCoro(ticket.get(), &GateTicket::admitted);
}

struct GateSlot {
    std::shared_ptr<RequestGate> gate;
    ~GateSlot() {
        while (!gate->waiting.empty()) {
            std::shared_ptr<GateTicket> next = std::move(gate->waiting.front());
            gate->waiting.pop_front();
            // A ticket held only here belongs to a call that was dropped while waiting.
            if (next.use_count() > 1) {
                Q_EMIT next->admitted();
                return;
            }
        }
        --gate->inFlight;
    }
};

std::string sizeText(qint64 bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

std::string durationText(std::chrono::milliseconds limit) {
    const auto ms = limit.count();
    if (ms % 1000 == 0) {
        const auto seconds = ms / 1000;
        return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
    }
    return std::to_string(ms) + " milliseconds";
}

// The connection itself failed or broke before the whole answer arrived.
bool isConnectionError(QNetworkReply::NetworkError error) {
    return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           error == QNetworkReply::ProtocolFailure;
}

std::string connectionFailureText(const QNetworkReply& reply, const std::string& address) {
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return "Connection refused: " + address;
    case QNetworkReply::HostNotFoundError:
        return "Host not found: " + address;
    case QNetworkReply::RemoteHostClosedError:
        return "Connection closed by the server: " + address;
    default:
        return reply.errorString().toStdString() + ": " + address;
    }
}

QNetworkRequest buildRequest(const QUrl& url, const std::optional<std::string>& authorization,
                             qsizetype bodySize) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/json; charset=utf-8"));
    request.setHeader(QNetworkRequest::ContentLengthHeader, static_cast<qint64>(bodySize));
    if (authorization) {
        request.setRawHeader(QByteArrayLiteral("authorization"), QByteArray::fromStdString(*authorization));
    }
    // A redirect is an answer like any other status, and calls share no session.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The time-outs hang on requestSent, which the HTTP/1.1 handler reports for new and reused
    // connections alike.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return request;
}

} // namespace

CorvaneClientRequestDelegateImpl::CorvaneClientRequestDelegateImpl(const SerializationManager& registry,
                                                                   CallTimeouts timeouts)
    : registry_(&registry)
    , timeouts_(timeouts)
    , network_(std::make_shared<QNetworkAccessManager>())
    , gate_(std::make_shared<RequestGate>()) {}

CorvaneClientRequestDelegateImpl::~CorvaneClientRequestDelegateImpl() = default;

QCoro::Task<std::string>
CorvaneClientRequestDelegateImpl::serverRequest(QUrl url, std::optional<std::string> authorization,
                                                std::string body) {
    // Everything the call needs after its first suspension is held here, not read through this.
    const std::shared_ptr<QNetworkAccessManager> network = network_;
    const SerializationManager& registry = *registry_;
    const CallTimeouts timeouts = timeouts_;
    const std::string address = url.toString(QUrl::RemoveUserInfo).toStdString();
    const std::shared_ptr<RequestGate> gate = gate_;

    co_await enterGate(gate);
    const GateSlot slot{gate};

    const QByteArray payload = QByteArray::fromStdString(body);
    const QNetworkRequest request = buildRequest(url, authorization, payload.size());
    const ReplyPtr reply(network->post(request, payload));
    QNetworkReply* const replyRaw = reply.get();

    Expiry expiry = Expiry::none;
    QTimer connectionTimer;
    QTimer responseTimer;
    connectionTimer.setSingleShot(true);
    responseTimer.setSingleShot(true);
    QObject::connect(&connectionTimer, &QTimer::timeout, replyRaw, [&expiry, replyRaw] {
        expiry = Expiry::connection;
        replyRaw->abort();
    });
    QObject::connect(&responseTimer, &QTimer::timeout, replyRaw, [&expiry, replyRaw] {
        expiry = Expiry::response;
        replyRaw->abort();
    });
    // The answer limit runs from the request being sent to the last byte of the body: a body that
    // trickles in does not keep the call alive.
    auto sent = [&connectionTimer, &responseTimer, &timeouts] {
        connectionTimer.stop();
        if (!responseTimer.isActive()) {
            responseTimer.start(timeouts.response);
        }
    };
    QObject::connect(replyRaw, &QNetworkReply::requestSent, &responseTimer, sent);
    QObject::connect(replyRaw, &QNetworkReply::metaDataChanged, &responseTimer, sent);
    // An answer beyond the limit is refused as soon as its size is known, before it fills memory.
    auto tooLarge = [&expiry, replyRaw, limit = timeouts.maxAnswerBytes] {
        const QVariant declared = replyRaw->header(QNetworkRequest::ContentLengthHeader);
        if ((declared.isValid() && declared.toLongLong() > limit) || replyRaw->bytesAvailable() > limit) {
            expiry = Expiry::tooLarge;
            replyRaw->abort();
        }
    };
    QObject::connect(replyRaw, &QNetworkReply::metaDataChanged, &responseTimer, tooLarge);
    QObject::connect(replyRaw, &QNetworkReply::readyRead, &responseTimer, tooLarge);
    connectionTimer.start(timeouts.connection);

    co_await replyRaw;
    connectionTimer.stop();
    responseTimer.stop();

    if (expiry == Expiry::connection) {
        throw ConnectionFailure("No connection within " + durationText(timeouts.connection) + " to " +
                                address);
    }
    if (expiry == Expiry::response) {
        throw TimeoutFailure("No answer within " + durationText(timeouts.response) + " from " + address);
    }
    if (expiry == Expiry::tooLarge) {
        throw FormatError("The answer from " + address + " is larger than " +
                          sizeText(timeouts.maxAnswerBytes));
    }
    const QVariant status = replyRaw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isConnectionError(replyRaw->error())) {
        throw ConnectionFailure(connectionFailureText(*replyRaw, address));
    }
    const QByteArray raw = replyRaw->isOpen() ? replyRaw->readAll() : QByteArray();
    // Room for the parser's padding, so the decoder reads this text itself instead of a copy.
    std::string text;
    text.reserve(std::size_t(raw.size()) + simdjson::SIMDJSON_PADDING);
    text.assign(raw.constData(), std::size_t(raw.size()));
    if (!simdjson::validate_utf8(text.data(), text.size())) {
        throw FormatError("The answer from " + address + " is not valid UTF-8");
    }
    const int statusCode = status.toInt();
    if (statusCode != 200) {
        throwForStatus(text, registry, statusCode);
    }
    co_return text;
}

void CorvaneClientRequestDelegateImpl::throwForStatus(const std::string& body,
                                                      const SerializationManager& registry, int statusCode) {
    if (!body.empty()) {
        std::shared_ptr<SerializableModel> record;
        try {
            record = registry.decodeWithType(body).record();
        } catch (const std::exception&) {
            // Not an envelope the registry can read: the status decides.
        }
        if (dynamic_cast<const SerializableException*>(record.get()) != nullptr) {
            throw ServerExceptionRecord(std::move(record));
        }
    }
    switch (statusCode) {
    case 400:
        throw CorvaneClientBadRequest(body);
    case 401:
        throw CorvaneClientUnauthorized();
    case 403:
        throw CorvaneClientForbidden();
    case 404:
        throw CorvaneClientNotFound();
    case 500:
        throw CorvaneClientInternalServerError();
    default:
        throw CorvaneClientException("Unknown error, data: " + body, statusCode);
    }
}

} // namespace corvane
