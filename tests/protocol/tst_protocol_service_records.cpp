// The session log, settings, health and exception records of the service protocol: hand-written
// wire texts read through the registry and written back unchanged, lenient reads, and failures.

#include "protocol/service/log_entry.h"
#include "protocol/service/log_settings.h"
#include "protocol/service/protocol.h"
#include "protocol/service/query_log_entry.h"
#include "protocol/service/runtime_settings.h"
#include "protocol/service/server_health_connection_info.h"
#include "protocol/service/session_log_entry.h"
#include "protocol/service/session_log_filter.h"
#include "protocol/service/session_log_info.h"
#include "protocol/service/session_log_result.h"
#include "util/errors.h"

#include <QTest>

using namespace corvane;
using corvane::service::Protocol;

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Both arguments are spliced in without escaping, so data must already be valid JSON.
std::string envelope(const QString& className, const QString& data) {
    return QString(R"({"className":")" + className + R"(","data":)" + data + "}").toStdString();
}

// Escaped quotes stay out of raw strings: moc misreads them there.
const std::string settingsJson =
    R"({"logLevel":1,"logAllSessions":false,"logAllQueries":false,"logSlowSessions":true,)"
    R"("logStreamingSessionsContinuously":true,"logSlowQueries":true,"logFailedSessions":true,)"
    R"("logFailedQueries":true,"slowSessionDuration":1.0,"slowQueryDuration":0.25})";
const std::string minimalSessionJson =
    R"({"serverId":"default","time":"2024-03-05T14:07:09.000Z","touched":"2024-03-05T14:07:10.000Z"})";
const std::string minimalLogJson =
    R"({"sessionLogId":17,"serverId":"default","time":"2024-03-05T14:07:09.100Z","logLevel":1,)"
    R"("message":"hello","order":0})";
// The j delimiter is needed because the stack trace ends in a parenthesis followed by a quote,
// which would close a plain raw string early. touched has microseconds and so takes six fraction
// digits.
const std::string fullSessionJson =
    R"({"id":17,"serverId":"default","time":"2024-03-05T14:07:09.250Z","module":"auth",)"
    R"("endpoint":"greeting","method":"hello","duration":0.125,"numQueries":3,"slow":false,)"
    R"j("error":"Boom","stackTrace":"at hello (lib/src/greeting:12:7)","authenticatedUserId":9,)j"
    R"("isOpen":false,"touched":"2024-03-05T14:07:09.375125Z"})";
// The \n in the raw part is a JSON escape that reads as a line break, while the dash and the
// letters ö and ß stand unescaped and must be written back the same way.
const std::string fullLogJson =
    R"({"id":1,"sessionLogId":17,"messageId":2,"reference":"ref-1","serverId":"default",)"
    "\"time\":\"2024-03-05T14:07:09.251Z\",\"logLevel\":2,\"message\":\"Cache miss for \\\"user:9\\\" – "
    "größer\","
    R"j("error":"Timeout","stackTrace":"at fetch (lib/src/cache:40:3)\nat hello (lib/src/greeting:12:7)",)j"
    R"("order":0})";
// Put together from the constants above, so it has to stay below them: globals of one source file
// are set up in order of definition. The same log entry appears twice to show that equal elements
// are kept.
const std::string resultJson = R"({"sessionLog":[{"sessionLogEntry":)" + minimalSessionJson +
                               R"(,"queries":[],"logs":[)" + minimalLogJson + R"(,)" + minimalLogJson +
                               R"(],"messages":[]}]})";
const std::string runtimeSettingsJson = R"({"id":1,"logSettings":)" + settingsJson +
                                        R"(,"logSettingsOverrides":[{"endpoint":"greeting",)"
                                        R"("logSettings":)" +
                                        settingsJson +
                                        R"(}],"logServiceCalls":false,"logMalformedCalls":true})";
const std::string metricJson =
    R"({"id":100,"name":"corvane_cpu","serverId":"default","timestamp":"2024-03-05T14:07:00.000Z",)"
    R"("isHealthy":true,"value":0.37,"granularity":1})";
const std::string connectionsJson =
    R"({"id":200,"serverId":"default","timestamp":"2024-03-05T14:00:00.000Z","active":4,"closing":0,)"
    R"("idle":6,"granularity":60})";

// className serves twice: as the type to request and as the name the decoded record must report.
// row labels the case in the test output.
struct Golden {
    const char* row;
    const char* className;
    std::string json;
};

