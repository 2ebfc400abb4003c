// The e-mail controller against a stand-in account service: each operation's answer, refusal and
// failure, the arguments it sends, and the sign-in's hand-over to the session. Also the e-mail
// normalisation and syntax check the form applies before calling it.

#include "account_fixture.h"
#include "support/loopback_server.h"

#include "accounts/email_address.h"
#include "accounts/email_auth_controller.h"

#include <QTest>

using namespace corvane;
using test_support::LoopbackServer;

namespace {

const std::string userJson = R"({"id":9,"userIdentifier":"bo@shop.example","email":"bo@shop.example",)"
                             R"("created":"2026-03-01T10:00:00.000Z","scopeNames":[],"blocked":false})";

// Takes the fields as ready JSON text with their commas, so a row can leave out a field or give
// one a wrong value.
std::string authAnswer(const std::string& fields) {
    return "{" + fields + "}";
}

// The operation's result as a text: "true"/"false", a user's identifier or "none".
QString run(EmailAuthController& controller, const QString& operation) {
    // A null user becomes "none", so a refusal and a failed call look alike to the rows.
    const auto userText = [](const std::shared_ptr<UserInfo>& user) {
        return user ? QString::fromStdString(user->userIdentifier) : QStringLiteral("none");
    };
    const auto boolText = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // The literals passed here and in the branches below are the ones arguments_data() expects to
    // find in the request body.
    if (operation == "createAccountRequest") {
        return boolText(resultOf(controller.createAccountRequest("Bo", "bo@shop.example", "pw-12345678")));
    }
    if (operation == "validateAccount") {
        return userText(resultOf(controller.validateAccount("bo@shop.example", "12345678")));
    }
    // Reached from arguments() alone. The signIn() test calls the controller itself, because it
    // also needs the reason text.
    if (operation == "signIn") {
        return userText(resultOf(controller.signIn("bo@shop.example", "pw-12345678")));
    }
    if (operation == "initiatePasswordReset") {
        return boolText(resultOf(controller.initiatePasswordReset("bo@shop.example")));
    }
    // Every name not matched above ends here, so a misspelt operation in a data row would run
    // resetPassword instead of failing.
    return boolText(resultOf(controller.resetPassword("12345678", "pw-12345678")));
}

} // namespace

