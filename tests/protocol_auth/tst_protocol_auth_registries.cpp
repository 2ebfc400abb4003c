// How the account client registry hands over to the account module registry: the "corvane_auth."
// prefix of class names, and the fallback to the base rules for types the module does not know.

#include "auth_test_support.h"
#include "protocol/account/protocol.h"
#include "protocol/auth/protocol.h"

#include <QTest>

using namespace corvane;
using corvane::testing::envelope;
using corvane::testing::outcome;
using corvane::testing::typeNamed;

namespace {

// Serves as the data of an envelope and as the expected result, so its key order must match the
// encoder's.
const std::string user =
    R"({"userIdentifier":"u-1","created":"2024-03-05T14:07:09.250Z","scopeNames":["a"],"blocked":false})";

// The rows carry the registry as text because it's a test column, and this turns it into the
// object. Only "auth" selects the module; other names give the client. The common base type lets
// one test body call either.
const SerializationManager& registryNamed(const QString& name) {
    if (name == "auth") {
        return auth::Protocol::instance();
    }
    return account::Protocol::instance();
}

} // namespace

// One pair of slots looks types up by the class name inside an envelope, the other by the type the
// caller asks for. The prefix matters only for the first way, the fallback to the base rules for
// both.
class TestProtocolAuthRegistries : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The first four rows cross both registries with both spellings: the client finds the record
    // only with the prefix, the module only without it. The client therefore has to cut the prefix
    // off before it hands over.
    void classNameEnvelopes_data() {
        QTest::addColumn<QString>("registry");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        const QString userText = QString::fromStdString(user);
        QTest::newRow("client: prefixed record")
            << "account" << QString::fromStdString(envelope("corvane_auth.UserInfo", user)) << userText;
        QTest::newRow("module: prefixed record")
            << "auth" << QString::fromStdString(envelope("corvane_auth.UserInfo", user))
            << "FormatError: No deserialization found for type named corvane_auth.UserInfo";
        QTest::newRow("module: plain record")
            << "auth" << QString::fromStdString(envelope("UserInfo", user)) << userText;
        QTest::newRow("client: unprefixed record")
            << "account" << QString::fromStdString(envelope("UserInfo", user))
            << "FormatError: No deserialization found for type named UserInfo";
        QTest::newRow("client: prefixed enumeration")
            << "account"
            << R"({"className":"corvane_auth.AuthenticationFailReason","data":3})"
            << "3";
        // The error names LogEntry without its prefix, so the lookup was made with the shortened
        // name and its failure reaches the caller as it is.
        QTest::newRow("client: prefixed unknown")
            << "account"
            << R"({"className":"corvane_auth.LogEntry","data":{}})"
            << "FormatError: No deserialization found for type named LogEntry";
        // The name after the prefix is "null", and the result is absent although the data is an
        // empty object.
        QTest::newRow("client: prefixed null") << "account"
                                               << R"({"className":"corvane_auth.null","data":{}})"
                                               << "absent";
        QTest::newRow("client: value kind") << "account"
                                            << R"({"className":"String","data":"hi"})"
                                            << R"("hi")";
        // A class name that isn't text doesn't cause a type error; the number appears as 5 in the
        // ordinary message for an unknown name.
        QTest::newRow("client: number as name") << "account"
                                                << R"({"className":5,"data":1})"
                                                << "FormatError: No deserialization found for type named 5";
        // With a capital C the prefix isn't recognised, so nothing is cut off and the message
        // shows the full name.
        QTest::newRow("client: prefix is case-sensitive")
            << "account" << QString::fromStdString(envelope("Corvane_auth.UserInfo", user))
            << "FormatError: No deserialization found for type named Corvane_auth.UserInfo";
        QTest::newRow("client: prefixed record, bad data")
            << "account"
            << R"({"className":"corvane_auth.UserInfo","data":[]})"
            << "TypeError: type 'List' is not a subtype of type 'Map'";
    }

    void classNameEnvelopes() {
        QFETCH(QString, registry);
        QFETCH(QString, json);
        QFETCH(QString, expected);
        // Failures from either registry become text in outcome(), so good and bad rows share this
        // one comparison.
        QCOMPARE(outcome([&] { return registryNamed(registry).decodeWithType(json.toStdString()); }),
                 expected);
    }

    // Types are asked for by their bare names here, with no prefix. The client must try the module
    // and use the base rules only for a type the module doesn't know, as with String, int and
    // DateTime?.
    void clientRequestedTypes_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("module record")
            << "UserInfo" << QString::fromStdString(user) << QString::fromStdString(user);
        QTest::newRow("nullable module record") << "UserInfo?"
                                                << "null"
                                                << "absent";
        QTest::newRow("module list") << "List<String>"
                                     << R"(["x"])"
                                     << R"(["x"])";
        QTest::newRow("text via fallback") << "String"
                                           << R"("hi")"
                                           << R"("hi")";
        QTest::newRow("whole number via fallback") << "int"
                                                   << "3"
                                                   << "3";
        QTest::newRow("date-time via fallback") << "DateTime?"
                                                << R"("2024-03-05T14:07:09.250Z")"
                                                << R"("2024-03-05T14:07:09.250Z")";
        // An unknown requested type gives NotFound, whereas an unknown class name in an envelope
        // gives FormatError. The two messages also differ in "for type" and "for type named".
        QTest::newRow("unknown to both") << "LogEntry"
                                         << "{}"
                                         << "NotFound: No deserialization found for type LogEntry";
        // The list is empty, so no element could fail. It's the list type itself that has no rule,
        // even though UserInfo alone is known.
        QTest::newRow("list unknown to both") << "List<UserInfo>"
                                              << "[]"
                                              << "NotFound: No deserialization found for type List<UserInfo>";
        // UserInfo is known to the module, so its TypeError is final. Were the fallback tried
        // after any failure, this would end as NotFound and hide the real cause.
        QTest::newRow("kind error is not a fallback")
            << "UserInfo"
            << "[]"
            << "TypeError: type 'List' is not a subtype of type 'Map'";
        QTest::newRow("null for a plain value kind")
            << "String"
            << "null"
            << "TypeError: type 'Null' is not a subtype of type 'String'";
    }

    void clientRequestedTypes() {
        QFETCH(QString, type);
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QCOMPARE(outcome([&] {
                     // typeNamed() builds the requested type from the column text, including the
                     // nullable mark of "UserInfo?" and the element type of "List<String>".
                     return account::Protocol::instance().decode(json.toStdString(), typeNamed(type));
                 }),
                 expected);
    }
};

QTEST_GUILESS_MAIN(TestProtocolAuthRegistries)
#include "tst_protocol_auth_registries.moc"
