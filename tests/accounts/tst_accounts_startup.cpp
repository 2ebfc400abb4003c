// Start-up of the real corvane-gui with its account session: the account service address is
// checked before anything else, and the root view waits for the session, which asks the service
// (here a recording stand-in) who is signed in.

#include "support/loopback_server.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

using test_support::LoopbackServer;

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
};

QTEST_GUILESS_MAIN(TestAccountsStartup)
#include "tst_accounts_startup.moc"
