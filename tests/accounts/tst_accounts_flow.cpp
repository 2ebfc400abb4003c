// The whole account flow through the session and the e-mail controller against the real sample
// server's account service and the real keyring: create an account, confirm it with the code the
// server "mails", sign in, join the mailing list, start again signed in without the password, sign
// out, and reset a forgotten password. No password, key or code may show in what the tool prints,
// logs or keeps in its preferences.

#include "account_fixture.h"
#include "sample_server_process.h"
#include "support/output_capture.h"

#include "accounts/email_auth_controller.h"

#include <QTest>

using namespace corvane;
using test_support::OutputCapture;

namespace {

// Collects every Qt message while it lives; restored on every way out of the test.
class MessageCapture {
public:
    MessageCapture() {
        seen_ = &messages_;
        previous_ = qInstallMessageHandler(collect);
    }
    ~MessageCapture() {
        qInstallMessageHandler(previous_);
        seen_ = nullptr;
    }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    QString text() const { return messages_.join('\n'); }

private:
    static void collect(QtMsgType, const QMessageLogContext&, const QString& text) {
        if (seen_) {
            seen_->append(text);
        }
    }
    static inline QStringList* seen_ = nullptr;
    QStringList messages_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace

class TestAccountsFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wholeFlow() {
        SampleServerProcess server({});
        QVERIFY(server.port() > 0);
        AccountFixture fx(server.host().toStdString());
        MessageCapture logged;
        OutputCapture out;
        OutputCapture err(std::cerr);

        const std::string email = "kim@shop.example";
        const std::string password = "canary-Pw-8842x";
        const std::string newPassword = "canary-New-5531y";
        QStringList secrets{QString::fromStdString(password), QString::fromStdString(newPassword)};

        QCOMPARE(resultOf(fx.session->initialize()), true);
        QVERIFY(!fx.session->isSignedIn());
        EmailAuthController controller(fx.client->modules.auth);

        // Create the account; the server prints the code in place of mailing it.
        QVERIFY(resultOf(controller.createAccountRequest("Kim", email, password)));
        const QString code = server.waitForLine("Verification code for the new account " +
                                                QString::fromStdString(email) + ": ");
        QVERIFY(!code.isEmpty());
        secrets << code;
        QVERIFY(!resultOf(controller.validateAccount(email, "00000000")));
        const auto created = resultOf(controller.validateAccount(email, code.toStdString()));
        QVERIFY(created);
        QVERIFY(!fx.session->isSignedIn()); // confirming signs nobody in

        // Sign in: the session registers the user and the key goes to the keyring only.
        int notified = 0;
        fx.session->addListener([&] { ++notified; });
        QVERIFY(!resultOf(controller.signIn(email, "wrong-password")));
        const auto user = resultOf(controller.signIn(email, password));
        QVERIFY(user);
        QCOMPARE(user->email, std::optional<std::string>(email));
        QVERIFY(fx.session->isSignedIn());
        QTRY_COMPARE(notified, 1);
        const std::optional<QString> storedKey = fx.storedKey();
        QVERIFY(storedKey);
        QVERIFY(storedKey->contains(':'));
        secrets << *storedKey << storedKey->section(':', 1);
        QVERIFY(fx.session->isSignInRemembered());

        // The mailing list accepts only a signed-in key.
        resultOf(fx.client->mailingList.join());
        QCOMPARE(server.waitForLine(QString::fromStdString(email) + " joined"),
                 QStringLiteral(" the mailing list"));

        // A second start: signed in from the keyring, confirmed by the service without the password.
        fx.restart();
        QCOMPARE(resultOf(fx.session->initialize()), true);
        QVERIFY(fx.session->isSignedIn());
        QCOMPARE(fx.session->userInfo()->email, std::optional<std::string>(email));

        // Sign out: gone from the keyring, and the service no longer knows the key.
        QVERIFY(resultOf(fx.session->signOutDevice()));
        QVERIFY(!fx.session->isSignedIn());
        QCOMPARE(fx.storedKey(), std::optional<QString>());
        resultOf(fx.keyManager->put(storedKey->toStdString()));
        QVERIFY(resultOf(fx.session->refreshSession()));
        QVERIFY(!fx.session->isSignedIn());
        resultOf(fx.keyManager->remove());

        // Forgot the password: a reset code, a new password, signed in with it. A form of the new
        // start makes its own controller (the old one's client is gone).
        EmailAuthController form(fx.client->modules.auth);
        QVERIFY(resultOf(form.initiatePasswordReset(email)));
        const QString resetCode =
            server.waitForLine("Password reset code for " + QString::fromStdString(email) + ": ");
        QVERIFY(!resetCode.isEmpty());
        secrets << resetCode;
        QVERIFY(!resultOf(form.resetPassword("00000000", newPassword)));
        QVERIFY(resultOf(form.resetPassword(resetCode.toStdString(), newPassword)));
        QVERIFY(!resultOf(form.signIn(email, password)));
        QVERIFY(resultOf(form.signIn(email, newPassword)));
        QTRY_VERIFY(fx.storedKey().has_value());
        secrets << *fx.storedKey() << fx.storedKey()->section(':', 1);

        const QString printed = out.text() + err.text() + logged.text();
        const QString prefs = QString::fromUtf8(fx.prefsFileText());
        QVERIFY(prefs.contains(QString::fromStdString(email))); // the user entry is there, the secrets not
        for (const QString& secret : secrets) {
            QVERIFY2(!printed.contains(secret), "a secret was printed or logged");
            QVERIFY2(!prefs.contains(secret), "a secret reached the preferences");
        }
    }
};

QTEST_GUILESS_MAIN(TestAccountsFlow)
#include "tst_accounts_flow.moc"
