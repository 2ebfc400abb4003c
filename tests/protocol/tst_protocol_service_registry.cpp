// The service registry: which requested types and class names it answers for, in which order, and
// what it hands to the base rules.

#include "client/serialization/serializable_exception.h"
#include "protocol/service/protocol.h"
#include "util/errors.h"

#include <QTest>

using namespace corvane;
using corvane::service::Protocol;

namespace {

// "Name", "Name?", "List<Name>", "List<Name>?", "Map<String, String>" and "Map<String, String>?".
RequestedType typeNamed(QString text) {
    // The mark has to come off before the list test, because "List<LogEntry>?" does not end in '>'
    // and would otherwise become a plain name. The parameter is taken by value, so chopping leaves
    // the caller's text alone.
    const bool nullable = text.endsWith('?');
    if (nullable) {
        text.chop(1);
    }
    // Six characters belong to the wrapper, five for "List<" and one for '>'. "List<LogEntry>" has
    // 14, so mid(5, 8) yields "LogEntry". The recursion lets an element carry its own "?" apart
    // from the list's.
    if (text.startsWith("List<") && text.endsWith('>')) {
        return RequestedType::listOf(typeNamed(text.mid(5, text.size() - 6)), nullable);
    }
    // Matches this one spelling exactly, including the space after the comma. Another map type
    // would fall through and be treated as a plain name.
    if (text == "Map<String, String>") {
        return RequestedType::mapOf(RequestedType("String"), RequestedType("String"), nullable);
    }
    // The name is not checked here, which is what lets a row pass an unknown type such as
    // "LogLevels" on to the registry.
    return RequestedType(text.toStdString(), nullable);
}

// A decoded value as "Kind:json", a list as "[...]" of its elements, absent as "absent".
QString describe(const DecodedValue& value) {
    if (value.isAbsent()) {
        return "absent";
    }
    // get_if gives null when the storage holds something other than a list. The list adds no kind
    // of its own, so the kinds come from the elements: two texts give [String:"a",String:"b"], and
    // an empty list is just "[]" whatever its element type.
    if (const auto* list = std::get_if<DecodedValue::List>(&value.storage())) {
        QStringList elements;
        for (const DecodedValue& element : *list) {
            elements << describe(element);
        }
        return "[" + elements.join(',') + "]";
    }
    // The value is encoded back to JSON, so a row pins down the kind that was chosen as well as
    // the encoding, including key order and spacing.
    return QString::fromStdString(value.kindName() + ":" + toJsonValue(value).toCompactString());
}

// The outcome of a decode: its description, or the failure's kind and message.
template <class F> QString outcome(F&& decode) {
    // Handlers are tried from top to bottom and the first match wins, so a derived exception type
    // must stand above its base or it would get the wrong label. Other exception types pass
    // through to the caller.
    try {
        // Describing happens inside the try as well, so a failure while encoding the value back is
        // also turned into text.
        return describe(decode());
    } catch (const DeserializationTypeNotFoundException& e) {
        return QString("NotFound: ") + e.what();
    } catch (const TypeError& e) {
        return QString("TypeError: ") + e.what();
    } catch (const FormatError& e) {
        return QString("FormatError: ") + e.what();
    } catch (const ArgumentError& e) {
        return QString("ArgumentError: ") + e.what();
    }
}

// Serves as both input and expected output, so it must survive decoding and encoding byte for
// byte: no spaces, the keys in the order the encoder writes them, and the milliseconds spelled
// out. The two raw literals are joined into one string by the compiler.
const char* const logEntry = R"({"sessionLogId":1,"serverId":"s","time":"2024-03-05T14:07:09.000Z",)"
                             R"("logLevel":3,"message":"m","order":0})";

} // namespace

// Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per row. The
// three pairs cover decoding by requested type, decoding by the class name inside the JSON, and
// telling exception records from other records. They all go through the one Protocol::instance().
class TestProtocolServiceRegistry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void requestedTypes_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        // A QString copy is needed because the list row builds its text with +, which cannot join
        // a literal to a const char*.
        const QString entry = logEntry;

        QTest::newRow("record") << "SessionLogResult"
                                << R"({"sessionLog":[]})"
                                << R"(SessionLogResult:{"sessionLog":[]})";
        // Same result as the plain record: the "?" only matters for null and does not show up in
        // the kind.
        QTest::newRow("nullable record, object") << "SessionLogResult?"
                                                 << R"({"sessionLog":[]})"
                                                 << R"(SessionLogResult:{"sessionLog":[]})";
        QTest::newRow("nullable record, null") << "SessionLogResult?"
                                               << "null"
                                               << "absent";
        QTest::newRow("record, null") << "SessionLogResult"
                                      << "null"
                                      << "TypeError: type 'Null' is not a subtype of type 'SessionLogResult'";
        // The message names 'Map', the JSON shape a record needs, whereas null in the row above is
        // reported against the record type itself.
        QTest::newRow("record, array") << "SessionLogFilter"
                                       << "[]"
                                       << "TypeError: type 'List' is not a subtype of type 'Map'";
        QTest::newRow("index enum") << "LogLevel"
                                    << "3"
                                    << "LogLevel:3";
        QTest::newRow("nullable index enum, null") << "LogLevel?"
                                                   << "null"
                                                   << "absent";
        // This enum travels as its number, so a name is already refused as the wrong JSON type.
        QTest::newRow("index enum, name") << "LogLevel"
                                          << R"("error")"
                                          << "TypeError: type 'String' is not a subtype of type 'int'";
        // 5 is an int and passes the type check, then fails when converted to an enum value, hence
        // ArgumentError rather than TypeError.
        QTest::newRow("index enum, out of range")
            << "LogLevel"
            << "5"
            << R"(ArgumentError: Value "5" cannot be converted to "LogLevel")";
        QTest::newRow("list, empty") << "List<LogEntry>"
                                     << "[]"
                                     << "[]";
        // The entry appears twice to show that equal elements are kept and not merged.
        QTest::newRow("list of entries") << "List<LogEntry>"
                                         << "[" + entry + "," + entry + "]"
                                         << "[LogEntry:" + entry + ",LogEntry:" + entry + "]";
        QTest::newRow("list, null") << "List<LogEntry>"
                                    << "null"
                                    << "TypeError: type 'Null' is not a subtype of type 'List<LogEntry>'";
        QTest::newRow("list, object") << "List<ServerHealthMetric>"
                                      << "{}"
                                      << "TypeError: type 'Map' is not a subtype of type "
                                         "'List<ServerHealthMetric>'";
        // Elements are decoded under their own type, so the message names the element type and not
        // the list.
        QTest::newRow("list, null element")
            << "List<QueryLogEntry>"
            << "[null]"
            << "TypeError: type 'Null' is not a subtype of type 'QueryLogEntry'";
        QTest::newRow("list of texts") << "List<String>"
                                       << R"(["a","b"])"
                                       << R"([String:"a",String:"b"])";
        QTest::newRow("nullable list of texts, null") << "List<String>?"
                                                      << "null"
                                                      << "absent";
        // Numbers are not turned into text.
        QTest::newRow("list of texts, number") << "List<String>"
                                               << "[1]"
                                               << "TypeError: type 'int' is not a subtype of type 'String'";
        // Only the protocol's own list types are answered; other lists reach the base rules.
        QTest::newRow("nullable list of entries")
            << "List<LogEntry>?"
            << "null"
            << "NotFound: No deserialization found for type List<LogEntry>?";
        // SessionLogResult is known by itself, but that does not make a list of it known. The
        // array is empty, so the failure comes from the type and not from an element.
        QTest::newRow("unlisted list")
            << "List<SessionLogResult>"
            << "[]"
            << "NotFound: No deserialization found for type List<SessionLogResult>";
        // The keys are deliberately out of alphabetical order: "b" must still come before "a"
        // afterwards, so sorting the map would break this row.
        QTest::newRow("text map") << "Map<String, String>?"
                                  << R"({"b":"1","a":"2"})"
                                  << R"(Map:{"b":"1","a":"2"})";
        QTest::newRow("text map, null") << "Map<String, String>?"
                                        << "null"
                                        << "absent";
        QTest::newRow("text map, number value") << "Map<String, String>?"
                                                << R"({"a":1})"
                                                << "TypeError: type 'int' is not a subtype of type 'String'";
        QTest::newRow("value kind: text") << "String"
                                          << R"("protocol: yaml")"
                                          << R"(String:"protocol: yaml")";
        QTest::newRow("value kind: nullable int, null") << "int?"
                                                        << "null"
                                                        << "absent";
        QTest::newRow("value kind: date-time") << "DateTime"
                                               << R"("2024-03-05T14:07:09.250Z")"
                                               << R"(DateTime:"2024-03-05T14:07:09.250Z")";
        // One letter longer than the known LogLevel, which shows that a name must match as a whole
        // and not by its beginning.
        QTest::newRow("unknown type") << "LogLevels"
                                      << "1"
                                      << "NotFound: No deserialization found for type LogLevels";
        // The types added by the other service records.
        QTest::newRow("other record") << "ClusterServerInfo"
                                      << R"({"serverId":"a"})"
                                      << R"(ClusterServerInfo:{"serverId":"a"})";
        QTest::newRow("other list") << "List<ClusterServerInfo>"
                                    << R"([{"serverId":"a"}])"
                                    << R"([ClusterServerInfo:{"serverId":"a"}])";
        // Unlike LogLevel, this enum travels as its name, so quoted text is the valid form.
        QTest::newRow("other name enum") << "VectorDistanceFunction?"
                                         << R"("cosine")"
                                         << R"(VectorDistanceFunction:"cosine")";
    }

    void requestedTypes() {
        QFETCH(QString, type);
        QFETCH(QString, json);
        QFETCH(QString, expected);
        const RequestedType requested = typeNamed(type);
        // Checks the helper before the registry: if typeNamed misread the text, the printed type
        // would differ. QCOMPARE returns from the slot on failure, so the decode is then not
        // attempted.
        QCOMPARE(QString::fromStdString(requested.toString()), type);
        QCOMPARE(outcome([&] { return Protocol::instance().decode(json.toStdString(), requested); }),
                 expected);
    }

    void classNames_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("index enum") << R"({"className":"LogLevel","data":3})"
                                    << "LogLevel:3";
        // "data" stands before "className" here, so the decoder must not depend on the order of
        // the two keys.
        QTest::newRow("record") << R"({"data":{"message":"m","sql":"s"},"className":"CorvaneSqlException"})"
                                << R"(CorvaneSqlException:{"message":"m","sql":"s"})";
        QTest::newRow("list of records inside")
            << QString(R"({"className":"LogResult","data":{"entries":[%1]}})").arg(logEntry)
            << QString(R"(LogResult:{"entries":[%1]})").arg(logEntry);
        // The class name "null" yields an absent value even though data is present; the data is
        // ignored.
        QTest::newRow("null with data") << R"({"className":"null","data":{"message":"m"}})"
                                        << "absent";
        QTest::newRow("value kind") << R"({"className":"String","data":"x"})"
                                    << R"(String:"x")";
        // A missing "data" key behaves like null, giving the same message as null decoded for a
        // requested SessionLogResult.
        QTest::newRow("record without data")
            << R"({"className":"SessionLogResult"})"
            << "TypeError: type 'Null' is not a subtype of type 'SessionLogResult'";
        // An empty object is a valid shape for a record, so the failure comes from its first
        // missing field, and the message adds the key.
        QTest::newRow("record with bad data")
            << R"({"className":"LogSettings","data":{}})"
            << "TypeError: type 'Null' is not a subtype of type 'int' for key 'logLevel'";
        // An unknown name inside the JSON is a FormatError, while an unknown requested type is
        // reported as NotFound.
        QTest::newRow("unknown") << R"({"className":"X","data":1})"
                                 << "FormatError: No deserialization found for type named X";
        QTest::newRow("case differs") << R"({"className":"logLevel","data":3})"
                                      << "FormatError: No deserialization found for type named logLevel";
        QTest::newRow("prefixed account name")
            << R"({"className":"corvane_auth.UserInfo","data":{}})"
            << "FormatError: No deserialization found for type named corvane_auth.UserInfo";
        // List<LogEntry> is answered as a requested type but not as a class name; the same goes
        // for the "?" form in the next row.
        QTest::newRow("list type name")
            << R"({"className":"List<LogEntry>","data":[]})"
            << "FormatError: No deserialization found for type named List<LogEntry>";
        QTest::newRow("nullable name") << R"({"className":"LogEntry?","data":null})"
                                       << "FormatError: No deserialization found for type named LogEntry?";
        // A class name that is not text is looked up by its printed form, "5", so it ends as an
        // unknown name and not as a TypeError.
        QTest::newRow("number") << R"({"className":5,"data":1})"
                                << "FormatError: No deserialization found for type named 5";
        QTest::newRow("other record") << R"({"className":"ClusterInfo","data":{"servers":[]}})"
                                      << R"(ClusterInfo:{"servers":[]})";
        QTest::newRow("not an object") << R"(["LogLevel",3])"
                                       << "TypeError: type 'List' is not a subtype of type 'Map'";
    }

    void classNames() {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QCOMPARE(outcome([&] { return Protocol::instance().decodeWithType(json.toStdString()); }), expected);
    }

    // What the call layer raises from an error body: exception records only.
    void exceptionRecords_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("isException");
        QTest::newRow("sql") << "CorvaneSqlException"
                             << R"({"message":"m","sql":"s"})" << true;
        QTest::newRow("file not found") << "FileNotFoundException"
                                        << R"({"message":"m"})" << true;
        QTest::newRow("access denied") << "AccessDeniedException"
                                       << R"({"message":"m"})" << true;
        QTest::newRow("bulk data") << "BulkDataException"
                                   << R"({"message":"m"})" << true;
        // The counterexample: a known record that is not an exception. Without it, a check that
        // came out true for any record would pass. The settings are filled in because an empty
        // object already fails on 'logLevel'.
        QTest::newRow("settings")
            << "LogSettingsOverride"
            << R"({"logSettings":{"logLevel":0,"logAllSessions":true,"logAllQueries":true,)"
               R"("logSlowSessions":true,"logStreamingSessionsContinuously":true,)"
               R"("logSlowQueries":true,"logFailedSessions":true,"logFailedQueries":true,)"
               R"("slowSessionDuration":1,"slowQueryDuration":1}})"
            << false;
    }

    void exceptionRecords() {
        QFETCH(QString, className);
        QFETCH(QString, data);
        QFETCH(bool, isException);
        // Data is inserted as raw JSON and the class name without escaping, so a row's name must
        // not contain quotes or backslashes.
        const std::string body =
            QString(R"({"className":")" + className + R"(","data":)" + data + "}").toStdString();
        // Decoding is not wrapped in outcome() here, so a failure leaves the slot as an exception
        // instead of becoming text to compare.
        const auto record = Protocol::instance().decodeWithType(body).record();
        // Must come before the next two checks, since the first of them dereferences the record.
        QVERIFY(record);
        QCOMPARE(QString::fromStdString(std::string(record->modelClassName())), className);
        // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so the
        // result can be compared directly with the row's flag.
        QCOMPARE(dynamic_cast<const SerializableException*>(record.get()) != nullptr, isException);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestProtocolServiceRegistry)
#include "tst_protocol_service_registry.moc"
