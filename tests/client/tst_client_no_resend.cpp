// One call, one request: when the server closes the connection without answering, Qt's HTTP layer
// would send the request again by itself. No call is retried (a second createAccountRequest mails a
// second code, a second clearAllLogs clears again), so every operation of both clients reaches the
// server once and fails with the connection error.

#include "call_test_support.h"
#include "support/hostile_http_server.h"
#include "support/tls_stand_in.h"

#include "client/call/service_key_manager.h"
#include "protocol/account/endpoints/client.h"
#include "protocol/service/endpoints/client.h"

#include <QTest>

#include <atomic>
#include <functional>

using namespace corvane;
using test_support::HostileHttpServer;
using test_support::TlsStandIn;

namespace {

const CallTimeouts kTimeouts{std::chrono::milliseconds(3000), std::chrono::milliseconds(3000)};

// Both clients on one stand-in server.
struct Clients {
    explicit Clients(const std::string& host)
        : insights(host, std::make_shared<ServiceKeyManager>("GUI", "S"), kTimeouts)
        , account(nullptr, host, kTimeouts) {}
    service::Client insights;
    account::Client account;
};

using Operation = std::function<QCoro::Task<>(Clients&)>;

template <class F> Operation operation(F call) {
    return [call](Clients& clients) -> QCoro::Task<> { co_await call(clients); };
}

// The first request on a kept-alive connection, answered (its content does not matter).
QCoro::Task<> warmUp(Clients& clients, bool account) {
    CorvaneClientShared& client =
        account ? static_cast<CorvaneClientShared&>(clients.account) : clients.insights;
    co_await client.callServerEndpoint(account ? "mailingList" : "insights", "warmUp", {}, std::nullopt);
}

const std::string kKeptAliveAnswer =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 4\r\n\r\nnull";

} // namespace

Q_DECLARE_METATYPE(Operation)

