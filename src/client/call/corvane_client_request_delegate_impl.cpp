#include "client/call/corvane_client_request_delegate_impl.h"

#include "client/call/corvane_client_exception.h"
#include "client/call/server_exception_record.h"
#include "client/serialization/serializable_exception.h"
#include "client/serialization/serialization_manager.h"

#include <QCoroSignal>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <simdjson.h>

#include <algorithm>
#include <coroutine>
#include <cstring>
#include <vector>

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

// The body of one request, handed out once. Qt's HTTP layer sends a request again by itself when the
// connection closes before an answer, and must rewind the body to do so. The rewind is refused once
// any of the body has been taken, unless the server has answered already (then Qt only tidies up
// and sends nothing); the reply then ends with ContentReSendError. Whatever Qt does, no byte of the
// body is handed out twice, so the request cannot reach the server a second time.
class BodyReadOnce : public QIODevice {
public:
    explicit BodyReadOnce(QByteArray data)
        : data_(std::move(data)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return data_.size(); }
    bool reset() override {
        if (taken_ == 0) {
            return true;
        }
        const auto* reply = qobject_cast<const QNetworkReply*>(parent());
        return reply != nullptr && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    }
    // A rewind by seeking is refused as well: only staying in place is allowed.
    bool seek(qint64 position) override { return position == taken_ && QIODevice::seek(position); }

protected:
    qint64 readData(char* out, qint64 maximum) override {
        if (taken_ >= data_.size()) {
            return -1;
        }
        const qint64 n = std::min<qint64>(maximum, data_.size() - taken_);
        std::memcpy(out, data_.constData() + taken_, static_cast<std::size_t>(n));
        taken_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 taken_ = 0;
};

// Waits for the reply to finish and goes on in a later turn, from the event loop itself: the call
// then ends (its reply, timers and perhaps the last reference to the network manager freed) outside
// every signal of the reply, which Qt still uses after emitting it.
struct FinishedThenNextTurn {
    QNetworkReply* reply;
    bool await_ready() const { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> call) const {
        QObject::connect(
            reply, &QNetworkReply::finished, reply,
            [call] { QTimer::singleShot(0, [call] { call.resume(); }); }, Qt::SingleShotConnection);
    }
    void await_resume() const {}
};

// The body, taken from the reply as it arrives so that the network thread never waits on a full
// buffer. With its length declared it goes straight into one text with room for the JSON reader's
// padding (read in place, no copy when complete); otherwise the pieces are kept and joined once at
// the end, so a long body is not copied again each time the text would have to grow.
class AnswerBody {
public:
    void expect(qint64 declared) {
        if (declared > 0 && pieces_.empty()) {
            text_.reserve(static_cast<std::size_t>(declared) + simdjson::SIMDJSON_PADDING);
        }
    }

    void take(QNetworkReply& reply) {
        const qint64 available = reply.isOpen() ? reply.bytesAvailable() : 0;
        if (available <= 0) {
            return;
        }
        const auto at = text_.size();
        if (pieces_.empty() &&
            text_.capacity() >= at + static_cast<std::size_t>(available) + simdjson::SIMDJSON_PADDING) {
            text_.resize(at + static_cast<std::size_t>(available));
            const qint64 got = reply.read(text_.data() + at, available);
            text_.resize(at + static_cast<std::size_t>(std::max<qint64>(got, 0)));
        } else {
            pieces_.push_back(reply.read(available));
        }
        size_ += available;
    }

    qint64 size() const { return size_; }

    std::string finish() {
        if (pieces_.empty()) {
            return std::move(text_);
        }
        std::string whole;
        whole.reserve(static_cast<std::size_t>(size_) + simdjson::SIMDJSON_PADDING);
        whole.append(text_);
        for (const QByteArray& piece : pieces_) {
            whole.append(piece.constData(), static_cast<std::size_t>(piece.size()));
        }
        pieces_.clear();
        return whole;
    }

private:
    std::string text_;
    std::vector<QByteArray> pieces_;
    qint64 size_ = 0;
};

// A body quoted in a message: a whole error page would make a message nobody can read (and a
// megabyte label), so a long one is cut on a character boundary and its size said.
std::string quotedBody(const std::string& body) {
    constexpr std::size_t kMaxQuoted = 500;
    if (body.size() <= kMaxQuoted) {
        return body;
    }
    std::size_t end = kMaxQuoted;
    while (end > 0 && (static_cast<unsigned char>(body[end]) & 0xC0) == 0x80) {
        --end; // not inside a UTF-8 sequence
    }
    return body.substr(0, end) + "... (" + std::to_string(body.size()) + " bytes)";
}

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
           error == QNetworkReply::ProtocolFailure || error == QNetworkReply::ContentReSendError;
}