// Written by hand from the field tables: every key in table order, optional keys only when present.
const Golden goldens[] = {
    {"filter, all fields", "SessionLogFilter",
     R"({"endpoint":"insights","method":"getSessionLog","futureCall":"cleanup","slow":true,"error":false,)"
     R"("open":true,"lastSessionLogId":42})"},
    {"filter, only slow", "SessionLogFilter", R"({"slow":true,"error":false,"open":false})"},
    {"session, all fields", "SessionLogEntry", fullSessionJson},
    {"session, required only", "SessionLogEntry", minimalSessionJson},
    {"log entry, all fields", "LogEntry", fullLogJson},
    {"log entry, required only", "LogEntry", minimalLogJson},
    {"query, all fields", "QueryLogEntry",
     R"({"id":5,"serverId":"default","sessionLogId":17,"messageId":2,)"
     "\"query\":\"SELECT * FROM \\\"user\\\" WHERE \\\"id\\\" = $1\",\"duration\":0.0042,\"numRows\":1,"
     R"j("error":"deadlock detected","stackTrace":"at query (lib/src/db:88:9)","slow":true,"order":1})j"},
    {"message, all fields", "MessageLogEntry",
     R"({"id":3,"sessionLogId":17,"serverId":"default","messageId":2,"endpoint":"chat",)"
     R"j("messageName":"ChatMessage","duration":1.5,"error":"closed","stackTrace":"at send (lib/src/chat:7:1)",)j"
     R"("slow":false,"order":2})"},
    {"session info", "SessionLogInfo",
     R"({"sessionLogEntry":)" + minimalSessionJson +
         R"(,"queries":[{"serverId":"default","sessionLogId":17,)"
         R"("query":"SELECT 1","duration":0.5,"slow":false,"order":1}],"logs":[)" +
         minimalLogJson + R"(],"messages":[]})"},
    {"session info, empty lists", "SessionLogInfo",
     R"({"sessionLogEntry":)" + minimalSessionJson + R"(,"queries":[],"logs":[],"messages":[]})"},
    {"session log result", "SessionLogResult", resultJson},
    {"session log result, empty", "SessionLogResult", R"({"sessionLog":[]})"},
    {"log result", "LogResult", R"({"entries":[)" + minimalLogJson + R"(]})"},
    {"log settings", "LogSettings", settingsJson},
    {"override, endpoint only", "LogSettingsOverride",
     R"({"endpoint":"greeting","logSettings":)" + settingsJson + "}"},
    {"override, all fields", "LogSettingsOverride",
     R"({"module":"auth","endpoint":"email","method":"login","logSettings":)" + settingsJson + "}"},
    {"runtime settings", "RuntimeSettings", runtimeSettingsJson},
    {"runtime settings, no overrides", "RuntimeSettings",
     R"({"logSettings":)" + settingsJson +
         R"(,"logSettingsOverrides":[],"logServiceCalls":true,"logMalformedCalls":false})"},
    {"health metric", "ServerHealthMetric", metricJson},
    {"health connections", "ServerHealthConnectionInfo", connectionsJson},
    {"health result", "ServerHealthResult",
     R"({"metrics":[)" + metricJson + R"(],"connectionInfos":[)" + connectionsJson + "]}"},
    {"sql exception", "CorvaneSqlException",
     "{\"message\":\"relation \\\"missing\\\" does not exist\",\"sql\":\"SELECT * FROM missing\"}"},
    {"file not found", "FileNotFoundException", R"({"message":"lib/src/generated/protocol.yaml"})"},
    {"access denied", "AccessDeniedException", R"({"message":"Access denied"})"},
};

// Gives back the concrete record type, so a test can read its fields directly. Bad input makes it
// throw, as decode does.
template <class R> std::shared_ptr<R> decodeRecord(const std::string& json) {
    return Protocol::instance().decode<std::shared_ptr<R>>(json);
}

} // namespace

