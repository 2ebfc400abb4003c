/*
 * Exercises the call path of the client end to end: an endpoint hands a method name and arguments
 * to a caller, the request goes over real loopback sockets, and the answer comes back as a decoded
 * value or a failure. The tests use local servers that answer, delay, trickle, flood or stay mute,
 * then compare the request received or the kind and exact text of the failure. The small endpoint
 * class is the front-end for them all, and short limits keep the time-out cases quick. Servers are
 * created before the clients that address them, since a client needs the port in its base address.
 */
#include "call_test_support.h"
#include "support/hostile_http_server.h"
#include "support/loopback_server.h"

#include "client/call/corvane_client_shared.h"
#include "client/call/endpoint_ref.h"
#include "client/call/module_endpoint_caller.h"
#include "client/call/service_key_manager.h"
#include "client/serialization/serialization_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace corvane;
using namespace test_support;

// Lets QTest carry the type through its data columns. It has to stand at global scope and before
// the first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(corvane::EndpointArguments)

namespace {

// Shared by every client here; at namespace scope it outlives them all, including those destroyed
// in the middle of a call.
const SerializationManager baseRegistry;

// Connection limit first, answer limit second. Several expected messages spell out "300
// milliseconds", so changing a value here means changing those texts too.
constexpr CallTimeouts shortTimeouts{std::chrono::milliseconds(300), std::chrono::milliseconds(300)};

// An endpoint with one text operation, to exercise the typed front-end through either caller kind.
class EchoEndpoint : public EndpointRef {
public:
    // The caller may be the client itself or a module caller wrapped round it. The name becomes
    // the last part of the request address: "insights" is requested as /insights.
    EchoEndpoint(EndpointCaller& caller, std::string name)
        : EndpointRef(caller)
        , name_(std::move(name)) {}
    // The view points into name_, so it is valid only as long as this endpoint lives.
    std::string_view name() const override { return name_; }
    // Not a coroutine itself: it returns the task that call makes, so no extra frame holding
    // `this` exists when a test destroys the endpoint with the call still pending.
    QCoro::Task<std::string> fetch(std::string method, EndpointArguments arguments) {
        return call<std::string>(std::move(method), std::move(arguments));
    }
    // Plain forwarding like fetch, but without a result type, so the content of the answer is not
    // decoded into a value.
    QCoro::Task<> send(std::string method, EndpointArguments arguments) {
        return callWithoutResult(std::move(method), std::move(arguments));
    }

private:
    std::string name_;
};

// A port on which nothing listens.
int closedPort() {
    QTcpServer server;
    // With no port given the system picks a free one; the destructor closes it again on return, so
    // the number read below belongs to a port that refuses connections.
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// A listening socket whose accept queue is full and never drained: further connection attempts get
// no answer at all, as with a host that drops packets.
class SilentListener {
public:
    SilentListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which makes bind choose a free one; getsockname
        // below writes the chosen port back into the same structure.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 0);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The fillers take up the queue of a listener that never calls accept. They are
        // non-blocking because a connect that gets no answer would otherwise hold up the
        // constructor.
        for (int& filler : fillers_) {
            filler = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(filler, F_SETFL, O_NONBLOCK);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        QTest::qWait(100); // let the handshakes of the fillers complete
    }
    // The fillers must stay open until here: they are what keeps the queue full while a test is
    // running.
    ~SilentListener() {
        for (int filler : fillers_) {
            ::close(filler);
        }
        ::close(listener_);
    }
    int port() const { return port_; }

private:
    int listener_ = -1;
    int fillers_[2] = {-1, -1};
    int port_ = 0;
};

// How a call ends without an answer it can use.
enum class Refusal { declaredTooLarge, streamedTooLarge, noConnection, noAnswer };

} // namespace

// Needed for the Refusal column, as for the arguments above; it follows the unnamed namespace
// because the macro must be used at global scope.
Q_DECLARE_METATYPE(Refusal)

class TestClientCall : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestCarriesArgumentsAndMethod_data() {
        QTest::addColumn<bool>("throughModule");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<EndpointArguments>("arguments");
        QTest::addColumn<QString>("expectedPath");
        QTest::addColumn<QString>("expectedBody");

