/*
 * Exercises each operation of the insights endpoint through service::Client against a
 * LoopbackServer. One table fixes the exact request body for each operation, the other maps status
 * and body of an answer to a result or a failure. Small coroutines first bring the differently
 * typed operations to one signature that returns text, so that a table row can hold any of them.
 * The request test discards the outcome; the answer test compares it with an expected kind and
 * text. The time zone is set once before all tests, and the expected times in the request bodies
 * depend on it.
 */
#include "call_test_support.h"
#include "support/loopback_server.h"

#include "client/call/service_key_manager.h"
#include "protocol/service/corvane_sql_exception.h"
#include "protocol/service/endpoints/client.h"

#include <QTest>

#include <cstdlib>
#include <ctime>
#include <functional>

using namespace corvane;
using namespace test_support;

// One operation of the endpoint, its result reduced to a text (records: their compact JSON).
using Operation = std::function<QCoro::Task<std::string>(EndpointInsights&)>;
// Needed at global scope so that Qt Test can store the std::function in a table column.
Q_DECLARE_METATYPE(Operation)

namespace {

// The filter comes by value, so the coroutine frame keeps it alive across the suspension, as it
// does numEntries. The endpoint is only referenced and must outlive the task. A null filter is
// allowed and is sent as null.
QCoro::Task<std::string> getSessionLog(EndpointInsights& insights, std::shared_ptr<SessionLogFilter> filter) {
    std::optional<std::int64_t> numEntries = 100;
    auto result = co_await insights.getSessionLog(numEntries, filter);
    co_return result->toString();
}

// Returning the record as text lets the answer test compare it directly with the JSON that the
// server sent.
QCoro::Task<std::string> getRuntimeSettings(EndpointInsights& insights) {
    auto result = co_await insights.getRuntimeSettings();
    co_return result->toString();
}

// The operation has no result, so an empty text stands for success.
QCoro::Task<std::string> setRuntimeSettings(EndpointInsights& insights,
                                            std::shared_ptr<RuntimeSettings> settings) {
    co_await insights.setRuntimeSettings(settings);
    co_return "";
}

QCoro::Task<std::string> clearAllLogs(EndpointInsights& insights) {
    co_await insights.clearAllLogs();
    co_return "";
}

// The path is a named local, so it stays in the coroutine frame until the awaited call has
// finished.
QCoro::Task<std::string> fetchProtocolFile(EndpointInsights& insights) {
    std::string path = "lib/src/generated/protocol.yaml";
    co_return co_await insights.fetchFile(path);
}

// Both times are copied into the frame and passed on as given; the conversion to UTC seen in the
// request body happens further down the call.
QCoro::Task<std::string> getHealthData(EndpointInsights& insights, DateTime start, DateTime end) {
    auto result = co_await insights.getHealthData(start, end);
    co_return result->toString();
}

// Serves both as the server's answer and as the expected result. Decoding and encoding again must
// therefore keep the field order and the number format, such as 1.0 rather than 1.
const std::string settingsJson =
    R"({"logSettings":{"logLevel":1,"logAllSessions":false,"logAllQueries":false,"logSlowSessions":true,)"
    R"("logStreamingSessionsContinuously":false,"logSlowQueries":true,"logFailedSessions":true,)"
    R"("logFailedQueries":true,"slowSessionDuration":1.5,"slowQueryDuration":1.0},)"
    R"("logSettingsOverrides":[],"logServiceCalls":true,"logMalformedCalls":false})";
// The envelope names a class and carries its fields under data. In the failure text the class name
// comes first, followed by the data as compact JSON.
const std::string sqlEnvelope =
    R"({"className":"CorvaneSqlException","data":{"message":"relation x does not exist","sql":"SELECT * FROM x"}})";

} // namespace