// Covers texts that must return unchanged, the decoded values of single fields, input that is
// accepted but written in a stricter form, numbers too large or too small for their type, and
// input that must fail. Qt Test runs a slot once per row of the function with its name plus _data,
// or once where there is none. The slots share only constant texts and the protocol instance, so
// no slot needs another to have run first.
class TestProtocolServiceRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // New cases go into the goldens array; this loop makes a row of each one.
    void goldenTextReadsAndWritesBack_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("json");
        for (const Golden& golden : goldens) {
            QTest::newRow(golden.row) << QString(golden.className) << qs(golden.json);
        }
    }

    // Reads the text by requested type and again by class name in an envelope. Both routes must
    // end in the same text, so a record that is registered for one route alone fails here.
    void goldenTextReadsAndWritesBack() {
        QFETCH(QString, className);
        QFETCH(QString, json);
        const Protocol& protocol = Protocol::instance();

        const DecodedValue byType =
            protocol.decode(json.toStdString(), RequestedType(className.toStdString()));
        QVERIFY(byType.record());
        QCOMPARE(qs(std::string(byType.record()->modelClassName())), className);
        QCOMPARE(qs(byType.record()->toString()), json);
        // The static encode and the record's own toString() are two ways to write a record and
        // have to agree.
        QCOMPARE(qs(SerializationManager::encode(byType.record())), json);

        const DecodedValue byName = protocol.decodeWithType(envelope(className, json));
        QVERIFY(byName.record());
        QCOMPARE(qs(byName.record()->toString()), json);
    }

    // An unchanged text does not prove that a value reached the right field, as reading and
    // writing could share the mistake; the expected values here are given separately.
    void decodedFieldsHoldTheWireValues() {
        auto entry = decodeRecord<LogEntry>(fullLogJson);
        // Index 2 on the wire is warning. With 1 as info and 4 as fatal below, a level's place in
        // the enumeration is part of the wire format.
        QCOMPARE(entry->logLevel, LogLevel::warning);
        QCOMPARE(entry->time, DateTime::utc(2024, 3, 5, 14, 7, 9, 251));
        QCOMPARE(qs(entry->message), QString::fromUtf8("Cache miss for \"user:9\" – größer"));
        QCOMPARE(entry->messageId, std::optional<std::int64_t>(2));
        // The expected string holds a real line break, which the JSON escape in fullLogJson has to
        // become.
        QCOMPARE(qs(entry->stackTrace.value()),
                 QString("at fetch (lib/src/cache:40:3)\nat hello (lib/src/greeting:12:7)"));

        auto session = decodeRecord<SessionLogEntry>(fullSessionJson);
        QCOMPARE(session->duration, std::optional<double>(0.125));
        QCOMPARE(session->touched, DateTime::utc(2024, 3, 5, 14, 7, 9, 375, 125));
        // The optional holds false, which is not the same as the empty optional that the minimal
        // session gives below.
        QCOMPARE(session->isOpen, std::optional<bool>(false));

        auto minimal = decodeRecord<SessionLogEntry>(minimalSessionJson);
        // Negating an optional asks whether a value is there, so an isOpen that held false would
        // make this check fail.
        QVERIFY(!minimal->id && !minimal->duration && !minimal->numQueries && !minimal->isOpen);

        auto result = decodeRecord<SessionLogResult>(resultJson);
        QCOMPARE(result->sessionLog.size(), std::size_t(1));
        const auto& info = *result->sessionLog.front();
        QCOMPARE(qs(info.sessionLogEntry->serverId), QString("default"));
        QCOMPARE(info.logs.size(), std::size_t(2));
        QVERIFY(info.queries.empty() && info.messages.empty());

        auto settings = decodeRecord<RuntimeSettings>(runtimeSettingsJson);
        QCOMPARE(settings->id, std::optional<std::int64_t>(1));
        QCOMPARE(settings->logSettings->logLevel, LogLevel::info);
        QCOMPARE(settings->logSettings->slowQueryDuration, 0.25);
        QCOMPARE(settings->logSettingsOverrides.size(), std::size_t(1));
        // The override in the text names no method, so the field must read as absent and not as an
        // empty string.
        QVERIFY(!settings->logSettingsOverrides.front()->method);
        QVERIFY(settings->logMalformedCalls && !settings->logServiceCalls);

        auto connections = decodeRecord<ServerHealthConnectionInfo>(connectionsJson);
        QCOMPARE(connections->granularity, std::int64_t(60));
        QCOMPARE(connections->idle, std::int64_t(6));
    }

    // Whole numbers read as reals, null optional keys read as absent, unknown keys are skipped and
    // keys in another order are accepted; writing gives the canonical text.
    void lenientTextReadsAndWritesCanonically_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        // The 0 is an integer in the input and comes back as 0.0, since a real field is written
        // with a decimal point.
        QTest::newRow("whole-number query duration")
            << "QueryLogEntry"
            << R"({"serverId":"s","sessionLogId":1,"query":"q","duration":0,"slow":false,"order":0})"
            << R"({"serverId":"s","sessionLogId":1,"query":"q","duration":0.0,"slow":false,"order":0})";
        // Nulls disappear on writing, and times gain their missing digits: 14:07:09Z becomes
        // 14:07:09.000Z and 09.5Z becomes 09.500Z.
        QTest::newRow("whole-number session duration, nulls")
            << "SessionLogEntry"
            << R"({"id":null,"serverId":"s","time":"2024-03-05T14:07:09Z","duration":2,"numQueries":null,)"
               R"("isOpen":null,"touched":"2024-03-05T14:07:09.5Z"})"
            << R"({"serverId":"s","time":"2024-03-05T14:07:09.000Z","duration":2.0,)"
               R"("touched":"2024-03-05T14:07:09.500Z"})";
        // The notation of the input is not kept: 1 becomes 1.0 and 1e-1 becomes 0.1.
        QTest::newRow("whole-number slow thresholds")
            << "LogSettings"
            << R"({"logLevel":0,"logAllSessions":true,"logAllQueries":true,"logSlowSessions":true,)"
               R"("logStreamingSessionsContinuously":false,"logSlowQueries":true,"logFailedSessions":true,)"
               R"("logFailedQueries":true,"slowSessionDuration":1,"slowQueryDuration":1e-1})"
            << R"({"logLevel":0,"logAllSessions":true,"logAllQueries":true,"logSlowSessions":true,)"
               R"("logStreamingSessionsContinuously":false,"logSlowQueries":true,"logFailedSessions":true,)"
               R"("logFailedQueries":true,"slowSessionDuration":1.0,"slowQueryDuration":0.1})";
        // extra holds a nested value, so skipping it means passing over a whole array with an
        // object inside. It is not kept for writing, and the other keys return to table order.
        QTest::newRow("whole-number metric value, keys reordered, unknown key")
            << "ServerHealthMetric"
            << R"({"granularity":60,"value":0,"extra":[1,{"a":2}],"isHealthy":false,)"
               R"("timestamp":"2024-03-05T14:00:00.000Z","serverId":"s","name":"corvane_memory"})"
            << R"({"name":"corvane_memory","serverId":"s","timestamp":"2024-03-05T14:00:00.000Z",)"
               R"("isHealthy":false,"value":0.0,"granularity":60})";
        QTest::newRow("override with null method")
            << "LogSettingsOverride"
            << qs(R"({"module":null,"endpoint":"e","method":null,"logSettings":)" + settingsJson + "}")
            << qs(R"({"endpoint":"e","logSettings":)" + settingsJson + "}");
    }

    void lenientTextReadsAndWritesCanonically() {
        QFETCH(QString, className);
        QFETCH(QString, input);
        QFETCH(QString, written);
        const DecodedValue value =
            Protocol::instance().decode(input.toStdString(), RequestedType(className.toStdString()));
        QVERIFY(value.record());
        QCOMPARE(qs(value.record()->toString()), written);
    }

    void recordsBuiltInCodeWriteTheirTables() {
        // A fresh filter has error and open set to false and its optional fields empty, so the one
        // assignment is enough to give three keys.
        SessionLogFilter filter;
        filter.slow = true;
        QCOMPARE(qs(filter.toString()), QString(R"({"slow":true,"error":false,"open":false})"));

        // The settings editor changes fetched settings in place and sends the same object back.
        auto settings = decodeRecord<RuntimeSettings>(runtimeSettingsJson);
        settings->logSettings->logLevel = LogLevel::fatal;
        settings->logSettingsOverrides.clear();
        const std::string text = SerializationManager::encode(settings);
        // The prefix shows the id kept and the level written as 4, the index of fatal; the suffix
        // shows the cleared override list written as [] and not left out.
        QVERIFY(text.starts_with(R"({"id":1,"logSettings":{"logLevel":4,)"));
        QVERIFY(text.ends_with(
            R"(,"logSettingsOverrides":[],"logServiceCalls":false,"logMalformedCalls":true})"));

        // A required nested record that was never set cannot be written.
        LogSettingsOverride unset;
        // Construction leaves logSettings unset without complaint, and the error comes when the
        // record is written. Code that builds such a record must therefore set the field first.
        QVERIFY_THROWS_EXCEPTION(StateError, unset.toString());
    }

    // The kinds divide the failures: TypeError for a JSON type that does not fit the field,
    // ArgumentError for a value outside an enumeration, and FormatError for text that cannot be
    // parsed, be it the JSON itself or a date.
    void badInputFailsWithItsKind_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message"); // empty: the kind alone is checked
        QTest::newRow("result without sessionLog")
            << "SessionLogResult"
            << "{}"
            << "TypeError"
            << "type 'Null' is not a subtype of type 'List' for key 'sessionLog'";
        QTest::newRow("result with null sessionLog")
            << "SessionLogResult"
            << R"({"sessionLog":null})"
            << "TypeError"
            << "type 'Null' is not a subtype of type 'List' for key 'sessionLog'";
        QTest::newRow("session info with array entry")
            << "SessionLogInfo"
            << R"({"sessionLogEntry":[],"queries":[],"logs":[],"messages":[]})"
            << "TypeError"
            << "type 'List' is not a subtype of type 'Map' for key 'sessionLogEntry'";
        QTest::newRow("session info with object queries")
            << "SessionLogInfo"
            << qs(R"({"sessionLogEntry":)" + minimalSessionJson + R"(,"queries":{},"logs":[],"messages":[]})")
            << "TypeError"
            << "type 'Map' is not a subtype of type 'List' for key 'queries'";
        QTest::newRow("session without touched")
            << "SessionLogEntry"
            << R"({"serverId":"s","time":"2024-03-05T14:07:09.000Z"})"
            << "TypeError"
            << "type 'Null' is not a subtype of type 'String' for key 'touched'";
        // A number in quotes is not parsed into an int, though the same digit without quotes would
        // be accepted.
        QTest::newRow("text order")
            << "LogEntry"
            << R"({"sessionLogId":1,"serverId":"s","time":"2024-03-05T14:07:09Z","logLevel":0,"message":"m",)"
               R"("order":"1"})"
            << "TypeError"
            << "type 'String' is not a subtype of type 'int' for key 'order'";
        // fatal is index 4 and the last level, so 5 is the first value outside.
        QTest::newRow("level index 5")
            << "LogEntry"
            << R"({"sessionLogId":1,"serverId":"s","time":"2024-03-05T14:07:09Z","logLevel":5,"message":"m",)"
               R"("order":1})"
            << "ArgumentError"
            << R"(Value "5" cannot be converted to "LogLevel")";
        // Derives the bad text from the valid one. The pattern must match settingsJson exactly, or
        // nothing is replaced, decoding succeeds and the row fails.
        QTest::newRow("level index -1 in settings")
            << "LogSettings"
            << QString::fromStdString(settingsJson).replace(R"("logLevel":1)", R"("logLevel":-1)")
            << "ArgumentError"
            << R"(Value "-1" cannot be converted to "LogLevel")";
        // The comma in front is removed with the key, since leaving it would give invalid JSON
        // instead of a missing key. The message names the inner key slowQueryDuration and not
        // logSettings.
        QTest::newRow("nested settings without slowQueryDuration")
            << "LogSettingsOverride"
            << R"({"logSettings":)" +
                   QString::fromStdString(settingsJson).replace(R"(,"slowQueryDuration":0.25)", "") + "}"
            << "TypeError"
            << "type 'Null' is not a subtype of type 'double' for key 'slowQueryDuration'";
        QTest::newRow("real granularity")
            << "ServerHealthConnectionInfo"
            << R"({"serverId":"s","timestamp":"2024-03-05T14:00:00Z","active":1,"closing":0,"idle":0,)"
               R"("granularity":1.5})"
            << "TypeError"
            << "type 'double' is not a subtype of type 'int' for key 'granularity'";
        // Past 64 bits the number counts as a double, so an int field refuses it and does not wrap
        // it or cut it off.
        QTest::newRow("integer beyond 64 bits in an int field")
            << "LogEntry"
            << R"({"sessionLogId":1,"serverId":"s","time":"2024-03-05T14:07:09Z","logLevel":0,"message":"m",)"
               R"("order":123456789012345678901234567890})"
            << "TypeError"
            << "type 'double' is not a subtype of type 'int' for key 'order'";
        // 01 is not valid JSON because of its leading zero. 1e400 beside it is valid but beyond a
        // double, and tolerating the one must not let the other through.
        QTest::newRow("malformed number stays invalid JSON")
            << "LogEntry"
            << R"({"sessionLogId":1,"serverId":"s","time":"2024-03-05T14:07:09Z","logLevel":0,"message":"m",)"
               R"("order":01,"x":1e400})"
            << "FormatError"
            << "";
        // The null stands inside the list, so the message expects a Map, the element's type, but
        // names metrics, the key that holds the list.
        QTest::newRow("null list element") << "ServerHealthResult"
                                           << R"({"metrics":[null],"connectionInfos":[]})"
                                           << "TypeError"
                                           << "type 'Null' is not a subtype of type 'Map' for key 'metrics'";
        QTest::newRow("sql exception without sql")
            << "CorvaneSqlException"
            << R"({"message":"m"})"
            << "TypeError"
            << "type 'Null' is not a subtype of type 'String' for key 'sql'";
        // The timestamp is a string as required, so the type check passes and the failure comes
        // from parsing the date. The 1 in value is no fault, as a real field takes whole numbers.
        QTest::newRow("timestamp not a date")
            << "ServerHealthMetric"
            << R"({"name":"n","serverId":"s","timestamp":"yesterday","isHealthy":true,"value":1,"granularity":1})"
            << "FormatError"
            << "";
    }

    // Valid JSON numbers that 64 bits or doubles cannot hold do not fail the whole answer: an unread
    // key is skipped, a real field reads the nearest double (infinity beyond the range).
    void numbersBeyondRange_data() {
        // extra begins with a comma because the slot splices it in behind the last fixed key.
        QTest::addColumn<QString>("extra");
        QTest::addColumn<double>("duration");
        // Puts out-of-range numbers under a key that the record does not know, one of them nested:
        // it has 20 digits and exceeds 2 to the power of 64, about 1.8e19. A duration that follows
        // them still has to be read correctly.
        const QString base =
            R"(,"unknown":[1e400,-123456789012345678901234567890,{"deep":99999999999999999999}])";
        QTest::newRow("unknown keys skipped") << base + R"(,"duration":1.5)" << 1.5;
        QTest::newRow("overflowing real is infinity") << base + R"(,"duration":1e400)" << qInf();
        // A capital E and a plus sign are valid in JSON numbers, and the sign in front decides
        // which infinity results.
        QTest::newRow("negative overflow is minus infinity") << R"(,"duration":-2.5E+999)" << -qInf();
        // A double keeps about 17 significant digits, so the thirty digits become
        // 1.2345678901234568e29.
        QTest::newRow("30-digit integer is the nearest double")
            << R"(,"duration":123456789012345678901234567890)" << 1.2345678901234568e29;
        // Too small is no error either; the value is present and zero, not absent.
        QTest::newRow("underflow is zero") << R"(,"duration":1e-400)" << 0.0;
    }
    void numbersBeyondRange() {
        QFETCH(QString, extra);
        QFETCH(double, duration);
        // serverId holds the same digit sequences inside quotes. The handling of large numbers
        // must not reach into strings, so the text is expected back untouched.
        const std::string json = R"({"serverId":"1e400 and 123456789012345678901234567890 stay text",)"
                                 R"("time":"2024-03-05T14:07:09.000Z","touched":"2024-03-05T14:07:09.000Z")" +
                                 extra.toStdString() + "}";
        const auto entry = decodeRecord<SessionLogEntry>(json);
        QCOMPARE(entry->serverId, std::string("1e400 and 123456789012345678901234567890 stay text"));
        QVERIFY(entry->duration.has_value());
        // QCOMPARE allows finite doubles a small relative difference but matches an infinity only
        // with one of the same sign.
        QCOMPARE(*entry->duration, duration);
    }

    // Collects kind and message first and compares them after the try block. If decoding succeeds,
    // caught stays empty and differs from the expected kind, so a missing error fails without an
    // extra check. An error that none of the handlers matches leaves the slot uncaught.
    void badInputFailsWithItsKind() {
        QFETCH(QString, className);
        QFETCH(QString, json);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QString caught;
        QString what;
        try {
            Protocol::instance().decode(json.toStdString(), RequestedType(className.toStdString()));
        } catch (const TypeError& e) {
            caught = "TypeError";
            what = e.what();
        } catch (const ArgumentError& e) {
            caught = "ArgumentError";
            what = e.what();
        } catch (const FormatError& e) {
            caught = "FormatError";
            what = e.what();
        }
        QCOMPARE(caught, kind);
        // An empty column means that the row fixes no wording, as with the FormatError rows.
        if (!message.isEmpty()) {
            QCOMPARE(what, message);
        }
    }
};

QTEST_GUILESS_MAIN(TestProtocolServiceRecords)
#include "tst_protocol_service_records.moc"