        // The method name travels in the body, not in the path, and is added after the arguments.
        QTest::newRow("no arguments") << false << "insights" << EndpointArguments{} << "/insights"
                                      << R"({"method":"ping"})";
        // A null argument is written as null instead of being left out, so the server sees the
        // key.
        QTest::newRow("absent argument is null")
            << false << "insights" << EndpointArguments{{"numEntries", 100}, {"filter", nullptr}}
            << "/insights"
            << R"({"numEntries":100,"filter":null,"method":"ping"})";
        // The real method name wins over an argument of the same name but keeps that argument's
        // position: method stays ahead of a, where it would otherwise be appended last.
        QTest::newRow("argument named method is replaced in place")
            << false << "insights" << EndpointArguments{{"method", "other"}, {"a", true}} << "/insights"
            << R"({"method":"ping","a":true})";
        QTest::newRow("utf-8 text") << false << "insights" << EndpointArguments{{"path", "café/ü.yaml"}}
                                    << "/insights"
                                    << R"({"path":"café/ü.yaml","method":"ping"})";
        QTest::newRow("module endpoint keeps its prefix")
            << true << "corvane_auth.email" << EndpointArguments{{"email", "a@b.c"}} << "/corvane_auth.email"
            << R"({"email":"a@b.c","method":"ping"})";
    }
    void requestCarriesArgumentsAndMethod() {
        QFETCH(bool, throughModule);
        QFETCH(QString, endpoint);
        QFETCH(EndpointArguments, arguments);
        QFETCH(QString, expectedPath);
        QFETCH(QString, expectedBody);

        LoopbackServer server;
        server.setAnswer(200, R"("pong")");
        CorvaneClientShared client(server.host(), baseRegistry, nullptr);
        ModuleEndpointCaller module(client);
        // The two branches have different types; the cast gives them the common base, so one test
        // body covers both kinds of caller.
        EndpointCaller& caller = throughModule ? static_cast<EndpointCaller&>(module) : client;
        EchoEndpoint echo(caller, endpoint.toStdString());
        // Through the module caller too, the endpoint must lead back to the underlying client and
        // not to the wrapper.
        QCOMPARE(&echo.client(), &client);

        QCOMPARE(resultOf(echo.fetch("ping", arguments)), std::string("pong"));

        const auto requests = server.requests();
        QCOMPARE(requests.size(), 1u);
        const auto& request = requests.front();
        QCOMPARE(QString::fromStdString(request.path), expectedPath);
        // Compared as text, not as parsed JSON, so the order of the keys is part of what is
        // checked.
        QCOMPARE(QString::fromStdString(request.body), expectedBody);
        QCOMPARE(request.contentType, std::string("application/json; charset=utf-8"));
        // The length counts bytes, not characters. The UTF-8 row has 38 characters, but é and ü
        // take two bytes each, so the header must say 40.
        QCOMPARE(request.contentLength, std::to_string(request.body.size()));
        // With a null key manager no Authorization header is sent at all, unlike a key manager
        // without a secret, which still sends one.
        QVERIFY(!request.hasAuthorization);
    }