class TestClientInsights : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this slot before any other, data slots included, so the local times built for
    // the table already see the new zone.
    void initTestCase() {
        // Two hours east of UTC, without daylight saving: local 10:00 is 08:00Z.
        qputenv("TZ", "XYZ-2");
        // Changing the environment variable alone does not update the C library's zone data; tzset
        // makes it read TZ again.
        tzset();
    }

    void requestBodies_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<QString>("expectedBody");

        // The rows outlive this function. The lambdas below capture the shared pointers by value,
        // and that keeps these records alive until the rows have run.
        auto filter = std::make_shared<SessionLogFilter>();
        filter->endpoint = "shop";
        filter->slow = true;
        auto settings = std::make_shared<RuntimeSettings>();
        // A fresh LogSettings supplies the zero level, the false flags and the 0.0 durations in
        // the expected body; defaults are written out, not left out.
        settings->logSettings = std::make_shared<LogSettings>();
        settings->logServiceCalls = true;

        QTest::newRow("getSessionLog without filter")
            << Operation([](EndpointInsights& e) { return getSessionLog(e, nullptr); })
            << R"({"numEntries":100,"filter":null,"method":"getSessionLog"})";
        // The lambda is no coroutine: it hands a copy of the filter to the helper and returns its
        // task. No suspended coroutine thus depends on the lambda's captures.
        QTest::newRow("getSessionLog with filter")
            << Operation([filter](EndpointInsights& e) { return getSessionLog(e, filter); })
            << R"({"numEntries":100,"filter":{"endpoint":"shop","slow":true,"error":false,"open":false},)"
               R"("method":"getSessionLog"})";
        QTest::newRow("getRuntimeSettings")
            << Operation(getRuntimeSettings) << R"({"method":"getRuntimeSettings"})";
        QTest::newRow("setRuntimeSettings")
            << Operation([settings](EndpointInsights& e) { return setRuntimeSettings(e, settings); })
            << R"({"runtimeSettings":{"logSettings":{"logLevel":0,"logAllSessions":false,"logAllQueries":false,)"
               R"("logSlowSessions":false,"logStreamingSessionsContinuously":false,"logSlowQueries":false,)"
               R"("logFailedSessions":false,"logFailedQueries":false,"slowSessionDuration":0.0,)"
               R"("slowQueryDuration":0.0},"logSettingsOverrides":[],"logServiceCalls":true,)"
               R"("logMalformedCalls":false},"method":"setRuntimeSettings"})";
        QTest::newRow("clearAllLogs") << Operation(clearAllLogs) << R"({"method":"clearAllLogs"})";
        QTest::newRow("fetchFile") << Operation(fetchProtocolFile)
                                   << R"({"path":"lib/src/generated/protocol.yaml","method":"fetchFile"})";
        // At two hours east of UTC, local 10:00 becomes 08:00 and 11:00:00.250 becomes
        // 09:00:00.250. Milliseconds are always given with three digits in these rows, even when
        // zero.
        QTest::newRow("getHealthData with local times") << Operation([](EndpointInsights& e) {
            return getHealthData(e, DateTime::local(2024, 3, 5, 10),
                                 DateTime::local(2024, 3, 5, 11, 0, 0, 250));
        }) << R"({"start":"2024-03-05T08:00:00.000Z","end":"2024-03-05T09:00:00.250Z","method":"getHealthData"})";
    }
    void requestBodies() {
        QFETCH(Operation, operation);
        QFETCH(QString, expectedBody);

        LoopbackServer server;
        server.setAnswer(200, "");
        service::Client client(server.host(), std::make_shared<ServiceKeyManager>("GUI", "S"));
        // With an empty answer, the operations that expect a record or text fail to decode. settle
        // stores that failure, whereas resultOf would throw it and end the test before the request
        // is examined.
        settle(operation(client.insights)); // the answer does not matter here

        const auto requests = server.requests();
        QCOMPARE(requests.size(), 1u);
        QCOMPARE(QString::fromStdString(requests[0].path), QString("/insights"));
        // Compared as text and not as parsed JSON, so the order of the fields is part of what is
        // checked.
        QCOMPARE(QString::fromStdString(requests[0].body), expectedBody);
        QCOMPARE(QString::fromStdString(requests[0].authorization), QString("Basic R1VJOlM="));
    }

    // In a row that expects a failure, an empty text means that only the kind is compared.
    void answers_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text"); // the result, or what() of the failure; %1 is the port

        const Operation settings(getRuntimeSettings);
        const Operation clear(clearAllLogs);
        const Operation file(fetchProtocolFile);
        const QByteArray settingsBody = QByteArray::fromStdString(settingsJson);
        const QByteArray sql = QByteArray::fromStdString(sqlEnvelope);

        QTest::newRow("200 with a record")
            << settings << 200 << settingsBody << "none" << QString::fromStdString(settingsJson);
        QTest::newRow("200 with a text with line breaks")
            << file << 200 << QByteArray(R"("endpoints:\n  shop:\n    buy: {}\n")") << "none"
            << "endpoints:\n  shop:\n    buy: {}\n";
        QTest::newRow("200 with an empty body, no result expected") << clear << 200 << QByteArray() << "none"
                                                                    << "";
        QTest::newRow("400 with an empty body") << clear << 400 << QByteArray() << "CorvaneClientBadRequest"
                                                << "CorvaneClientException: Bad request, statusCode = 400";
        // For status 400 a non-empty body is added to the message: "x" gives "Bad request: x",
        // while the empty body above adds nothing. The 401 row shows the opposite, as its body
        // "denied" does not appear.
        QTest::newRow("400 with one letter") << clear << 400 << QByteArray("x") << "CorvaneClientBadRequest"
                                             << "CorvaneClientException: Bad request: x, statusCode = 400";
        QTest::newRow("401") << settings << 401 << QByteArray("denied") << "CorvaneClientUnauthorized"
                             << "CorvaneClientException: Unauthorized, statusCode = 401";
        QTest::newRow("403") << settings << 403 << QByteArray() << "CorvaneClientForbidden"
                             << "CorvaneClientException: Forbidden, statusCode = 403";
        QTest::newRow("404") << settings << 404 << QByteArray("no such endpoint") << "CorvaneClientNotFound"
                             << "CorvaneClientException: Not found, statusCode = 404";
        QTest::newRow("500") << settings << 500 << QByteArray("boom") << "CorvaneClientInternalServerError"
                             << "CorvaneClientException: Internal server error, statusCode = 500";
        // Only 200 counts as success. Other statuses without a class of their own, even from the
        // 2xx range, end in the general exception that quotes the body.
        QTest::newRow("201 is no success")
            << clear << 201 << QByteArray("created") << "CorvaneClientException"
            << "CorvaneClientException: Unknown error, data: created, statusCode = 201";
        // With an empty body the text reads "data:," with no space after the colon, unlike "data:
        // created" above.
        QTest::newRow("204 is no success")
            << clear << 204 << QByteArray() << "CorvaneClientException"
            << "CorvaneClientException: Unknown error, data:, statusCode = 204";
        QTest::newRow("500 with a database failure")
            << settings << 500 << sql << "ServerExceptionRecord"
            << R"(CorvaneSqlException: {"message":"relation x does not exist","sql":"SELECT * FROM x"})";
        // A recognised exception envelope takes precedence over the status: the same body gives
        // the same failure with 404 as with 500.
        QTest::newRow("404 with a database failure")
            << settings << 404 << sql << "ServerExceptionRecord"
            << R"(CorvaneSqlException: {"message":"relation x does not exist","sql":"SELECT * FROM x"})";
        QTest::newRow("500 with a missing file")
            << file << 500
            << QByteArray(R"({"className":"FileNotFoundException","data":{"message":"No such file"}})")
            << "ServerExceptionRecord"
            << R"(FileNotFoundException: {"message":"No such file"})";
        // The class and its data are well formed, but LogSettings is not an exception, so the
        // envelope is ignored and the status decides.
        QTest::newRow("500 with a record that is no exception")
            << settings << 500
            << QByteArray(
                   R"({"className":"LogSettings","data":{"logLevel":0,"logAllSessions":true,)"
                   R"("logAllQueries":true,"logSlowSessions":true,"logStreamingSessionsContinuously":true,)"
                   R"("logSlowQueries":true,"logFailedSessions":true,"logFailedQueries":true,)"
                   R"("slowSessionDuration":1.0,"slowQueryDuration":1.0}})")
            << "CorvaneClientInternalServerError"
            << "CorvaneClientException: Internal server error, statusCode = 500";
        // An unknown class name must not surface as a decoding error; the status decides here as
        // well.
        QTest::newRow("500 with an envelope of an unknown class")
            << settings << 500 << QByteArray(R"({"className":"Nope","data":{}})")
            << "CorvaneClientInternalServerError"
            << "CorvaneClientException: Internal server error, statusCode = 500";
        QTest::newRow("200 with invalid JSON")
            << settings << 200 << QByteArray("{\"logSettings\":") << "FormatError"
            << "";
        QTest::newRow("200 with the wrong type") << settings << 200 << QByteArray("[]") << "TypeError"
                                                 << "";
        // The byte c3 opens a two-byte character, but a quote follows instead of its second byte.
        QTest::newRow("200 not valid UTF-8")
            << file << 200 << QByteArray("\"caf\xc3\"") << "FormatError"
            << "The answer from http://127.0.0.1:%1/insights is not valid UTF-8";
        // The encoding is checked before the status is interpreted, so even a 500 yields
        // FormatError here.
        QTest::newRow("500 not valid UTF-8")
            << file << 500 << QByteArray("\xff\xfe") << "FormatError"
            << "The answer from http://127.0.0.1:%1/insights is not valid UTF-8";
    }
    void answers() {
        QFETCH(Operation, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, kind);
        QFETCH(QString, text);

        LoopbackServer server;
        server.setAnswer(status, body.toStdString());
        service::Client client(server.host(), std::make_shared<ServiceKeyManager>("GUI", std::nullopt));
        // Holds either a value or a failure, so rows for both outcomes can share the code below.
        const Settled<std::string> outcome = settle(operation(client.insights));

        const auto [actualKind, failureText] = describeFailure(outcome.failure);
        QCOMPARE(actualKind, kind);
        // The port is known only once the server runs, so it is filled in here. QString::arg warns
        // when a text has no place marker, hence the check.
        const QString expected = text.contains("%1") ? text.arg(server.port()) : text;
        // A success is always compared, even with an empty expected text, as for clearAllLogs. For
        // a failure an empty text skips the comparison, which keeps the parser's own wording out
        // of the test.
        if (!outcome.failure) {
            QCOMPARE(QString::fromStdString(*outcome.value), expected);
        } else if (!expected.isEmpty()) {
            QCOMPARE(failureText, expected);
        }
    }

    // A caller can catch the server's exception record and read its fields.
    void exceptionRecordCanBeInspected() {
        LoopbackServer server;
        server.setAnswer(500, sqlEnvelope);
        service::Client client(server.host(), std::make_shared<ServiceKeyManager>("GUI", "S"));
        try {
            resultOf(client.insights.getRuntimeSettings());
            // QFAIL records the failure and returns without throwing, so the handler below cannot
            // swallow it.
            QFAIL("the call succeeded");
        } catch (const ServerExceptionRecord& failure) {
            QCOMPARE(failure.className(), std::string_view("CorvaneSqlException"));
            // The record is checked before its fields are read, because as may come back empty.
            const auto record = failure.as<CorvaneSqlException>();
            QVERIFY(record);
            QCOMPARE(record->sql, std::string("SELECT * FROM x"));
            QCOMPARE(record->message, std::string("relation x does not exist"));
        }
    }
};

QTEST_GUILESS_MAIN(TestClientInsights)
#include "tst_client_insights.moc"
