// The account session and key store against a stand-in account service that records every request
// (to see authorization headers), with the real keyring of the test's D-Bus session.

#include "account_fixture.h"
#include "support/loopback_server.h"

#include "protocol/account/protocol.h"
#include "protocol/auth/endpoints/caller.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace corvane;
using test_support::LoopbackServer;

namespace {

const QString versionKey = QStringLiteral("corvane_userinfo_key_production_version");
const QString userKey = QStringLiteral("corvane_userinfo_key_production");

const std::string userJson = R"({"id":4,"userIdentifier":"ada@shop.example","userName":"Ada",)"
                             R"("email":"ada@shop.example","created":"2026-03-01T10:00:00.000Z",)"
                             R"("scopeNames":[],"blocked":false})";

std::shared_ptr<UserInfo> someUser() {
    auto user = std::make_shared<UserInfo>();
    user->id = 4;
    user->userIdentifier = "ada@shop.example";
    user->userName = "Ada";
    user->created = DateTime::parse("2026-03-01T10:00:00.000Z");
    return user;
}

int countOf(const LoopbackServer& server, const std::string& method) {
    int n = 0;
    for (const auto& request : server.requests()) {
        n += request.body.find("\"method\":\"" + method + "\"") != std::string::npos ? 1 : 0;
    }
    return n;
}

} // namespace

class TestAccountsSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // No entries at all: the service is asked without a key and its "no user" is kept.
    void firstRun() {
        LoopbackServer server;
        server.setAnswer(200, "null");
        AccountFixture fx(server.host());
        int notified = 0;
        fx.session->addListener([&] { ++notified; });

        QCOMPARE(resultOf(fx.session->initialize()), true);

        QCOMPARE(server.requests().size(), 1u);
        QVERIFY(!server.requests()[0].hasAuthorization);
        QCOMPARE(server.requests()[0].path, std::string("/corvane_auth.status"));
        QVERIFY(server.requests()[0].body.find(R"("method":"getUserInfo")") != std::string::npos);
        QVERIFY(!fx.session->isSignedIn());
        QCOMPARE(notified, 1); // the successful refresh
        QCOMPARE(fx.pref(versionKey).toInt(), 2);
        QVERIFY(!fx.pref(userKey).isValid());
        QVERIFY(fx.session->isSignInRemembered());
    }

    // What a stored user entry does at start while the service cannot answer: only version 2 with a
    // readable user signs in; anything unreadable is removed.
    void storedUser_data() {
        QTest::addColumn<QVariant>("version");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("entryKept");

        const QString user = QString::fromStdString(userJson);
        QTest::newRow("version 2") << QVariant(2) << user << true << true;
        QTest::newRow("version 1 ignored") << QVariant(1) << user << false << true;
        QTest::newRow("no version") << QVariant() << user << false << true;
        QTest::newRow("not JSON") << QVariant(2) << QStringLiteral("{not json") << false << false;
        QTest::newRow("JSON null") << QVariant(2) << QStringLiteral("null") << false << false;
        QTest::newRow("a list") << QVariant(2) << QStringLiteral("[1,2]") << false << false;
        QTest::newRow("no userIdentifier")
            << QVariant(2)
            << QStringLiteral(R"({"created":"2026-03-01T10:00:00.000Z","scopeNames":[],"blocked":false})")
            << false << false;
        QTest::newRow("blocked is a text")
            << QVariant(2) << QString(user).replace("\"blocked\":false", "\"blocked\":\"no\"") << false
            << false;
    }
    void storedUser() {
        QFETCH(QVariant, version);
        QFETCH(QString, stored);
        QFETCH(bool, signedIn);
        QFETCH(bool, entryKept);

        LoopbackServer server;
        server.setAnswer(500, "down");
        AccountFixture fx(server.host());
        if (version.isValid()) {
            fx.setPref(versionKey, version);
        }
        fx.setPref(userKey, stored);
        int notified = 0;
        fx.session->addListener([&] { ++notified; });

        // The service failing at start keeps whatever was loaded.
        QCOMPARE(resultOf(fx.session->initialize()), false);
        QCOMPARE(fx.session->isSignedIn(), signedIn);
        QCOMPARE(notified, signedIn ? 1 : 0);
        if (signedIn) {
            QCOMPARE(fx.session->userInfo()->userIdentifier, std::string("ada@shop.example"));
            QCOMPARE(fx.session->userInfo()->id, std::optional<std::int64_t>(4));
        }
        QCOMPARE(fx.pref(userKey).isValid(), entryKept);
    }

    // The service's answer replaces the stored user: a user is stored as JSON under version 2, no
    // user removes the entry (the key stays).
    void refreshKeepsAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("user") << QString::fromStdString(userJson) << true;
        QTest::newRow("no user") << QStringLiteral("null") << false;
    }
    void refreshKeepsAnswer() {
        QFETCH(QString, answer);
        QFETCH(bool, signedIn);
        LoopbackServer server;
        server.setAnswer(200, answer.toStdString());
        AccountFixture fx(server.host());
        fx.setPref(versionKey, 1);
        fx.setPref(userKey, QString::fromStdString(userJson));
        resultOf(fx.keyManager->put("3:KEEP-ME"));
        fx.restart();

        QCOMPARE(resultOf(fx.session->initialize()), true);
        QCOMPARE(fx.session->isSignedIn(), signedIn);
        QCOMPARE(server.requests().back().authorization, basicHeader("3:KEEP-ME").toStdString());
        QCOMPARE(fx.pref(versionKey).toInt(), 2);
        QCOMPARE(fx.pref(userKey).isValid(), signedIn);
        if (signedIn) {
            // What is stored reads back as the same user on the next start.
            server.setAnswer(500, "down");
            fx.restart();
            QCOMPARE(resultOf(fx.session->initialize()), false);
            QVERIFY(fx.session->isSignedIn());
            QCOMPARE(fx.session->userInfo()->email, std::optional<std::string>("ada@shop.example"));
        }
        QCOMPARE(fx.storedKey(), std::optional<QString>("3:KEEP-ME"));
    }

    // Key id 17: "17:KEY" in the credential store and nowhere else; current at once for the next
    // call, before the registration has finished.
    void registration() {
        LoopbackServer server;
        server.setAnswer(200, "null");
        AccountFixture fx(server.host());
        QCOMPARE(resultOf(fx.session->initialize()), true);
        int notified = 0;
        fx.session->addListener([&] { ++notified; });

        const std::string key = "K3y-canary-0917";
        auto registering = fx.session->registerSignedInUser(someUser(), 17, key);
        QVERIFY(fx.session->isSignedIn());
        QCOMPARE(notified, 0);
        server.setAnswer(200, userJson);
        QCOMPARE(resultOf(fx.session->refreshSession()), true);
        QCOMPARE(server.requests().back().authorization,
                 basicHeader("17:" + QByteArray(key.c_str())).toStdString());
        resultOf(std::move(registering));
        QVERIFY(notified >= 2); // the refresh and the registration

        QCOMPARE(fx.storedKey(), std::optional<QString>("17:" + QString::fromStdString(key)));
        QVERIFY(!fx.prefsFileText().contains(key.c_str()));
        QCOMPARE(fx.pref(versionKey).toInt(), 2);
        QVERIFY(fx.pref(userKey).toString().contains("ada@shop.example"));
    }

    // A key an earlier release left in the preferences is used by the first call, moved into the
    // credential store and removed from the preferences.
    void takeOverOfPreferencesKey() {
        LoopbackServer server;
        server.setAnswer(200, userJson);
        AccountFixture fx(server.host());
        fx.setPref(AccountFixture::entryName(), QStringLiteral("5:OLD-KEY"));

        QCOMPARE(resultOf(fx.session->initialize()), true);
        QCOMPARE(server.requests().size(), 1u);
        QCOMPARE(server.requests()[0].authorization, basicHeader("5:OLD-KEY").toStdString());
        QVERIFY(fx.session->isSignedIn());
        QCOMPARE(fx.storedKey(), std::optional<QString>("5:OLD-KEY"));
        QVERIFY(!fx.pref(AccountFixture::entryName()).isValid());
        QVERIFY(!fx.prefsFileText().contains("OLD-KEY"));
    }

    // The key store reads the credential store once; later changes elsewhere are not seen.
    void keyStoreReadsOnce() {
        LoopbackServer server;
        AccountFixture fx(server.host());
        resultOf(fx.keyManager->put("1:FIRST"));
        fx.restart();
        QCOMPARE(resultOf(fx.keyManager->get()), std::optional<std::string>("1:FIRST"));
        resultOf(credential_store::write(fx.credentialService(), AccountFixture::entryName(), "2:OTHER"));
        const auto second = resultOf(fx.keyManager->get());
        QCOMPARE(QString::fromStdString(second.value_or("<none>")), QStringLiteral("1:FIRST"));
        resultOf(fx.keyManager->remove());
        QCOMPARE(resultOf(fx.keyManager->get()), std::optional<std::string>());
        QCOMPARE(fx.storedKey(), std::optional<QString>());
    }

    // Sign-out: nothing sent when signed out; on success key and user entry gone, version 2 kept; a
    // failing service changes nothing.
    void signOut_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("calls");
        QTest::newRow("signed out") << false << 200 << true << 0;
        QTest::newRow("service signs out") << true << 200 << true << 1;
        QTest::newRow("service refuses") << true << 401 << false << 1;
        QTest::newRow("service fails") << true << 500 << false << 1;
    }
    void signOut() {
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        QFETCH(bool, result);
        QFETCH(int, calls);
        LoopbackServer server;
        server.setAnswer(200, signedIn ? userJson : "null");
        AccountFixture fx(server.host());
        if (signedIn) {
            resultOf(fx.keyManager->put("8:SIGNED-IN"));
        }
        QCOMPARE(resultOf(fx.session->initialize()), true);
        QCOMPARE(fx.session->isSignedIn(), signedIn);
        int notified = 0;
        fx.session->addListener([&] { ++notified; });

        server.answer("signOutDevice", {status, status == 200 ? "null" : "no", 0, 0});
        QCOMPARE(resultOf(fx.session->signOutDevice()), result);
        QCOMPARE(countOf(server, "signOutDevice"), calls);
        const bool stillIn = signedIn && !result;
        QCOMPARE(fx.session->isSignedIn(), stillIn);
        QCOMPARE(notified, signedIn && result ? 1 : 0);
        QCOMPARE(fx.storedKey().has_value(), stillIn);
        QCOMPARE(fx.pref(userKey).isValid(), stillIn);
        QCOMPARE(fx.pref(versionKey).toInt(), 2);
    }

    // A start that finds the user it stored last time leaves the preferences file alone (it is not
    // replaced); a user that changed is written.
    void unchangedUserIsNotRewritten() {
        LoopbackServer server;
        server.setAnswer(200, userJson);
        AccountFixture fx(server.host());
        QCOMPARE(resultOf(fx.session->initialize()), true);
        const QFileInfo written(fx.prefsPath());
        const QDateTime firstWrite = written.fileTime(QFileDevice::FileMetadataChangeTime);
        const QByteArray firstText = fx.prefsFileText();

        QTest::qWait(20); // so that a rewrite would show in the file's time
        fx.restart();
        QCOMPARE(resultOf(fx.session->initialize()), true);
        QCOMPARE(QFileInfo(fx.prefsPath()).fileTime(QFileDevice::FileMetadataChangeTime), firstWrite);
        QCOMPARE(fx.prefsFileText(), firstText);

        server.setAnswer(200, std::string(userJson).replace(userJson.find("Ada"), 3, "Bea"));
        fx.restart();
        QCOMPARE(resultOf(fx.session->initialize()), true);
        QCOMPARE(QString::fromStdString(*fx.session->userInfo()->userName), QStringLiteral("Bea"));
        QVERIFY(fx.prefsFileText().contains("Bea"));
    }

    // Preferences that cannot be written fail the refresh and the sign-out (false, listeners not
    // told); a registration still signs in for the run, and the key is stored.
    void preferencesCannotBeWritten() {
        LoopbackServer server;
        server.setAnswer(200, userJson);
        AccountFixture fx(server.host());
        QVERIFY(QDir().mkpath(fx.prefsPath())); // a folder where the file should be
        int notified = 0;
        fx.session->addListener([&] { ++notified; });

        QCOMPARE(resultOf(fx.session->refreshSession()), false);
        QVERIFY(fx.session->isSignedIn()); // replaced before the store failed
        QCOMPARE(notified, 0);

        resultOf(fx.session->registerSignedInUser(someUser(), 12, "PREFS-DOWN"));
        QCOMPARE(notified, 1);
        QCOMPARE(fx.storedKey(), std::optional<QString>("12:PREFS-DOWN"));

        QCOMPARE(resultOf(fx.session->signOutDevice()), false);
        QVERIFY(!fx.session->isSignedIn()); // the steps before the failure stay done
        QCOMPARE(notified, 1);
    }

    // A listener removed (even by another listener during a notification) is not called again.
    void listeners() {
        LoopbackServer server;
        server.setAnswer(200, "null");
        AccountFixture fx(server.host());
        int first = 0;
        int second = 0;
        SessionManager::ListenerId secondId = 0;
        fx.session->addListener([&] {
            ++first;
            fx.session->removeListener(secondId);
        });
        secondId = fx.session->addListener([&] { ++second; });
        resultOf(fx.session->refreshSession());
        resultOf(fx.session->refreshSession());
        QCOMPARE(first, 2);
        QCOMPARE(second, 0);
    }

    void instanceIsNewestSession() {
        LoopbackServer server;
        // Asked before any session exists, it waits for the first one.
        auto waiting = SessionManager::instance();
        AccountFixture fx(server.host());
        QCOMPARE(resultOf(std::move(waiting)), fx.session.get());
        QCOMPARE(resultOf(SessionManager::instance()), fx.session.get());
        fx.restart();
        QCOMPARE(resultOf(SessionManager::instance()), fx.session.get());
    }

    void sessionNeedsAccountKeyStore() {
        CorvaneClientShared client("http://127.0.0.1:1/", account::Protocol::instance(), nullptr);
        auth::Caller caller(client);
        QVERIFY_THROWS_EXCEPTION(ArgumentError, SessionManager session(caller));
    }
};

QTEST_GUILESS_MAIN(TestAccountsSession)
#include "tst_accounts_session.moc"