    void authorizationHeader_data() {
        QTest::addColumn<bool>("hasKeyManager");
        QTest::addColumn<QString>("secret"); // null: the project has none
        QTest::addColumn<QString>("expected");

        QTest::newRow("secret") << true << "s3cret"
                                << "Basic R1VJOnMzY3JldA==";
        QTest::newRow("non-ASCII secret is sent as UTF-8") << true << "pässwörd"
                                                           << "Basic R1VJOnDDpHNzd8O2cmQ=";
        // QString() is null, which the test body turns into an absent secret; an empty literal
        // would be a present but empty one.
        QTest::newRow("no secret") << true << QString() << "Basic R1VJOm51bGw=";
    }
    void authorizationHeader() {
        QFETCH(bool, hasKeyManager);
        QFETCH(QString, secret);
        QFETCH(QString, expected);

        LoopbackServer server;
        server.setAnswer(200, "");
        // isNull, not isEmpty, keeps an absent secret apart from an empty one. toStdString yields
        // UTF-8, which the non-ASCII row relies on.
        const std::optional<std::string> serviceSecret =
            secret.isNull() ? std::nullopt : std::optional<std::string>(secret.toStdString());
        auto keys = hasKeyManager ? std::make_shared<ServiceKeyManager>("GUI", serviceSecret) : nullptr;
        CorvaneClientShared client(server.host(), baseRegistry, keys);
        EchoEndpoint echo(client, "insights");
        resultOf(echo.send("clearAllLogs", {}));

        const auto request = server.requests().at(0);
        QVERIFY(request.hasAuthorization);
        QCOMPARE(QString::fromStdString(request.authorization), expected);
    }

    // A call expecting no result completes on status 200 whatever the body; one expecting a result
    // decodes it.
    void resultDecoding_data() {
        QTest::addColumn<bool>("expectsResult");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");

        QTest::newRow("no result, empty body") << false << QByteArray() << "none";
        QTest::newRow("no result, garbage body") << false << QByteArray("<html>") << "none";
        // The body must be valid UTF-8 even where its content is ignored: a 0xFF byte fails here,
        // while the HTML in the row above passes.
        QTest::newRow("no result, invalid UTF-8 body") << false << QByteArray("\"\xff\"") << "FormatError";
        QTest::newRow("text result, garbage body") << true << QByteArray("<html>") << "FormatError";
        // 42 is well-formed JSON of the wrong type, so it is reported differently from a body that
        // does not parse.
        QTest::newRow("text result, number body") << true << QByteArray("42") << "TypeError";
    }
    void resultDecoding() {
        QFETCH(bool, expectsResult);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);

