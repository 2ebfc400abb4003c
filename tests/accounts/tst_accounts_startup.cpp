// Start-up of the real corvane-gui with its account session: the account service address is
// checked before anything else, and the root view waits for the session, which asks the service
// (here a recording stand-in) who is signed in.

#include "support/loopback_server.h"
#include "support/project_folder.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using test_support::LoopbackServer;

namespace {

const char* const userJson = R"({"id":2,"userIdentifier":"lu@shop.example","email":"lu@shop.example",)"
                             R"("created":"2026-03-01T10:00:00.000Z","scopeNames":[],"blocked":false})";
const char* const sessionsJson =
    R"({"sessionLog":[{"sessionLogEntry":{"id":7,"serverId":"default","time":"2026-03-05T14:07:09.100Z",)"
    R"("touched":"2026-03-05T14:07:09.100Z"},"queries":[],"logs":[],"messages":[]}]})";

// How many requests asked for the session log.
int sessionLogRequests(const LoopbackServer& server) {
    int count = 0;
    for (const LoopbackServer::Request& request : server.requests()) {
        count += request.body.find(R"("method":"getSessionLog")") != std::string::npos ? 1 : 0;
    }
    return count;
}

} // namespace

class TestAccountsStartup : public QObject {
    Q_OBJECT

    static QProcessEnvironment environment(const QString& configHome) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        return env;
    }

private Q_SLOTS:
    void refusedAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("http elsewhere") << "http://accounts.example.org/";
        QTest::newRow("not an address") << "accounts";
        QTest::newRow("ftp") << "ftp://127.0.0.1/";
    }
    void refusedAddress() {
        QFETCH(QString, address);
        QTemporaryDir config;
        QProcess process;
        QProcessEnvironment env = environment(config.path());
        env.insert(QStringLiteral("CORVANE_ACCOUNT_SERVICE_URL"), address);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(CORVANE_GUI), {});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 2);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.startsWith("CORVANE_ACCOUNT_SERVICE_URL ") && err.count('\n') == 1, qPrintable(err));
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), QString());
    }

    // A first start asks the service without a key, and only then runs on (with its window).
    void firstStartAsksService() {
        LoopbackServer server;
        server.setAnswer(200, "null");
        QTemporaryDir config;
        QProcess process;
        QProcessEnvironment env = environment(config.path());
        env.insert(QStringLiteral("CORVANE_ACCOUNT_SERVICE_URL"), QString::fromStdString(server.host()));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(CORVANE_GUI), {});
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!server.requests().empty(), 15000);
        const auto request = server.requests().front();
        QCOMPARE(request.path, std::string("/corvane_auth.status"));
        QVERIFY(request.body.find(R"("method":"getUserInfo")") != std::string::npos);
        QVERIFY(!request.hasAuthorization);
        // The answer is stored: the session's entries appear in the tool's preferences.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile(config.filePath("Corvane/corvane-gui.conf")).exists() &&
                [&] {
                    QFile file(config.filePath("Corvane/corvane-gui.conf"));
                    return file.open(QIODevice::ReadOnly) &&
                           file.readAll().contains("corvane_userinfo_key_production_version=2");
                }(),
            10000);
        QCOMPARE(process.state(), QProcess::Running);
        process.kill();
        process.waitForFinished(5000);
    }

    // A start with the last run's user signed in opens a project's sessions page: the sessions are
    // asked for once (the page takes over what start-up asked for while the account service
    // confirmed the user) and shown. Signed out, the sign-in page asks for no sessions at all.
    void sessionsAskedForOnceAtStart_data() {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("signed out") << false;
    }
    void sessionsAskedForOnceAtStart() {
        QFETCH(bool, signedIn);
        // One stand-in for both services: the account service's status call and the project's
        // insights endpoint.
        LoopbackServer server({200, "null"});
        server.answer("getUserInfo", {200, signedIn ? userJson : "null"});
        server.answer("getSessionLog", {200, sessionsJson});
        QTemporaryDir config;
        const QString project = test_support::writeProjectFolder(
            config.path(), "shop_server",
            test_support::ProjectFolder::named("shop_server", {"development"}, server.port())
                .with("passwords.yaml", "shared:\n  serviceSecret: test-secret\n"));
        {
            QSettings prefs(config.filePath("Corvane/corvane-gui.conf"), QSettings::IniFormat);
            prefs.setValue("projects", QStringList{project});
            prefs.setValue("current_project_path", project);
            if (signedIn) {
                prefs.setValue("corvane_userinfo_key_production", QString::fromUtf8(userJson));
                prefs.setValue("corvane_userinfo_key_production_version", 2);
            }
        }
        QProcess process;
        QProcessEnvironment env = environment(config.path());
        env.insert(QStringLiteral("CORVANE_ACCOUNT_SERVICE_URL"), QString::fromStdString(server.host()));
        // Quits after the first frame: with the sessions listed when signed in, else the sign-in page.
        env.insert(QStringLiteral("CORVANE_REPORT_FIRST_FRAME"), signedIn ? "content" : "1");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(CORVANE_GUI), {});
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(QString::fromUtf8(process.readAllStandardOutput()).contains("first-frame-ms "));
        QCOMPARE(sessionLogRequests(server), signedIn ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestAccountsStartup)
#include "tst_accounts_startup.moc"
