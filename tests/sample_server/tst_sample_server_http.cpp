// The real corvane-sample-server over HTTP, called through our own call layer: the insights
// operations, the service key, and the fault injection of its options.

#include "call_runner.h"
#include "sample_server_process.h"

#include "client/call/corvane_client_exception.h"
#include "client/call/server_exception_record.h"
#include "client/call/service_key_manager.h"
#include "client/serialization/byte_data.h"
#include "protocol/service/file_not_found_exception.h"
#include "protocol/service/protocol.h"
#include "protocol/service/runtime_settings.h"
#include "protocol/service/server_health_result.h"
#include "protocol/service/session_log_filter.h"
#include "protocol/service/session_log_result.h"
#include "sample_server/core/endpoint_catalogue.h"

#include <httplib.h>

#include <QElapsedTimer>
#include <QTest>

#include <functional>
#include <memory>
#include <set>

using namespace corvane;

using SessionPredicate = std::function<bool(const SessionLogEntry&)>;
using FilterSetup = std::function<void(SessionLogFilter&)>;
// Starts the real sample server as a child process and talks to it over HTTP, so that argument
// encoding, authorization, status codes and decoding are tested together. Most tests share one
// server and one client, which are made before the first test and released after the last; tests
// that change the server's state or need other options start a server of their own. Calls normally
// go through the client's call layer, while raw posts are used where the header or body must be
// wrong in a way that layer would not produce, or where the plain reply matters.
Q_DECLARE_METATYPE(SessionPredicate)
Q_DECLARE_METATYPE(FilterSetup)

namespace {

// Given to the server as an option and to the client as its key; the two have to agree or the
// calls end in a 401.
const std::string secret = "sample-secret";
constexpr std::int64_t minuteUs = 60'000'000;
constexpr std::int64_t hourUs = 60 * minuteUs;
constexpr std::int64_t dayUs = 24 * hourUs;

// Builds the client for the given server, with the right secret unless a test passes another. Both
// timeouts are five seconds, well above the 400 ms that the delay test makes the server wait, so a
// slow answer there is not taken for a failure.
std::unique_ptr<CorvaneClientShared> insightsClient(const SampleServerProcess& server,
                                                    std::optional<std::string> serviceSecret = secret) {
    return std::make_unique<CorvaneClientShared>(
        server.host().toStdString(), service::Protocol::instance(),
        std::make_shared<ServiceKeyManager>("GUI", serviceSecret),
        CallTimeouts{std::chrono::milliseconds(5000), std::chrono::milliseconds(5000)});
}

// A missing limit or filter is sent as an empty JSON value under its key, not left out, so the
// server receives both arguments in each call. The reply is decoded into new objects, which is why
// callers compare text or fields and not pointers.
std::shared_ptr<SessionLogResult> sessionLog(CorvaneClientShared& client,
                                             std::optional<std::int64_t> numEntries,
                                             std::shared_ptr<SessionLogFilter> filter) {
    EndpointArguments arguments{{"numEntries", numEntries ? JsonValue(*numEntries) : JsonValue()},
                                {"filter", filter ? toJsonValue(filter) : JsonValue()}};
    return callValue(client, "insights", "getSessionLog", std::move(arguments),
                     RequestedType("SessionLogResult"))
        .as<std::shared_ptr<SessionLogResult>>();
}

// Sends both ends of the window as encoded date values; the server treats the start as inclusive
// and the end as exclusive.
std::shared_ptr<ServerHealthResult> healthData(CorvaneClientShared& client, DateTime start, DateTime end) {
    EndpointArguments arguments{{"start", toJsonValue(start)}, {"end", toJsonValue(end)}};
    return callValue(client, "insights", "getHealthData", std::move(arguments),
                     RequestedType("ServerHealthResult"))
        .as<std::shared_ptr<ServerHealthResult>>();
}

// Turns a captured failure into text that a test row can hold. The first handler that fits wins,
// so the specific client exceptions stand before CorvaneClientException, and std::exception comes
// last as the catch-all. The failure must hold an exception, because rethrowing a null pointer is
// undefined.
std::string failureKind(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const CorvaneClientUnauthorized&) {
        return "CorvaneClientUnauthorized";
    } catch (const CorvaneClientInternalServerError&) {
        return "CorvaneClientInternalServerError";
    } catch (const CorvaneClientException& e) {
        return "CorvaneClientException " + std::to_string(e.statusCode()) + " " + e.message();
    } catch (const FormatError&) {
        return "FormatError";
    } catch (const std::exception& e) {
        return std::string("other: ") + e.what();
    }
}

