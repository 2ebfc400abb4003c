// The account module's records on the wire: hand-written JSON decodes to the record and encodes back
// to the same text, through both account registries. Keys, hashes and tokens here are fake.

#include "auth_test_support.h"
#include "protocol/account/protocol.h"
#include "protocol/auth/authentication_response.h"
#include "protocol/auth/email_reset.h"
#include "protocol/auth/protocol.h"
#include "protocol/auth/user_info.h"

#include <QTest>

using namespace corvane;
using corvane::testing::envelope;
using corvane::testing::outcome;

namespace {

// URLs sit in plain literals: moc takes "//" inside a raw literal for a comment.
const char* const minimalUser =
    R"({"userIdentifier":"u-1","created":"2024-03-05T14:07:09.250125Z","scopeNames":[],"blocked":true})";

// The text has a value for each key that minimalUser leaves out, so the two literals cover both
// the filled and the absent state of the optional fields. Comparisons are made on the encoded
// text, which means the key order and spacing here must match what the encoder writes. The time
// has three fraction digits while minimalUser has six, which covers both lengths.
const std::string fullUser =
    R"({"id":42,"userIdentifier":"u-42","userName":"ada","fullName":"Ada Example","email":"ada@example.com",)"
    R"("created":"2024-03-05T14:07:09.250Z",)"
    "\"imageUrl\":\"https://example.com/ada.png\","
    R"("scopeNames":["admin","sessions"],"blocked":false})";

// The account module's registry, which knows its records by their bare class names such as
// UserInfo.
const auth::Protocol& module() {
    return auth::Protocol::instance();
}
// The account client's registry, which the tests ask the same questions as module(). Both
// accessors return a reference to the shared instance, so no test has its own registry state.
const account::Protocol& client() {
    return account::Protocol::instance();
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row. The
// golden rows show that good text survives decoding and encoding, decodedFieldsHoldTheWireValues
// looks inside the records, and the remaining slots pin the exact error text for input that must
// be refused.
class TestProtocolAuthRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows marked minimal leave out optional keys. As the result must equal the input text, an
    // encoder that wrote "id":null for an absent id would fail them. A new record needs a row here
    // with its keys in the encoder's order.
    void goldenTextsRoundTrip_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("json");
        // The values are streamed in the order in which the columns were added: className first,
        // then json. Taking a std::string lets a row pass a literal, fullUser or a concatenation
        // of both.
        auto row = [](const char* tag, const char* className, const std::string& json) {
            QTest::newRow(tag) << className << QString::fromStdString(json);
        };
        row("UserInfo", "UserInfo", fullUser);
        row("UserInfo minimal", "UserInfo", minimalUser);
        row("UserInfoPublic", "UserInfoPublic",
            R"({"id":7,"userName":"ada","fullName":"Ada Example","created":"2023-12-31T23:59:59.999Z",)"
            "\"imageUrl\":\"https://example.com/a.png\"}");
        row("UserInfoPublic minimal", "UserInfoPublic", R"({"created":"2023-12-31T23:59:59.999Z"})");
        row("UserImage", "UserImage",
            R"({"id":3,"userId":42,"version":2,)"
            "\"url\":\"https://example.com/ada-2.png\"}");
        // Only id is absent here. The version 0 and the empty url are real values and must be
        // written back, so an encoder may not treat zero or empty text as missing.
        row("UserImage minimal", "UserImage", R"({"userId":42,"version":0,"url":""})");
        row("UserSettingsConfig", "UserSettingsConfig",
            R"({"canSeeUserName":true,"canSeeFullName":false,"canEditUserName":true,"canEditFullName":false,)"
            R"("canEditUserImage":true})");
        row("AuthKey", "AuthKey",
            R"({"id":9,"userId":42,"hash":"fake-hash","key":"fake-key","scopeNames":["a","b"],"method":"email"})");
        // An empty scopeNames list stays in the text as [], while the absent key field disappears
        // altogether.
        row("AuthKey minimal", "AuthKey",
            R"({"userId":42,"hash":"fake-hash","scopeNames":[],"method":"email"})");
        row("AppleAuthInfo", "AppleAuthInfo",
            R"({"userIdentifier":"apple-1","email":"ada@example.com","fullName":"Ada Example","nickname":"ada",)"
            R"("identityToken":"fake-identity-token","authorizationCode":"fake-code"})");
        // The same distinction for text: email is left out, but the empty fullName and nickname
        // must come back as "".
        row("AppleAuthInfo minimal", "AppleAuthInfo",
            R"({"userIdentifier":"apple-1","fullName":"","nickname":"","identityToken":"fake-identity-token",)"
            R"("authorizationCode":"fake-code"})");
        row("GoogleRefreshToken", "GoogleRefreshToken",
            R"({"id":1,"userId":42,"refreshToken":"fake-refresh-token"})");
        // The nested user is the same text as in the first row, so a record must encode
        // identically on its own and inside another record.
        row("AuthenticationResponse success", "AuthenticationResponse",
            R"({"success":true,"key":"fake-key","keyId":17,"userInfo":)" + fullUser + "}");
        // The reason travels as a number, and the absent key, keyId and userInfo are not written.
        row("AuthenticationResponse failure", "AuthenticationResponse",
            R"({"success":false,"failReason":3})");
        // An enumeration is a bare JSON number with no object around it. 4 is accepted here, while
        // badObjectsAreRefused_data has 5 refused, so together the rows fix the upper end of the
        // range.
        row("AuthenticationFailReason", "AuthenticationFailReason", "4");
        row("EmailAuth", "EmailAuth", R"({"id":5,"userId":42,"email":"ada@example.com","hash":"fake-hash"})");
        row("EmailCreateAccountRequest", "EmailCreateAccountRequest",
            R"({"id":6,"userName":"ada","email":"ada@example.com","hash":"fake-hash","verificationCode":"000000"})");
        // The fraction .006 checks that milliseconds are padded to three digits; written as .6 the
        // text would differ and mean another time.
        row("EmailFailedSignIn", "EmailFailedSignIn",
            R"({"id":8,"email":"ada@example.com","time":"2024-01-02T03:04:05.006Z","ipAddress":"192.0.2.1"})");
        row("EmailPasswordReset", "EmailPasswordReset", R"({"userName":"ada","email":"ada@example.com"})");
        row("EmailPasswordReset minimal", "EmailPasswordReset", R"({"email":"ada@example.com"})");
        // A time on the full second still carries .000, so the encoder may not drop a zero
        // fraction.
        row("EmailReset", "EmailReset",
            R"({"id":10,"userId":42,"verificationCode":"000000","expiration":"2024-01-02T03:04:05.000Z"})");
    }