        LoopbackServer server;
        server.setAnswer(200, body.toStdString());
        CorvaneClientShared client(server.host(), baseRegistry, nullptr);
        EchoEndpoint echo(client, "insights");
        // Both branches reduce to the same failure type, though one task yields text and the other
        // nothing; a call that succeeds is described as "none".
        const auto failure =
            expectsResult ? failureOf(echo.fetch("fetchFile", {})) : failureOf(echo.send("clearAllLogs", {}));
        QCOMPARE(describeFailure(failure).first, kind);
    }

    void refusedConnection() {
        const int port = closedPort();
        const std::string host = "http://127.0.0.1:" + std::to_string(port) + "/";
        CorvaneClientShared client(host, baseRegistry, nullptr, shortTimeouts);
        EchoEndpoint echo(client, "insights");
        const auto [kind, text] = describeFailure(failureOf(echo.send("clearAllLogs", {})));
        QCOMPARE(kind, QString("ConnectionFailure"));
        // The text matters as well as the kind: a connection that times out is also a
        // ConnectionFailure, and only the message tells the two apart.
        QCOMPARE(text, QString("Connection refused: http://127.0.0.1:%1/insights").arg(port));
    }

    void noConnectionInTime() {
        // Must live until the call has ended, since its destructor frees the queue and closes the
        // port.
        SilentListener listener;
        const std::string host = "http://127.0.0.1:" + std::to_string(listener.port()) + "/";
        CorvaneClientShared client(host, baseRegistry, nullptr, shortTimeouts);
        EchoEndpoint echo(client, "insights");
        const auto [kind, text] = describeFailure(failureOf(echo.send("clearAllLogs", {})));
        QCOMPARE(kind, QString("ConnectionFailure"));
        QCOMPARE(text, QString("No connection within 300 milliseconds to http://127.0.0.1:%1/insights")
                           .arg(listener.port()));
    }

    // The server accepts and reads but never answers: a time-out, while the event loop keeps turning.
    void noAnswerInTime() {
        QTcpServer mute;
        QVERIFY(mute.listen(QHostAddress::LocalHost));
        // A 10 ms timer can fire about 30 times in the 300 ms wait. Asking for 15 leaves room for
        // a busy machine, yet a call that blocked the thread would fall far short.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        ticker.start(10);

        const std::string host = "http://127.0.0.1:" + std::to_string(mute.serverPort()) + "/";
        CorvaneClientShared client(host, baseRegistry, nullptr, shortTimeouts);
        EchoEndpoint echo(client, "insights");
        QElapsedTimer elapsed;
        elapsed.start();
        const auto [kind, text] = describeFailure(failureOf(echo.fetch("getRuntimeSettings", {})));
        QCOMPARE(kind, QString("TimeoutFailure"));
        QCOMPARE(text, QString("No answer within 300 milliseconds from http://127.0.0.1:%1/insights")
                           .arg(mute.serverPort()));
        QVERIFY2(elapsed.elapsed() < 5000, "the call waited far beyond its time-out");
        QVERIFY2(ticks >= 15, qPrintable(QString("only %1 timer ticks during the call").arg(ticks)));
    }

    // A slow server on a kept-alive connection: waiting for the answer is no connection failure.
    void slowAnswerOnReusedConnection() {
        LoopbackServer server;
        // The 600 ms delay lies between the two limits, 300 ms to connect and 3000 ms to answer.
        // The second call opens no new connection, so it would fail at 300 ms if the missing
        // connect were taken for a connection failure.
        server.setAnswer(200, R"("done")", std::chrono::milliseconds(600));
        const CallTimeouts timeouts{std::chrono::milliseconds(300), std::chrono::milliseconds(3000)};
        CorvaneClientShared client(server.host(), baseRegistry, nullptr, timeouts);
        EchoEndpoint echo(client, "insights");
        QCOMPARE(resultOf(echo.fetch("fetchFile", {})), std::string("done"));
        QCOMPARE(resultOf(echo.fetch("fetchFile", {})), std::string("done"));
        QCOMPARE(server.requests().size(), 2u);
    }

    // More calls at once than Qt sends to one host: the ones that wait for a free connection are not
    // counted against the connection limit.
    void manyCallsAtOnceAllConnect() {
        LoopbackServer server;
        // Qt opens at most six HTTP/1.1 connections to a host, so two of the eight calls wait
        // about 400 ms for a free one, longer than the 300 ms connection limit.
        server.setAnswer(200, R"("done")", std::chrono::milliseconds(400));
        const CallTimeouts timeouts{std::chrono::milliseconds(300), std::chrono::milliseconds(3000)};
        CorvaneClientShared client(server.host(), baseRegistry, nullptr, timeouts);
        EchoEndpoint echo(client, "insights");
        std::vector<QCoro::Task<std::string>> calls;
        // QCoro tasks start running when they are created, so all eight are under way before the
        // first is awaited below.
        for (int i = 0; i < 8; ++i) {
            calls.push_back(echo.fetch("getRuntimeSettings", {}));
        }
        for (auto& call : calls) {
            const Settled<std::string> done = settle(std::move(call));
            // Checked before the value is dereferenced: QCOMPARE returns on a mismatch, and a
            // failed call has no value to read.
            QCOMPARE(describeFailure(done.failure).second, QString());
            QCOMPARE(*done.value, std::string("done"));
        }
        QCOMPARE(server.requests().size(), 8u);
    }

    // A body that keeps trickling in is bounded by the answer limit as a whole.
    void tricklingBodyTimesOut() {
        LoopbackServer server;
        // Leading spaces are legal JSON, so the whole body would decode to "done" if it were
        // allowed to arrive; only the time limit can end this call.
        server.setAnswer(200, std::string(2000, ' ') + R"("done")", {}, std::chrono::milliseconds(20));
        CorvaneClientShared client(server.host(), baseRegistry, nullptr, shortTimeouts);
        EchoEndpoint echo(client, "insights");
        QElapsedTimer elapsed;
        elapsed.start();
        const auto [kind, text] = describeFailure(failureOf(echo.fetch("getRuntimeSettings", {})));
        QCOMPARE(kind, QString("TimeoutFailure"));
        QVERIFY2(elapsed.elapsed() < 5000, "the trickle kept the call alive");
    }

    // An answer beyond the size limit is refused with a message, not read into memory.
    void oversizedAnswerIsRefused() {
        LoopbackServer server;
        // The 4 MB of text is a valid JSON string, and the time limits below are generous, so the
        // size is the only ground for refusal.
        server.setAnswer(200, "\"" + std::string(4 * 1024 * 1024, 'x') + "\"");
        CallTimeouts timeouts{std::chrono::milliseconds(3000), std::chrono::milliseconds(3000)};
        // 1024 * 1024 bytes is what the message calls 1 MB; the expected text depends on this
        // value.
        timeouts.maxAnswerBytes = 1024 * 1024;
        CorvaneClientShared client(server.host(), baseRegistry, nullptr, timeouts);
        EchoEndpoint echo(client, "insights");
        const auto [kind, text] = describeFailure(failureOf(echo.fetch("fetchFile", {})));
        QCOMPARE(kind, QString("FormatError"));
        QCOMPARE(text, QString("The answer from %1insights is larger than 1 MB")
                           .arg(QString::fromStdString(server.host())));
    }

    // Each refusal ends the call while the reply or a timer is in one of its signals. With the client
    // dropped first, the call holds the last reference to the network manager, so whatever ends the
    // call inside such a signal frees the reply under Qt's feet (seen by the sanitizer build).
    void refusalEndsOutsideTheReplysSignals_data() {
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text"); // %1 is the address called

        QTest::newRow("declared length over the limit") << Refusal::declaredTooLarge << "FormatError"
                                                        << "The answer from %1 is larger than 1 MB";
        QTest::newRow("body over the limit without a length") << Refusal::streamedTooLarge << "FormatError"
                                                              << "The answer from %1 is larger than 1 MB";
        QTest::newRow("connection time-out") << Refusal::noConnection << "ConnectionFailure"
                                             << "No connection within 300 milliseconds to %1";
        QTest::newRow("answer time-out") << Refusal::noAnswer << "TimeoutFailure"
                                         << "No answer within 300 milliseconds from %1";
    }
    void refusalEndsOutsideTheReplysSignals() {
        QFETCH(Refusal, refusal);
        QFETCH(QString, kind);
        QFETCH(QString, text);

        constexpr long long limit = 1024 * 1024;
        HostileHttpServer server([refusal](HostileHttpServer::Connection& c) {
            // The header alone announces 4194304 bytes against a limit of 1048576, so the refusal
            // does not depend on counting the body.
            if (refusal == Refusal::declaredTooLarge) {
                c.write(HostileHttpServer::head(200, "application/json",
                                                "Content-Length: " + std::to_string(4 * limit) + "\r\n"));
                c.writeGenerated(4 * limit);
            } else if (refusal == Refusal::streamedTooLarge) {
                // No length is declared here, so the excess shows only by counting the bytes as
                // they arrive.
                c.write(HostileHttpServer::head(200));
                c.writeGenerated(4 * limit);
            } else {
                // Serves the answer time-out. The connection row does not get this far, because
                // its client is pointed at the silent listener instead.
                c.hang();
            }
        });
        // Created only for the one row that needs it, as its constructor waits 100 ms.
        std::optional<SilentListener> silent;
        if (refusal == Refusal::noConnection) {
            silent.emplace();
        }
        const int port = silent ? silent->port() : server.port();
        const std::string host = "http://127.0.0.1:" + std::to_string(port) + "/";
        // Only the limit a row is about is short: the others hold even under valgrind on a busy machine.
        const std::chrono::milliseconds roomy(20000);
        // For the connection time-out this gives 300 ms to connect and 20 s to answer, and the
        // reverse for the answer time-out. Both size rows get 20 s for each, so they cannot end in
        // a time-out first.
        const CallTimeouts timeouts{refusal == Refusal::noConnection ? shortTimeouts.connection : roomy,
                                    refusal == Refusal::noAnswer ? shortTimeouts.response : roomy, limit};
        auto client = std::make_unique<CorvaneClientShared>(host, baseRegistry, nullptr, timeouts);
        auto echo = std::make_unique<EchoEndpoint>(*client, "insights");
        // The call is already running when this returns, so the objects behind it can be dropped
        // before anything awaits the task.
        QCoro::Task<std::string> task = echo->fetch("getSessionLog", {});
        // The endpoint goes first because it was built on a reference to the client.
        echo.reset();
        client.reset();

        const auto [actualKind, failureText] = describeFailure(failureOf(std::move(task)));
        // QVERIFY2 instead of QCOMPARE, so that a wrong kind is reported together with its
        // message.
        QVERIFY2(actualKind == kind, qPrintable(actualKind + ": " + failureText));
        QCOMPARE(failureText, text.arg(QString::fromStdString(host + "insights")));
        // What the refusal left for later turns (the abort's own signals, deferred deletions) runs too.
        QCoreApplication::processEvents();
        // processEvents can leave deferred deletions pending for an outer event loop, so they are
        // requested by type; a null receiver means all objects. An object freed too early then
        // shows up within this row.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A base address the endpoint name cannot be appended to is named in the failure.
    void malformedBaseAddress_data() {
        QTest::addColumn<QString>("host");
        QTest::newRow("no final slash") << "http://127.0.0.1:8080";
        QTest::newRow("path without final slash") << "http://127.0.0.1:8080/api";
        QTest::newRow("no scheme") << "127.0.0.1:8080/";
        QTest::newRow("other scheme") << "ftp://127.0.0.1/";
        QTest::newRow("empty") << "";
    }
    void malformedBaseAddress() {
        QFETCH(QString, host);
        // Constructing a client with a bad address succeeds; the failure comes from the first
        // call, as an ordinary ConnectionFailure that quotes the address unchanged.
        CorvaneClientShared client(host.toStdString(), baseRegistry, nullptr, shortTimeouts);
        EchoEndpoint echo(client, "insights");
        const auto [kind, text] = describeFailure(failureOf(echo.fetch("fetchFile", {})));
        QCOMPARE(kind, QString("ConnectionFailure"));
        QCOMPARE(text,
                 "Malformed server address (it must be an absolute http or https address ending in \"/\"): " +
                     host);
    }

    // The connection that owned the call is dropped (another project chosen) while it waits.
    void clientDroppedMidCall() {
        // Accepts but does not answer, so the call is sure to be waiting when its client goes
        // away.
        QTcpServer mute;
        QVERIFY(mute.listen(QHostAddress::LocalHost));
        const std::string host = "http://127.0.0.1:" + std::to_string(mute.serverPort()) + "/";
        auto client = std::make_unique<CorvaneClientShared>(host, baseRegistry, nullptr, shortTimeouts);
        auto echo = std::make_unique<EchoEndpoint>(*client, "insights");
        QCoro::Task<std::string> task = echo->fetch("getRuntimeSettings", {});
        echo.reset();
        client.reset();
        // The pending call still ends by its own 300 ms limit, so its timer and reply must not
        // depend on the client object being alive.
        QCOMPARE(describeFailure(failureOf(std::move(task))).first, QString("TimeoutFailure"));
    }
};

// Supplies a main with a QCoreApplication, whose event loop the sockets and timers need, but no
// GUI. The moc output is included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestClientCall)
#include "tst_client_call.moc"