class TestClientNoResend : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An answer followed at once by the close is an answer: Qt may still try to rewind the body as
    // it tidies up, which must neither fail the call nor send it again. Repeated, as the close and
    // the answer race inside Qt.
    void answerThenCloseIsRead_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("length") << QByteArray(
            "HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\n\"done\"");
        QTest::newRow("ended by the close")
            << QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n\"done\"");
        QTest::newRow("chunked") << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: "
                                               "close\r\n\r\n6\r\n\"done\"\r\n0\r\n\r\n");
        QTest::newRow("length, closed without saying so")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\n\"done\"");
    }
    void answerThenCloseIsRead() {
        QFETCH(QByteArray, answer);
        for (int i = 0; i < 60; ++i) {
            std::atomic<int> requests{0};
            HostileHttpServer server([&](HostileHttpServer::Connection& c) {
                ++requests;
                c.write(answer.toStdString());
            });
            Clients clients("http://127.0.0.1:" + std::to_string(server.port()) + "/");
            const Settled<std::string> outcome = settle(clients.insights.insights.fetchFile("x"));
            QCOMPARE(describeFailure(outcome.failure).second, QString());
            QCOMPARE(*outcome.value, std::string("done"));
            QCOMPARE(requests.load(), 1);
        }
    }

    void closedWithoutAnswerIsSentOnce_data() {
        QTest::addColumn<Operation>("call");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("keptAlive"); // the request goes out on a connection that answered before

        auto settings = std::make_shared<RuntimeSettings>();
        settings->logSettings = std::make_shared<LogSettings>();
        const DateTime start = DateTime::utc(2024, 3, 5, 10);
        const DateTime end = DateTime::utc(2024, 3, 5, 11);
        const std::vector<std::tuple<const char*, const char*, Operation>> operations = {
            {"getSessionLog", "insights",
             operation([](Clients& c) { return c.insights.insights.getSessionLog(100, nullptr); })},
            {"getRuntimeSettings", "insights",
             operation([](Clients& c) { return c.insights.insights.getRuntimeSettings(); })},
            {"setRuntimeSettings", "insights",
             operation([settings](Clients& c) { return c.insights.insights.setRuntimeSettings(settings); })},
            {"clearAllLogs", "insights",
             operation([](Clients& c) { return c.insights.insights.clearAllLogs(); })},
            {"fetchFile", "insights", operation([](Clients& c) {
                 return c.insights.insights.fetchFile("lib/src/generated/protocol.yaml");
             })},
            {"getHealthData", "insights",
             operation([start, end](Clients& c) { return c.insights.insights.getHealthData(start, end); })},
            {"getUserInfo", "corvane_auth.status",
             operation([](Clients& c) { return c.account.modules.auth.status.getUserInfo(); })},
            {"signOutDevice", "corvane_auth.status",
             operation([](Clients& c) { return c.account.modules.auth.status.signOutDevice(); })},
            {"join", "mailingList", operation([](Clients& c) { return c.account.mailingList.join(); })},
            {"authenticate", "corvane_auth.email", operation([](Clients& c) {
                 return c.account.modules.auth.email.authenticate("bo@shop.example", "pw-12345678");
             })},
            {"createAccountRequest", "corvane_auth.email", operation([](Clients& c) {
                 return c.account.modules.auth.email.createAccountRequest("Bo", "bo@shop.example",
                                                                          "pw-12345678");
             })},
            {"createAccount", "corvane_auth.email", operation([](Clients& c) {
                 return c.account.modules.auth.email.createAccount("bo@shop.example", "12345678");
             })},
            {"initiatePasswordReset", "corvane_auth.email", operation([](Clients& c) {
                 return c.account.modules.auth.email.initiatePasswordReset("bo@shop.example");
             })},
            {"resetPassword", "corvane_auth.email", operation([](Clients& c) {
                 return c.account.modules.auth.email.resetPassword("12345678", "pw-12345678");
             })},
        };
        for (const auto& [name, endpoint, call] : operations) {
            QTest::addRow("%s, new connection", name) << call << QString(endpoint) << false;
            QTest::addRow("%s, kept-alive connection", name) << call << QString(endpoint) << true;
        }
    }
    void closedWithoutAnswerIsSentOnce() {
        QFETCH(Operation, call);
        QFETCH(QString, endpoint);
        QFETCH(bool, keptAlive);

        // Every request the server read, on any connection. The first connection is closed without
        // an answer to the call (after answering the warm-up when kept alive); any later one would
        // answer, so a resend would make the call succeed.
        std::atomic<int> requests{0};
        std::atomic<int> connections{0};
        HostileHttpServer server([&](HostileHttpServer::Connection& c) {
            ++requests;
            if (++connections > 1) {
                c.write(HostileHttpServer::answer(200, "null"));
                return;
            }
            if (keptAlive) {
                c.write(kKeptAliveAnswer);
                if (c.readNextRequest()) {
                    ++requests;
                }
            }
        });
        const std::string host = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
        Clients clients(host);
        const bool account = endpoint != "insights";
        if (keptAlive) {
            QCOMPARE(describeFailure(failureOf(warmUp(clients, account))).second, QString());
        }

        const auto [kind, text] = describeFailure(failureOf(call(clients)));
        QCOMPARE(kind, QString("ConnectionFailure"));
        QCOMPARE(
            text,
            QString("Connection closed by the server: %1%2").arg(QString::fromStdString(host), endpoint));
        QCOMPARE(requests.load(), keptAlive ? 2 : 1);
        QCOMPARE(connections.load(), 1);
    }

    // The same over https: Qt's resend sits below TLS, in the HTTP layer, and the same body
    // device stops it. The stand-in's certificate is trusted by this test process alone.
    void closedWithoutAnswerIsSentOnceOverTls_data() { closedWithoutAnswerIsSentOnce_data(); }
    void closedWithoutAnswerIsSentOnceOverTls() {
        QFETCH(Operation, call);
        QFETCH(QString, endpoint);
        QFETCH(bool, keptAlive);

        // As above: the first connection closes without answering the call; any later one answers.
        TlsStandIn server([keptAlive](int connection, int request, const QByteArray&) -> TlsStandIn::Reply {
            if (connection > 1) {
                return {QByteArray::fromStdString(HostileHttpServer::answer(200, "null"))};
            }
            if (keptAlive && request == 1) {
                return {QByteArray::fromStdString(kKeptAliveAnswer)};
            }
            return {{}, true};
        });
        QVERIFY(server.port() > 0);
        server.trustInThisProcess();
        const std::string host = "https://127.0.0.1:" + std::to_string(server.port()) + "/";
        Clients clients(host);
        const bool account = endpoint != "insights";
        if (keptAlive) {
            QCOMPARE(describeFailure(failureOf(warmUp(clients, account))).second, QString());
        }

        const auto [kind, text] = describeFailure(failureOf(call(clients)));
        QCOMPARE(kind, QString("ConnectionFailure"));
        QCOMPARE(
            text,
            QString("Connection closed by the server: %1%2").arg(QString::fromStdString(host), endpoint));
        QCOMPARE(server.requests(), keptAlive ? 2 : 1);
        QCOMPARE(server.connections(), 1);
    }

    // A certificate nobody trusts is refused: the stand-in is reached only through the trust above.
    void untrustedCertificateIsRefused() {
        TlsStandIn server([](int, int, const QByteArray&) -> TlsStandIn::Reply {
            return {QByteArray::fromStdString(HostileHttpServer::answer(200, "\"done\""))};
        });
        Clients clients("https://127.0.0.1:" + std::to_string(server.port()) + "/");
        const auto [kind, text] = describeFailure(failureOf(clients.insights.insights.fetchFile("x")));
        QCOMPARE(kind, QString("ConnectionFailure"));
        QVERIFY2(!text.isEmpty(), qPrintable(text));
        QCOMPARE(server.requests(), 0);
    }
};

QTEST_GUILESS_MAIN(TestClientNoResend)
#include "tst_client_no_resend.moc"