    // One row goes through four decoding routes, by requested type and by class name in each of
    // the two registries, and they must all lead to the same text. The null checks then reuse the
    // same type.
    void goldenTextsRoundTrip() {
        QFETCH(QString, className);
        QFETCH(QString, json);
        const std::string name = className.toStdString();
        const std::string text = json.toStdString();
        const RequestedType type(name);

        // Decoded outside outcome() because the value itself is needed for the kindName() check.
        // That check catches a record that encodes to the right text but is registered under
        // another name.
        const DecodedValue byType = module().decode(text, type);
        QCOMPARE(QString::fromStdString(byType.kindName()), className);
        // outcome() takes a callable, so a decoding failure inside it becomes comparable text such
        // as "TypeError: ..." and shows up as a readable mismatch.
        QCOMPARE(outcome([&] { return byType; }), json);
        // By class name the module expects the bare name, for example "UserInfo".
        QCOMPARE(outcome([&] { return module().decodeWithType(envelope(name, text)); }), json);
        QCOMPARE(outcome([&] { return client().decode(text, type); }), json);
        // The client needs the module prefix in an envelope, so "UserInfo" becomes
        // "corvane_auth.UserInfo" here. The decode by type just above takes no prefix.
        QCOMPARE(outcome([&] { return client().decodeWithType(envelope("corvane_auth." + name, text)); }),
                 json);

        // Every type also answers in its nullable form; JSON null is refused by the plain one.
        QCOMPARE(outcome([&] { return module().decode("null", type.asNullable()); }), QString("absent"));
        // The message names the requested class, as in "'Null' is not a subtype of type
        // 'UserInfo'". An array in place of a record is reported against 'Map' instead, so null
        // has to be handled before the object's shape is looked at.
        QCOMPARE(outcome([&] { return module().decode("null", type); }),
                 "TypeError: type 'Null' is not a subtype of type '" + className + "'");
    }