std::string connectionFailureText(const QNetworkReply& reply, const std::string& address) {
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return "Connection refused: " + address;
    case QNetworkReply::HostNotFoundError:
        return "Host not found: " + address;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError: // closed after the request left, which is not sent again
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
    auto* const upload = new BodyReadOnce(payload);
    const ReplyPtr reply(network->post(request, upload));
    QNetworkReply* const replyRaw = reply.get();
    upload->setParent(replyRaw);
    // The network thread hands the body over in pieces of at most this much, waiting while one is
    // unread: a fast, endless body cannot flood the event loop with pieces between two turns.
    replyRaw->setReadBufferSize(256 * 1024);

    Expiry expiry = Expiry::none;
    QTimer connectionTimer;
    QTimer responseTimer;
    connectionTimer.setSingleShot(true);
    responseTimer.setSingleShot(true);
    // Aborting finishes the reply at once, and with it the call; inside a signal of the reply or of a
    // timer that would free them while Qt still uses them. So the abort waits for the next turn, and
    // nothing is read meanwhile (the reply's buffer is bounded, so the network thread pauses).
    auto refuse = [&expiry, replyRaw](Expiry why) {
        if (expiry != Expiry::none || replyRaw->isFinished()) {
            return;
        }
        expiry = why;
        QMetaObject::invokeMethod(replyRaw, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(&connectionTimer, &QTimer::timeout, replyRaw, [refuse] { refuse(Expiry::connection); });
    QObject::connect(&responseTimer, &QTimer::timeout, replyRaw, [refuse] { refuse(Expiry::response); });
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
    AnswerBody answer;
    // An answer beyond the limit is refused as soon as its size is known, before it fills memory.
    auto tooLarge = [&answer, replyRaw, refuse, limit = timeouts.maxAnswerBytes] {
        const QVariant declared = replyRaw->header(QNetworkRequest::ContentLengthHeader);
        if ((declared.isValid() && declared.toLongLong() > limit) ||
            answer.size() + replyRaw->bytesAvailable() > limit) {
            refuse(Expiry::tooLarge);
        }
    };
    QObject::connect(replyRaw, &QNetworkReply::metaDataChanged, &responseTimer,
                     [&answer, &expiry, replyRaw, tooLarge] {
                         tooLarge();
                         const QVariant declared = replyRaw->header(QNetworkRequest::ContentLengthHeader);
                         if (expiry == Expiry::none && declared.isValid()) {
                             answer.expect(declared.toLongLong());
                         }
                     });
    QObject::connect(replyRaw, &QNetworkReply::readyRead, &responseTimer,
                     [&answer, &expiry, replyRaw, tooLarge] {
                         tooLarge();
                         if (expiry == Expiry::none) {
                             answer.take(*replyRaw);
                         }
                     });
    // A limit that passes between the end of the reply and the call going on is no failure.
    QObject::connect(replyRaw, &QNetworkReply::finished, &responseTimer, [&connectionTimer, &responseTimer] {
        connectionTimer.stop();
        responseTimer.stop();
    });
    connectionTimer.start(timeouts.connection);

    co_await FinishedThenNextTurn{replyRaw};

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
    // Qt unpacks a compressed answer itself (what it unpacks counts against the limit above) and
    // stops one that unpacks past 10 MB at more than 40 times its packed size, early and in little
    // memory. It ends such a reply as a content error, as it does a broken stream, with no reason
    // that tells the two apart; read on, the packed bytes would be reported as "not valid UTF-8".
    if (replyRaw->error() == QNetworkReply::UnknownContentError &&
        !replyRaw->rawHeader(QByteArrayLiteral("content-encoding")).isEmpty()) {
        throw FormatError("The answer from " + address +
                          " could not be unpacked: a compression bomb (over 10 MB unpacked, at more than 40 "
                          "times its packed size) or a broken stream");
    }
    const QVariant status = replyRaw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isConnectionError(replyRaw->error())) {
        throw ConnectionFailure(connectionFailureText(*replyRaw, address));
    }
    answer.take(*replyRaw);
    std::string text = answer.finish();
    // A connection that ends early (reset, closed) can look like a finished answer; the declared
    // length tells. A compressed answer is unpacked by the reply, so its length says nothing here.
    const QVariant declared = replyRaw->header(QNetworkRequest::ContentLengthHeader);
    if (declared.isValid() && replyRaw->rawHeader(QByteArrayLiteral("content-encoding")).isEmpty() &&
        static_cast<qint64>(text.size()) < declared.toLongLong()) {
        throw ConnectionFailure("Connection closed before the whole answer arrived (" +
                                std::to_string(text.size()) + " of " + std::to_string(declared.toLongLong()) +
                                " bytes): " + address);
    }
    if (!simdjson::validate_utf8(text.data(), text.size())) {
        throw FormatError("The answer from " + address + " is not valid UTF-8");
    }
    const int statusCode = status.toInt();
    if (statusCode != 200) {
        throwForStatus(text, registry, statusCode);
    }
    co_return std::move(text);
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
        throw CorvaneClientBadRequest(quotedBody(body));
    case 401:
        throw CorvaneClientUnauthorized();
    case 403:
        throw CorvaneClientForbidden();
    case 404:
        throw CorvaneClientNotFound();
    case 500:
        throw CorvaneClientInternalServerError();
    default:
        throw CorvaneClientException("Unknown error, data: " + quotedBody(body), statusCode);
    }
}

} // namespace corvane
