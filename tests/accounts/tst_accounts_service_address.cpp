// Where the account service is: the built-in address, or CORVANE_ACCOUNT_SERVICE_URL when it names
// an https address or plain http on a loopback host.

#include "accounts/account_service_address.h"
#include "protocol/account/endpoints/client.h"

#include <QTest>

using namespace corvane;

class TestAccountsServiceAddress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void host_data() {
        QTest::addColumn<QString>("value");    // "<unset>" leaves the variable out
        QTest::addColumn<QString>("expected"); // "" when refused
        const QString builtIn = QString::fromLatin1(account::Client::builtInHost.data(),
                                                    qsizetype(account::Client::builtInHost.size()));
        QTest::newRow("unset") << "<unset>" << builtIn;
        QTest::newRow("empty") << "" << builtIn;
        QTest::newRow("https") << "https://accounts.example.org/"
                               << "https://accounts.example.org/";
        QTest::newRow("https gets slash") << "https://accounts.example.org:8443/api"
                                          << "https://accounts.example.org:8443/api/";
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8087/"
                                        << "http://127.0.0.1:8087/";
        QTest::newRow("http 127.1.2.3") << "http://127.1.2.3:80"
                                        << "http://127.1.2.3:80/";
        QTest::newRow("http localhost") << "http://LocalHost:9000/"
                                        << "http://localhost:9000/";
        QTest::newRow("http ::1") << "http://[::1]:9000/"
                                  << "http://[::1]:9000/";
        QTest::newRow("http elsewhere") << "http://accounts.example.org/"
                                        << "";
        QTest::newRow("http private net") << "http://192.168.1.5/"
                                          << "";
        QTest::newRow("http localhost lookalike") << "http://localhost.example.org/"
                                                  << "";
        QTest::newRow("ftp") << "ftp://accounts.example.org/"
                             << "";
        QTest::newRow("no scheme") << "accounts.example.org"
                                   << "";
        QTest::newRow("relative") << "/accounts/"
                                  << "";
        QTest::newRow("garbage") << "https://exa mple.org/"
                                 << "";
        QTest::newRow("credentials") << "https://user:pw-canary@accounts.example.org/"
                                     << "";
        QTest::newRow("query") << "https://accounts.example.org/?x=1"
                               << "";
    }
    void host() {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        EnvironmentMap environment{{"HOME", "/home/dev"}};
        if (value != "<unset>") {
            environment["CORVANE_ACCOUNT_SERVICE_URL"] = value.toStdString();
        }
        if (!expected.isEmpty()) {
            QCOMPARE(QString::fromStdString(accountServiceHost(environment)), expected);
            return;
        }
        try {
            accountServiceHost(environment);
            QFAIL("accepted");
        } catch (const AccountServiceAddressError& error) {
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.startsWith("CORVANE_ACCOUNT_SERVICE_URL "), qPrintable(message));
            QVERIFY(!message.contains('\n'));
            QVERIFY(!message.contains("pw-canary"));
        }
    }
};

QTEST_GUILESS_MAIN(TestAccountsServiceAddress)
#include "tst_accounts_service_address.moc"
