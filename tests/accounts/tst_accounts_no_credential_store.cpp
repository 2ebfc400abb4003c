// Without a reachable credential store (no session bus here), signing in still works for the run:
// the key serves the calls from memory, the session says the sign-in is not remembered, and nothing
// of the key is written anywhere else.

#include "account_fixture.h"
#include "accounts/credential_store_warm_up.h"
#include "support/loopback_server.h"

#include <QCoreApplication>
#include <QTest>

using namespace corvane;
using test_support::LoopbackServer;

namespace {

const std::string userJson = R"({"id":2,"userIdentifier":"lu@shop.example","email":"lu@shop.example",)"
                             R"("created":"2026-03-01T10:00:00.000Z","scopeNames":[],"blocked":false})";

} // namespace

class TestAccountsNoCredentialStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Readying the store finds no bus, says so, and the reads report the store unavailable as ever.
    void warmUpFindsNoBus() {
        QVERIFY(!credential_store::warmUp());
        QCOMPARE(resultOf(credential_store::read(QStringLiteral("corvane-test-no-bus"),
                                                 AccountFixture::entryName()))
                     .status,
                 credential_store::Status::unavailable);
    }

    void signInLastsForTheRun() {
        LoopbackServer server;
        server.setAnswer(200, "null");
        AccountFixture fx(server.host());
        QCOMPARE(resultOf(fx.session->initialize()), true);
        QVERIFY(!fx.session->isSignInRemembered()); // known before anyone signs in

        auto user = std::make_shared<UserInfo>();
        user->userIdentifier = "lu@shop.example";
        int notified = 0;
        fx.session->addListener([&] { ++notified; });
        resultOf(fx.session->registerSignedInUser(user, 31, "NOSTORE-canary-key"));
        QCOMPARE(notified, 1);
        QVERIFY(fx.session->isSignedIn());
        QVERIFY(!fx.session->isSignInRemembered());

        server.setAnswer(200, userJson);
        QVERIFY(resultOf(fx.session->refreshSession()));
        QCOMPARE(server.requests().back().authorization, basicHeader("31:NOSTORE-canary-key").toStdString());
        QVERIFY(!fx.prefsFileText().contains("NOSTORE-canary-key"));
        QCOMPARE(fx.storedKey(), std::optional<QString>());

        // Sign-out still forgets the user.
        QVERIFY(resultOf(fx.session->signOutDevice()));
        QVERIFY(!fx.session->isSignedIn());
        QCOMPARE(resultOf(fx.keyManager->get()), std::optional<std::string>());
    }

    // A key an earlier release left in the preferences serves the run, and stays where it is until
    // a credential store can take it (moving it nowhere would sign the user out for good).
    void oldPreferencesKeyStays() {
        LoopbackServer server;
        server.setAnswer(200, userJson);
        AccountFixture fx(server.host());
        fx.setPref(AccountFixture::entryName(), QStringLiteral("6:LEGACY"));
        QCOMPARE(resultOf(fx.session->initialize()), true);
        QCOMPARE(server.requests().back().authorization, basicHeader("6:LEGACY").toStdString());
        QVERIFY(fx.session->isSignedIn());
        QCOMPARE(fx.pref(AccountFixture::entryName()).toString(), QStringLiteral("6:LEGACY"));
        QVERIFY(!fx.session->isSignInRemembered());
    }
};

int main(int argc, char** argv) {
    // No session bus: every credential store job fails as on a desktop without a keyring.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/corvane-test-bus");
    QCoreApplication app(argc, argv);
    TestAccountsNoCredentialStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accounts_no_credential_store.moc"