    // A round trip alone can't show that a value landed in the right field, since two fields
    // swapped in both directions would still give the same text. The fields are therefore read
    // directly here.
    void decodedFieldsHoldTheWireValues() {
        auto user = module().decode<std::shared_ptr<UserInfo>>(fullUser);
        QCOMPARE(user->id, std::optional<std::int64_t>(42));
        QCOMPARE(user->userIdentifier, std::string("u-42"));
        // The fraction .250 in the text is the 250 milliseconds of the last argument.
        QCOMPARE(user->created, DateTime::utc(2024, 3, 5, 14, 7, 9, 250));
        QCOMPARE(user->scopeNames, (std::vector<std::string>{"admin", "sessions"}));
        QVERIFY(!user->blocked);

        auto minimal = module().decode<std::shared_ptr<UserInfo>>(minimalUser);
        // Keys missing from the text must leave the optional fields empty, not filled with zero or
        // empty text.
        QVERIFY(!minimal->id && !minimal->userName && !minimal->fullName && !minimal->email &&
                !minimal->imageUrl);
        // Six fraction digits are split in two: .250125 is 250 milliseconds and 125 microseconds.
        // Losing the last three digits would pass for fullUser but fail here.
        QCOMPARE(minimal->created, DateTime::utc(2024, 3, 5, 14, 7, 9, 250, 125));
        QVERIFY(minimal->blocked);

        // This one goes through the client registry, to show that a record nested in a module
        // record is decoded on that route as well.
        auto response = client().decode<std::shared_ptr<AuthenticationResponse>>(
            R"({"success":true,"key":"fake-key","keyId":17,"userInfo":)" + std::string(minimalUser) + "}");
        QVERIFY(response->success);
        QCOMPARE(response->keyId, std::optional<std::int64_t>(17));
        QVERIFY(response->userInfo);
        QCOMPARE(response->userInfo->userIdentifier, std::string("u-1"));
        QVERIFY(!response->failReason);

        // Here key and userInfo are present but null, and keyId is missing. An optional field
        // takes an explicit null like an absent key.
        auto failed = module().decode<std::shared_ptr<AuthenticationResponse>>(
            R"({"success":false,"key":null,"userInfo":null,"failReason":1})");
        QVERIFY(!failed->success && !failed->key && !failed->userInfo);
        // These two lines tie the wire numbers to the enumerators: 1 is userCreationDenied and 2
        // is internalError. The round trips would not notice a reordered enumeration, as the
        // number would still come back unchanged.
        QCOMPARE(failed->failReason, std::optional(AuthenticationFailReason::userCreationDenied));
        QCOMPARE(module().decode<AuthenticationFailReason>("2"), AuthenticationFailReason::internalError);

        auto reset = module().decode<std::shared_ptr<EmailReset>>(
            R"({"userId":1,"verificationCode":"000000","expiration":"2024-01-02T03:04:05.000Z"})");
        // Leaving out the fraction arguments means zero, which equals the .000 in the text.
        QCOMPARE(reset->expiration, DateTime::utc(2024, 1, 2, 3, 4, 5));
    }