// Each test that talks to a service builds its own server, fixture and controller, so no row sees
// the requests, keys or session of another.
class TestAccountsEmailAuth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void operations_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("expected");

        // Qt Test checks streamed values against the column types, hence the conversions to
        // QString; the order must follow the addColumn calls above.
        const auto row = [](const char* name, const char* op, int status, const std::string& body, int delay,
                            const char* expected) {
            QTest::newRow(name) << QString(op) << status << QString::fromStdString(body) << delay
                                << QString(expected);
        };
        row("request accepted", "createAccountRequest", 200, "true", 0, "true");
        row("request refused", "createAccountRequest", 200, "false", 0, "false");
        // The answer would be "true", but it comes after 1500 ms. That is past the 500 ms limit
        // set in operations() and within the 2000 ms one, so the shorter limit is what turns it
        // into "false".
        row("request times out", "createAccountRequest", 200, "true", 1500, "false");
        row("request status 500", "createAccountRequest", 500, "boom", 0, "false");
        // Well-formed JSON of the wrong type: a string is not taken for a true value.
        row("request answer no bool", "createAccountRequest", 200, "\"yes\"", 0, "false");
        row("validate gives user", "validateAccount", 200, userJson, 0, "bo@shop.example");
        // A null answer is a valid reply meaning no user, unlike the cut-off object two rows
        // below; both end as "none".
        row("validate wrong code", "validateAccount", 200, "null", 0, "none");
        row("validate status 400", "validateAccount", 400, "bad", 0, "none");
        row("validate garbage", "validateAccount", 200, "{\"id\":", 0, "none");
        row("reset request accepted", "initiatePasswordReset", 200, "true", 0, "true");
        row("reset request unknown", "initiatePasswordReset", 200, "false", 0, "false");
        row("reset request 403", "initiatePasswordReset", 403, "", 0, "false");
        row("reset accepted", "resetPassword", 200, "true", 0, "true");
        row("reset wrong code", "resetPassword", 200, "false", 0, "false");
        row("reset status 401", "resetPassword", 401, "", 0, "false");
        row("reset times out", "resetPassword", 200, "true", 1500, "false");
    }
    void operations() {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(int, delayMs);
        QFETCH(QString, expected);
        LoopbackServer server;
        server.setAnswer(status, body.toStdString(), std::chrono::milliseconds(delayMs));
        // The client needs the server's host, so the server comes first; being declared first, it
        // is also destroyed last.
        AccountFixture fx(server.host(), {std::chrono::milliseconds(2000), std::chrono::milliseconds(500)});
        EmailAuthController controller(fx.client->modules.auth);

        QCOMPARE(run(controller, operation), expected);
        // Exactly one request, also in the rows with a timeout or an error status: a failed call
        // is not sent again.
        QCOMPARE(server.requests().size(), 1u);
        // The operations share one path; which one is meant stands in the body, as arguments()
        // checks.
        QCOMPARE(server.requests()[0].path, std::string("/corvane_auth.email"));
        // Holds for "validate gives user" too: confirming an account returns a user but leaves the
        // session signed out.
        QVERIFY(!fx.session->isSignedIn());
    }

    // The arguments travel under their names in the service's order, as given (no trimming).
    void arguments_data() {
        // The expected texts are beginnings of the body, compared as plain text, so the order of
        // the arguments counts. The trailing comma shows that the last argument's value ends there
        // and more fields follow.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("createAccountRequest")
            << "createAccountRequest"
            << R"({"userName":"Bo","email":"bo@shop.example","password":"pw-12345678",)";
        QTest::newRow("validateAccount") << "validateAccount"
                                         << R"({"email":"bo@shop.example","verificationCode":"12345678",)";
        QTest::newRow("signIn") << "signIn"
                                << R"({"email":"bo@shop.example","password":"pw-12345678",)";
        QTest::newRow("initiatePasswordReset") << "initiatePasswordReset"
                                               << R"({"email":"bo@shop.example",)";
        QTest::newRow("resetPassword") << "resetPassword"
                                       << R"({"verificationCode":"12345678","password":"pw-12345678",)";
    }
    void arguments() {
        QFETCH(QString, operation);
        QFETCH(QString, expected);
        LoopbackServer server;
        // The result of the call is ignored below; the answer just has to end it so that the
        // recorded request can be examined.
        server.setAnswer(200, "null");
        AccountFixture fx(server.host());
        EmailAuthController controller(fx.client->modules.auth);
        run(controller, operation);
        QCOMPARE(server.requests().size(), 1u);
        const QString body = QString::fromStdString(server.requests()[0].body);
        QVERIFY2(body.startsWith(expected), qPrintable(body));
        // Two operations have another name on the wire: signIn is sent as "authenticate" and
        // validateAccount as "createAccount". The closing quote is part of the search, so
        // "createAccountRequest" cannot pass for "createAccount".
        QVERIFY2(body.contains("\"method\":\"" +
                               (operation == "signIn"            ? QString("authenticate")
                                : operation == "validateAccount" ? QString("createAccount")
                                                                 : operation) +
                               "\""),
                 qPrintable(body));
    }

    // Only a successful answer with user, key id and key signs in; it then registers with the session,
    // which stores the key after the sign-in has returned.
    void signIn_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("unusableKey"); // the reason given for a key that cannot be used
        const std::string user = R"("userInfo":)" + userJson;
        const auto withKey = [&user](const std::string& key, const std::string& id = "21") {
            return QString::fromStdString(
                authAnswer(R"("success":true,"key":")" + key + R"(","keyId":)" + id + "," + user));
        };
        const QString unusable = "The account service sent an unusable key: ";
        QTest::newRow("complete") << withKey("KY") << true << "";
        QTest::newRow("no key") << QString::fromStdString(authAnswer(R"("success":true,"keyId":21,)" + user))
                                << false << "";
        QTest::newRow("no key id") << QString::fromStdString(
                                          authAnswer(R"("success":true,"key":"KY",)" + user))
                                   << false << "";
        QTest::newRow("no user") << QString::fromStdString(
                                        authAnswer(R"("success":true,"key":"KY","keyId":21)"))
                                 << false << "";
        QTest::newRow("not a success")
            << QString::fromStdString(authAnswer(R"("success":false,"key":"KY","keyId":21,)" + user)) << false
            << "";
        QTest::newRow("refused with reason")
            << QString::fromStdString(authAnswer(R"("success":false,"failReason":0)")) << false << "";
        // Everything a sign-in needs is present here, yet the unreadable fail reason spoils the
        // whole answer. No reason is reported, since the key itself was not at fault.
        QTest::newRow("fail reason 5 undecodable")
            << QString::fromStdString(
                   authAnswer(R"("success":true,"key":"KY","keyId":21,"failReason":5,)" + user))
            << false << "";
        // Both the id and the key are unusable; the expected text names the id, which fixes the
        // order of the two checks.
        QTest::newRow("empty key, id -1") << withKey("", "-1") << false << unusable + "its id is negative";
        QTest::newRow("empty key") << withKey("") << false << unusable + "it is empty";
        // In a raw string literal the escape stays six ordinary characters, so the NUL first
        // appears when the JSON is decoded.
        QTest::newRow("NUL in the key")
            << withKey(R"(K\u0000Y)") << false << unusable + "it contains a control character";
        QTest::newRow("line feed in the key")
            << withKey(R"(KY\n)") << false << unusable + "it contains a control character";
        QTest::newRow("escape in the key")
            << withKey(R"(\u001b[2JKY)") << false << unusable + "it contains a control character";
        // Here the byte itself is in the answer: JSON demands escapes for control characters below
        // U+0020, but not for DEL.
        QTest::newRow("DEL in the key")
            << withKey("K\x7fY") << false << unusable + "it contains a control character";
        // U+0085 is two bytes in UTF-8, C2 85, so a test for bytes below 0x20 and for 0x7F would
        // miss it.
        QTest::newRow("C1 control in the key")
            << withKey(R"(K\u0085Y)") << false << unusable + "it contains a control character";
        // This row and the next pin the limit from both sides: 4097 bytes are refused, 4096 are
        // accepted.
        QTest::newRow("key of 4097 bytes")
            << withKey(std::string(4097, 'k')) << false << unusable + "it is longer than 4096 bytes";
        QTest::newRow("key of 4096 bytes") << withKey(std::string(4096, 'k')) << true << "";
        // The euro sign is E2 82 AC in UTF-8. Its middle byte lies in the range of the C1
        // controls, so a check for them byte by byte would wrongly refuse this key.
        QTest::newRow("non-ASCII key") << withKey("Kä€Y") << true << "";
    }
    void signIn() {
        QFETCH(QString, answer);
        QFETCH(bool, signedIn);
        QFETCH(QString, unusableKey);
        LoopbackServer server;
        server.setAnswer(200, answer.toStdString());
        AccountFixture fx(server.host());
        EmailAuthController controller(fx.client->modules.auth);
        int notified = 0;
        fx.session->addListener([&] { ++notified; });

        // Stays empty unless the key was unusable; the other refusals are told by the null user
        // alone.
        std::string reason;
        const auto user = resultOf(controller.signIn("bo@shop.example", "pw-12345678", &reason));
        QCOMPARE(user != nullptr, signedIn);
        QCOMPARE(fx.session->isSignedIn(), signedIn);
        QCOMPARE(QString::fromStdString(reason), unusableKey);
        // A refused sign-in must leave no trace: no current key, no stored entry and no
        // notification.
        if (!signedIn) {
            QCOMPARE(resultOf(fx.keyManager->get()), std::optional<std::string>());
            QCOMPARE(fx.storedKey(), std::optional<QString>());
            QCOMPARE(notified, 0);
            return;
        }
        // Compares shared pointers, so the session must hold the very object that signIn returned,
        // not an equal copy.
        QCOMPARE(fx.session->userInfo(), user);
        // The key is current at once; storing it and the notification follow.
        const std::optional<std::string> key = resultOf(fx.keyManager->get());
        // The key text starts with the key id and a colon; 21 is the default id in withKey().
        QVERIFY(key && key->starts_with("21:"));
        // QTRY_COMPARE runs the event loop while waiting, which lets the work left over from the
        // sign-in proceed. The store is read after that, because the entry need not be there when
        // signIn returns.
        QTRY_COMPARE(notified, 1);
        QCOMPARE(fx.storedKey(), std::optional<QString>(QString::fromStdString(*key)));
    }

    void normalizedEmail_data() {
        // Invalid addresses have a "sent" text as well: normalising trims the ends and lowers the
        // case but repairs nothing.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << "bo@shop.example"
                               << "bo@shop.example" << true;
        QTest::newRow("spaces and capitals") << "  Bo.Smith@Shop.Example \t"
                                             << "bo.smith@shop.example" << true;
        QTest::newRow("plus and digits") << "a+1@x9.io"
                                         << "a+1@x9.io" << true;
        // A host without a dot is accepted.
        QTest::newRow("single label host") << "bo@localhost"
                                           << "bo@localhost" << true;
        QTest::newRow("empty") << "   "
                               << "" << false;
        QTest::newRow("no at") << "bo.shop.example"
                               << "bo.shop.example" << false;
        QTest::newRow("two ats") << "bo@x@shop.example"
                                 << "bo@x@shop.example" << false;
        QTest::newRow("nothing before at") << "@shop.example"
                                           << "@shop.example" << false;
        QTest::newRow("nothing after at") << "bo@"
                                          << "bo@" << false;
        QTest::newRow("inner space") << "b o@shop.example"
                                     << "b o@shop.example" << false;
        QTest::newRow("host ends in dot") << "bo@shop."
                                          << "bo@shop." << false;
        QTest::newRow("hyphen starts label") << "bo@-shop.example"
                                             << "bo@-shop.example" << false;
        // One character over the 63 that DNS allows in a label.
        QTest::newRow("label of 64") << "bo@" + QString(64, 'a') + ".io"
                                     << "bo@" + QString(64, 'a') + ".io" << false;
    }
    void normalizedEmail() {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(bool, valid);
        QCOMPARE(corvane::normalizedEmail(typed), sent);
        QCOMPARE(isValidEmail(corvane::normalizedEmail(typed)), valid);
    }
};

// The tests need an event loop for the calls but no display, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestAccountsEmailAuth)
#include "tst_accounts_email_auth.moc"