// Bypasses the call layer so that a test decides the exact body and header. With nullopt the
// authorization header is left out altogether, which differs from sending an empty one. The result
// converts to false if no response arrived, so check it before reading the status.
httplib::Result rawPost(const SampleServerProcess& server, const std::string& body,
                        std::optional<std::string> authorization) {
    httplib::Client client("127.0.0.1", server.port());
    httplib::Headers headers;
    if (authorization) {
        headers.emplace("authorization", *authorization);
    }
    return client.Post("/insights", headers, body, "application/json; charset=utf-8");
}

// Encodes the whole user:secret pair, as HTTP basic authentication requires, so a test can also
// build a key with a wrong user or secret.
std::string basic(const std::string& text) {
    return "Basic " + base64Encode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

} // namespace

class TestSampleServerHttp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        server_ = std::make_unique<SampleServerProcess>(
            QStringList{"--service-secret", QString::fromStdString(secret)});
        // If this fails, Qt skips the test functions, so none of them runs without a client.
        QVERIFY(server_->port() > 0);
        client_ = insightsClient(*server_);
    }

    // A subset of the filters is enough here: the rows show that each field survives the trip
    // through JSON to the server, with the expectation again stated separately from the filter.
    void filters_data() {
        QTest::addColumn<FilterSetup>("setup");
        QTest::addColumn<SessionPredicate>("matches");
        QTest::newRow("endpoint") << FilterSetup([](SessionLogFilter& f) {
            f.endpoint = "order";
        }) << SessionPredicate([](const SessionLogEntry& s) { return s.endpoint == "order"; });
        QTest::newRow("endpoint and method") << FilterSetup([](SessionLogFilter& f) {
            f.endpoint = "cart";
            f.method = "addItem";
        }) << SessionPredicate([](const SessionLogEntry& s) {
            return s.endpoint == "cart" && s.method == "addItem";
        });
        QTest::newRow("slow") << FilterSetup([](SessionLogFilter& f) { f.slow = true; })
                              << SessionPredicate([](const SessionLogEntry& s) { return s.slow == true; });
        QTest::newRow("error") << FilterSetup([](SessionLogFilter& f) {
            f.error = true;
        }) << SessionPredicate([](const SessionLogEntry& s) { return s.error.has_value(); });
        QTest::newRow("open") << FilterSetup([](SessionLogFilter& f) { f.open = true; })
                              << SessionPredicate([](const SessionLogEntry& s) { return s.isOpen == true; });
    }

    void filters() {
        QFETCH(FilterSetup, setup);
        QFETCH(SessionPredicate, matches);
        auto filter = std::make_shared<SessionLogFilter>();
        setup(*filter);
        // Asks for at most 100 matches, then fetches the full log to count how many there should
        // be.
        const auto filtered = sessionLog(*client_, 100, filter)->sessionLog;
        const auto all = sessionLog(*client_, std::nullopt, nullptr)->sessionLog;
        std::size_t expected = 0;
        for (const auto& info : all) {
            expected += matches(*info->sessionLogEntry) ? 1 : 0;
        }
        QVERIFY(expected > 0);
        // With 130 matches the reply must hold 100, with 40 it must hold 40. The size alone would
        // accept the wrong sessions, so each one is checked against the predicate below.
        QCOMPARE(filtered.size(), std::min<std::size_t>(expected, 100));
        for (const auto& info : filtered) {
            QVERIFY(matches(*info->sessionLogEntry));
        }
    }

    void numEntries() {
        QCOMPARE(sessionLog(*client_, 100, nullptr)->sessionLog.size(), std::size_t{100});
        QCOMPARE(sessionLog(*client_, 7, nullptr)->sessionLog.size(), std::size_t{7});
        const auto all = sessionLog(*client_, std::nullopt, nullptr)->sessionLog;
        QVERIFY(all.size() >= 300);
        // Newest first, and the newest ones are what a limit keeps.
        QCOMPARE(sessionLog(*client_, 1, nullptr)->sessionLog.front()->toString(), all.front()->toString());
    }

    void catalogue() {
        EndpointArguments arguments{{"path", JsonValue("lib/src/generated/protocol.yaml")}};
        const auto text =
            callValue(*client_, "insights", "fetchFile", std::move(arguments), RequestedType("String"))
                .as<std::string>();
        // The expected text comes from the same catalogue compiled into this test, so any change
        // to the text on its way through JSON shows up.
        QCOMPARE(text, sample::EndpointCatalogue::shop().protocolYaml());
        // The line breaks have to arrive as real newline characters, not as escape sequences, or
        // the text would no longer be YAML.
        QVERIFY(text.find('\n') != std::string::npos);
    }

    void missingFileIsAnExceptionRecord() {
        EndpointArguments arguments{{"path", JsonValue("lib/server.dart")}};
        // Uses runCall, which hands back the failure in its outcome, because here the exception is
        // the expected result.
        const auto outcome =
            runCall(*client_, "insights", "fetchFile", std::move(arguments), RequestedType("String"));
        QVERIFY(outcome.failure);
        try {
            std::rethrow_exception(outcome.failure);
        } catch (const ServerExceptionRecord& e) {
            // The record wraps an exception sent by the server; the typed access must yield the
            // original class with its message intact. Another exception type ends in the handler
            // below, which fails the test with its text.
            const auto record = e.as<FileNotFoundException>();
            QVERIFY(record);
            QCOMPARE(record->message, std::string("File not found: lib/server.dart"));
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
    }

    // The three spans of the health page, computed as the tool computes them.
    void healthSpans_data() {
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("alignUs");
        QTest::addColumn<QList<qint64>>("granularities");
        QTest::newRow("last hour") << qint64(1) << qint64(minuteUs) << QList<qint64>{1};
        QTest::newRow("last 5 days") << qint64(120) << qint64(hourUs) << QList<qint64>{1, 60};
        QTest::newRow("1 year") << qint64(8760) << qint64(dayUs) << QList<qint64>{1, 60, 1440};
    }

    void healthSpans() {
        QFETCH(qint64, hours);
        QFETCH(qint64, alignUs);
        QFETCH(QList<qint64>, granularities);
        const std::int64_t nowUs = DateTime::now().microsecondsSinceEpoch();
        // Rounds down first. At 14:37:09 the one-hour span then ends at 14:37, while the others
        // move up one unit, to 15:00 or the coming midnight UTC. An instant exactly on a boundary
        // stays where it is, so no empty extra unit is added.
        std::int64_t endUs = nowUs - nowUs % alignUs;
        if (alignUs != minuteUs && endUs != nowUs) {
            endUs += alignUs;
        }
        const DateTime end = DateTime::fromMicrosecondsSinceEpoch(endUs);
        const DateTime start = DateTime::fromMicrosecondsSinceEpoch(endUs - hours * hourUs);
        const auto result = healthData(*client_, start, end);
        std::set<qint64> seen;
        std::set<std::string> servers;
        for (const auto& c : result->connectionInfos) {
            seen.insert(c->granularity);
            servers.insert(c->serverId);
            QVERIFY(c->timestamp >= start && c->timestamp < end);
        }
        for (const auto& m : result->metrics) {
            QVERIFY(m->timestamp >= start && m->timestamp < end);
        }
        QCOMPARE(QList<qint64>(seen.begin(), seen.end()), granularities);
        // Each span must contain records of all three servers, even the last hour, although server
        // "2" has stopped reporting.
        QCOMPARE(servers, (std::set<std::string>{"0", "1", "2"}));
    }

    // The flag tells a missing header from an empty one, which the text alone could not. The wrong
    // secret is the right one plus a letter, so a comparison of just the beginning would be
    // caught, and the bearer row carries the right secret under the wrong scheme.
    void unauthorized_data() {
        QTest::addColumn<bool>("withHeader");
        QTest::addColumn<QString>("header");
        QTest::newRow("missing") << false << QString();
        QTest::newRow("wrong secret") << true << QString::fromStdString(basic("GUI:" + secret + "x"));
        QTest::newRow("no secret") << true << QString::fromStdString(basic("GUI:null"));
        QTest::newRow("wrong user") << true << QString::fromStdString(basic("ADMIN:" + secret));
        QTest::newRow("malformed") << true << QStringLiteral("Basic %%%");
        QTest::newRow("other scheme") << true << QString::fromStdString("Bearer " + secret);
    }

    // Every refused key gets the same plain 401, and nothing of the data.
    void unauthorized() {
        QFETCH(bool, withHeader);
        QFETCH(QString, header);
        // The call itself is valid, so the key is the only reason left to refuse it.
        const auto result = rawPost(*server_, R"({"method":"getRuntimeSettings"})",
                                    withHeader ? std::optional(header.toStdString()) : std::nullopt);
        QVERIFY(result);
        QCOMPARE(result->status, 401);
        // Comparing the whole body makes the answer identical for each row, so it does not reveal
        // which part of the key was wrong.
        QCOMPARE(result->body, std::string("Unauthorized"));
    }

    // Here the same 401 has to surface as the call layer's own exception type, which callers can
    // catch separately from other failures.
    void unauthorizedThroughTheCallLayer() {
        auto wrong = insightsClient(*server_, std::string("guess"));
        const auto outcome =
            runCall(*wrong, "insights", "getRuntimeSettings", {}, RequestedType("RuntimeSettings"));
        QCOMPARE(failureKind(outcome.failure), std::string("CorvaneClientUnauthorized"));
    }

    // An empty message means that just the status and a non-empty body are required; the other
    // rows pin the exact text. The negative limit is well-formed JSON of the right type, so that
    // row tests the range check and not the parsing.
    void malformedCalls_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("no JSON") << "getSessionLog"
                                 << "";
        QTest::newRow("no method") << R"({"numEntries":1})"
                                   << R"(The body has no "method")";
        QTest::newRow("unknown method") << R"({"method":"dropDatabase"})"
                                        << "Unknown method: dropDatabase";
        QTest::newRow("numEntries as text")
            << R"({"numEntries":"ten","filter":null,"method":"getSessionLog"})"
            << "";
        QTest::newRow("negative numEntries") << R"({"numEntries":-1,"filter":null,"method":"getSessionLog"})"
                                             << "numEntries must not be negative: -1";
        QTest::newRow("start not a date") << R"({"start":"yesterday","end":null,"method":"getHealthData"})"
                                          << "";
        QTest::newRow("settings missing") << R"({"method":"setRuntimeSettings"})"
                                          << "";
    }

    void malformedCalls() {
        QFETCH(QString, body);
        QFETCH(QString, message);
        // Sends the right key, because a wrong one would be answered with 401 before the body
        // mattered.
        const auto result = rawPost(*server_, body.toStdString(), basic("GUI:" + secret));
        QVERIFY(result);
        QCOMPARE(result->status, 400);
        QVERIFY(!result->body.empty());
        if (!message.isEmpty()) {
            QCOMPARE(QString::fromStdString(result->body), message);
        }
    }

    // Changed settings come back as they were sent; clearing leaves an empty log. (A server of
    // its own: these change its state.)
    void settingsRoundTripAndClearing() {
        SampleServerProcess server({"--service-secret", QString::fromStdString(secret)});
        auto client = insightsClient(server);
        auto settings =
            callValue(*client, "insights", "getRuntimeSettings", {}, RequestedType("RuntimeSettings"))
                .as<std::shared_ptr<RuntimeSettings>>();
        QCOMPARE(settings->id, std::optional<std::int64_t>(1));
        // With an override already there, the one appended below tests that existing entries
        // survive next to a new one.
        QVERIFY(!settings->logSettingsOverrides.empty());
        // Flipping the value instead of setting it guarantees a change whatever the server started
        // with.
        settings->logServiceCalls = !settings->logServiceCalls;
        settings->logSettings->slowSessionDuration = 2.5;
        settings->logSettings->logLevel = LogLevel::fatal;
        auto added = std::make_shared<LogSettingsOverride>();
        added->endpoint = "inventory";
        added->method = "restock";
        added->logSettings = std::make_shared<LogSettings>();
        added->logSettings->logAllQueries = true;
        settings->logSettingsOverrides.push_back(added);
        // Taken before the call, so the later comparison is against what was actually sent. The
        // text covers the nested settings and the overrides too.
        const std::string sent = settings->toString();
        callValue(*client, "insights", "setRuntimeSettings", {{"runtimeSettings", toJsonValue(settings)}},
                  std::nullopt);
        const auto back =
            callValue(*client, "insights", "getRuntimeSettings", {}, RequestedType("RuntimeSettings"))
                .as<std::shared_ptr<RuntimeSettings>>();
        QCOMPARE(back->toString(), sent);

        // Proves there was something to clear; otherwise the empty results after it would mean
        // nothing.
        QVERIFY(!sessionLog(*client, 100, nullptr)->sessionLog.empty());
        callValue(*client, "insights", "clearAllLogs", {}, std::nullopt);
        QVERIFY(sessionLog(*client, 100, nullptr)->sessionLog.empty());
        auto filter = std::make_shared<SessionLogFilter>();
        filter->error = true;
        // Asks again with a filter, so that the filtered path must see the cleared log as well.
        QVERIFY(sessionLog(*client, 100, filter)->sessionLog.empty());
    }

    // Each row starts a server with one injected fault and names the failure the client must
    // report. Status 500 has an exception type of its own, other statuses carry their code in a
    // general one, and 201 counts as a failure although it lies in the 2xx range. Garbage fails in
    // decoding, so it gives a FormatError and no status.
    void faults_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("failure");
        QTest::newRow("status 503") << QStringList{"--fail-status", "503"}
                                    << "CorvaneClientException 503 Unknown error, data: ";
        QTest::newRow("status 500") << QStringList{"--fail-status", "500"}
                                    << "CorvaneClientInternalServerError";
        QTest::newRow("status 201 is no success")
            << QStringList{"--fail-status", "201"} << "CorvaneClientException 201 Unknown error, data: ";
        QTest::newRow("garbage") << QStringList{"--garbage"} << "FormatError";
    }

    void faults() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, failure);
        SampleServerProcess server(arguments);
        QVERIFY(server.port() > 0);
        auto client = insightsClient(server);
        auto filter = std::make_shared<SessionLogFilter>();
        // The call is a normal one that would succeed on a healthy server, so the reported failure
        // comes from the injected fault.
        const auto outcome = runCall(*client, "insights", "getSessionLog",
                                     {{"numEntries", JsonValue(100)}, {"filter", toJsonValue(filter)}},
                                     RequestedType("SessionLogResult"));
        QCOMPARE(QString::fromStdString(failureKind(outcome.failure)), failure);
    }

    void delay() {
        SampleServerProcess server({"--delay-ms", "400", "--service-secret", QString::fromStdString(secret)});
        auto client = insightsClient(server);
        QElapsedTimer timer;
        // Started after the server is up and the client is made, so the launch of the process does
        // not count towards the 400 ms.
        timer.start();
        const auto settings =
            callValue(*client, "insights", "getRuntimeSettings", {}, RequestedType("RuntimeSettings"));
        // There is a lower bound only; a busy machine may take longer without failing the test.
        QVERIFY(timer.elapsed() >= 400);
        QVERIFY(!settings.isAbsent());
    }

    void badOptionsEndTheProcess() {
        QProcess process;
        // Ports end at 65535, so 99999 is out of range. The process is run directly because it is
        // expected to exit at once and never to serve a port.
        process.start(QStringLiteral(CORVANE_SAMPLE_SERVER), {"--port", "99999"});
        // Returns false if the process is still running after five seconds, so a server that
        // accepted the bad option fails here.
        QVERIFY(process.waitForFinished(5000));
        // Exit code 2 together with an empty standard output and a message on standard error lets
        // a script tell a bad option from a normal start.
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardOutput().isEmpty());
        QVERIFY(process.readAllStandardError().contains("Invalid value for --port"));
    }

    void cleanupTestCase() {
        // The client goes first, while the server it points to still runs. The members are
        // declared in the order that gives the same sequence on destruction.
        client_.reset();
        server_.reset();
    }

private:
    std::unique_ptr<SampleServerProcess> server_;
    std::unique_ptr<CorvaneClientShared> client_;
};

// A core application without a GUI is enough, since the test only needs processes and HTTP.
QTEST_GUILESS_MAIN(TestSampleServerHttp)
#include "tst_sample_server_http.moc"