    // The expected column holds the complete error text, including the key at fault, so a change
    // in wording counts as a failure. A missing required key is reported as the type 'Null', just
    // like a key whose value is null.
    void badObjectsAreRefused_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("UserInfo without created")
            << "UserInfo"
            << R"({"userIdentifier":"u","scopeNames":[],"blocked":false})"
            << "TypeError: type 'Null' is not a subtype of type 'String' for key 'created'";
        QTest::newRow("UserInfo null blocked")
            << "UserInfo"
            << R"({"userIdentifier":"u","created":"2024-03-05T14:07:09.250Z","scopeNames":[],"blocked":null})"
            << "TypeError: type 'Null' is not a subtype of type 'bool' for key 'blocked'";
        // The other four settings are present, so the error has to name exactly the one left out;
        // no setting falls back to false.
        QTest::newRow("UserSettingsConfig missing one")
            << "UserSettingsConfig"
            << R"({"canSeeUserName":true,"canSeeFullName":true,"canEditUserName":true,"canEditUserImage":true})"
            << "TypeError: type 'Null' is not a subtype of type 'bool' for key 'canEditFullName'";
        // A missing list is an error and isn't read as an empty one; the empty list has to be sent
        // as [].
        QTest::newRow("AuthKey without scopeNames")
            << "AuthKey"
            << R"({"userId":1,"hash":"fake-hash","method":"email"})"
            << "TypeError: type 'Null' is not a subtype of type 'List' for key 'scopeNames'";
        // The text "1" isn't converted to the number 1, even though it would parse.
        QTest::newRow("EmailReset text id")
            << "EmailReset"
            << R"({"userId":"1","verificationCode":"0","expiration":"2024-01-02T03:04:05.000Z"})"
            << "TypeError: type 'String' is not a subtype of type 'int' for key 'userId'";
        QTest::newRow("AuthenticationResponse without success")
            << "AuthenticationResponse"
            << R"({"key":"fake-key"})"
            << "TypeError: type 'Null' is not a subtype of type 'bool' for key 'success'";
        // The outer object is valid by itself. The error comes from the nested user and names only
        // its own key, 'created', with no path through 'userInfo'.
        QTest::newRow("AuthenticationResponse bad nested user")
            << "AuthenticationResponse"
            << R"({"success":true,"userInfo":{"userIdentifier":"u"}})"
            << "TypeError: type 'Null' is not a subtype of type 'String' for key 'created'";
        // The first number past the accepted 4. The number is a valid int, so this is an
        // ArgumentError about the value and not a TypeError.
        QTest::newRow("fail reason past the end")
            << "AuthenticationResponse"
            << R"({"success":false,"failReason":5})"
            << R"(ArgumentError: Value "5" cannot be converted to "AuthenticationFailReason")";
        QTest::newRow("fail reason negative")
            << "AuthenticationFailReason"
            << "-1"
            << R"(ArgumentError: Value "-1" cannot be converted to "AuthenticationFailReason")";
        // Names aren't accepted on the wire. The message has no "for key" part, as the value
        // stands alone and isn't a field.
        QTest::newRow("fail reason as name") << "AuthenticationFailReason"
                                             << R"("blocked")"
                                             << "TypeError: type 'String' is not a subtype of type 'int'";
        QTest::newRow("array for record") << "EmailAuth"
                                          << "[]"
                                          << "TypeError: type 'List' is not a subtype of type 'Map'";
    }

    void badObjectsAreRefused() {
        QFETCH(QString, className);
        QFETCH(QString, json);
        QFETCH(QString, expected);
        QCOMPARE(outcome([&] {
                     return module().decode(json.toStdString(), RequestedType(className.toStdString()));
                 }),
                 expected);
        // The client registry passes the failure on rather than falling back.
        QCOMPARE(outcome([&] {
                     return client().decode(json.toStdString(), RequestedType(className.toStdString()));
                 }),
                 expected);
    }

    // The rows separate a wrong element from a wrong whole: for ["a",1] the message speaks of int
    // and String, while for null or an object it names List<String>.
    void listOfText_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("texts") << R"(["a","b"])"
                               << R"(["a","b"])";
        QTest::newRow("empty") << "[]"
                               << "[]";
        QTest::newRow("number element") << R"(["a",1])"
                                        << "TypeError: type 'int' is not a subtype of type 'String'";
        QTest::newRow("null") << "null"
                              << "TypeError: type 'Null' is not a subtype of type 'List<String>'";
        QTest::newRow("object") << "{}"
                                << "TypeError: type 'Map' is not a subtype of type 'List<String>'";
    }

    void listOfText() {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        // The element type is not nullable, so the list may hold nothing but texts. An empty list
        // passes because there is no element to check.
        const RequestedType type = RequestedType::listOf(RequestedType("String"));
        QCOMPARE(outcome([&] { return module().decode(json.toStdString(), type); }), expected);
    }
};

// Runs without a GUI application, so no display is needed. As the Q_OBJECT class is defined in
// this source file, its moc output has to be included below the class.
QTEST_GUILESS_MAIN(TestProtocolAuthRecords)
#include "tst_protocol_auth_records.moc"
