#pragma once

#include "client/call/call_timeouts.h"
#include "client/call/corvane_client_request_delegate.h"

#include <QObject>

#include <deque>
#include <memory>
#include <string>
#include <string_view>

class QNetworkAccessManager;

namespace corvane {

class SerializationManager;

// One call waiting for a free place; told once when it gets one.
class GateTicket : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void admitted();
};

// Counts a client's requests in flight so that none waits in Qt's per-host queue; calls beyond the
// limit wait here in arrival order.
struct RequestGate {
    int inFlight = 0;
    std::deque<std::shared_ptr<GateTicket>> waiting;
};

// The transport over one QNetworkAccessManager, kept for the life of the client and shared by all of
// its calls. A call in flight keeps the network manager alive, so dropping the client mid-call is safe.
class CorvaneClientRequestDelegateImpl : public CorvaneClientRequestDelegate {
public:
    // registry reads exception records from error bodies; it must outlive every call (the registries
    // live for the whole program).
    CorvaneClientRequestDelegateImpl(const SerializationManager& registry, CallTimeouts timeouts = {});
    ~CorvaneClientRequestDelegateImpl() override;

    const CallTimeouts& timeouts() const { return timeouts_; }

    QCoro::Task<std::string> serverRequest(QUrl url, std::optional<std::string> authorization,
                                           std::string body) override;

    // The failure for an answer with a status other than 200: an exception record from the body when
    // it is one, else the CorvaneClientException kind of the status.
    [[noreturn]] static void throwForStatus(const std::string& body, const SerializationManager& registry,
                                            int statusCode);

private:
    const SerializationManager* registry_;
    CallTimeouts timeouts_;
    std::shared_ptr<QNetworkAccessManager> network_;
    std::shared_ptr<RequestGate> gate_;
};

} // namespace corvane
