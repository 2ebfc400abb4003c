// Readying the credential store ahead of the first read: with the test's running store it joins the
// session bus, and what is written and read while it runs, and afterwards, is the store's own. The
// entry read ahead is what the store holds for exactly that entry, handed over once, and never an
// entry changed since.

#include "accounts/credential_store.h"
#include "accounts/credential_store_warm_up.h"
#include "client/call_test_support.h"

#include <QTest>
#include <QUuid>

#include <chrono>
#include <optional>
#include <string>

using namespace corvane;
using corvane::credential_store::Status;

namespace {

constexpr std::chrono::seconds patience{10};

QString freshService() {
    return "corvane-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

class TestCredentialStoreWarmUp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storeServesReadsMeanwhileAndAfter() {
        const QString service = "corvane-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString entry = QStringLiteral("warm_up_entry");
        // Racing the warm-up: the first jobs may run before, during or after it.
        credential_store::warmUpInBackground();
        QCOMPARE(resultOf(credential_store::write(service, entry, QStringLiteral("first value"))),
                 Status::ok);
        QCOMPARE(resultOf(credential_store::read(service, entry)).text,
                 std::optional<QString>("first value"));

        QVERIFY(credential_store::warmUp());
        QVERIFY(credential_store::warmUp()); // again: nothing more to do, still ready
        QCOMPARE(resultOf(credential_store::write(service, entry, QStringLiteral("second value"))),
                 Status::ok);
        QCOMPARE(resultOf(credential_store::read(service, entry)).text,
                 std::optional<QString>("second value"));
        QCOMPARE(resultOf(credential_store::remove(service, entry)), Status::ok);
        QCOMPARE(resultOf(credential_store::read(service, entry)).status, Status::notFound);
    }

    void readAheadHandsOverWhatIsStored_data() {
        QTest::addColumn<QString>("stored"); // empty: nothing is written
        QTest::addColumn<QString>("asked");  // the entry taken
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<std::optional<QString>>("taken");
        QTest::addColumn<std::optional<QString>>("left"); // what taking the entry read ahead finds then
        const QString entry = QStringLiteral("corvane_authentication_key_production");
        QTest::newRow("stored text") << "7:secret key text" << entry << QByteArray()
                                     << std::optional<QString>("7:secret key text")
                                     << std::optional<QString>();
        QTest::newRow("text beyond ASCII")
            << QString::fromUtf8("8:ключ ✓ 鍵") << entry << QByteArray()
            << std::optional<QString>(QString::fromUtf8("8:ключ ✓ 鍵")) << std::optional<QString>();
        QTest::newRow("nothing stored")
            << QString() << entry << QByteArray() << std::optional<QString>() << std::optional<QString>();
        QTest::newRow("another entry asked") << "9:key"
                                             << "corvane_authentication_key_development" << QByteArray()
                                             << std::optional<QString>() << std::optional<QString>("9:key");
        // There QtKeychain keeps its entries in the desktop's wallet: nothing is read ahead here.
        QTest::newRow("a wallet desktop")
            << "10:key" << entry << QByteArray("KDE") << std::optional<QString>() << std::optional<QString>();
    }

    void readAheadHandsOverWhatIsStored() {
        QFETCH(QString, stored);
        QFETCH(QString, asked);
        QFETCH(QByteArray, desktop);
        QFETCH(std::optional<QString>, taken);
        QFETCH(std::optional<QString>, left);
        const QString service = freshService();
        const QString entry = QStringLiteral("corvane_authentication_key_production");
        if (!stored.isEmpty()) {
            QCOMPARE(resultOf(credential_store::write(service, entry, stored)), Status::ok);
        }
        const QByteArray desktopBefore = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        credential_store::warmUpInBackground(service.toStdString(), entry.toStdString());
        qputenv("XDG_CURRENT_DESKTOP", desktopBefore);

        const std::optional<std::string> text =
            credential_store::takeReadAhead(service.toStdString(), asked.toStdString(), patience);
        QCOMPARE(text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt, taken);
        // Once: afterwards the store is asked again.
        const std::optional<std::string> then =
            credential_store::takeReadAhead(service.toStdString(), entry.toStdString(), patience);
        QCOMPARE(then ? std::optional<QString>(QString::fromStdString(*then)) : std::nullopt, left);
        QVERIFY(!credential_store::takeReadAhead(service.toStdString(), entry.toStdString(), patience));
        QCOMPARE(resultOf(credential_store::read(service, entry)).text,
                 stored.isEmpty() ? std::nullopt : std::optional<QString>(stored));
        QCOMPARE(resultOf(credential_store::remove(service, entry)), Status::ok);
    }

    void readAnswersFromTheReadAhead() {
        const QString service = freshService();
        const QString entry = QStringLiteral("read_ahead_entry");
        QCOMPARE(resultOf(credential_store::write(service, entry, QStringLiteral("kept"))), Status::ok);
        credential_store::warmUpInBackground(service.toStdString(), entry.toStdString());
        const credential_store::ReadResult read = resultOf(credential_store::read(service, entry));
        QCOMPARE(read.status, Status::ok);
        QCOMPARE(read.text, std::optional<QString>("kept"));
        // The read took it: nothing is left to take.
        QVERIFY(!credential_store::takeReadAhead(service.toStdString(), entry.toStdString(), patience));
        QCOMPARE(resultOf(credential_store::remove(service, entry)), Status::ok);
    }

    void entryChangedMeanwhileIsAskedAgain_data() {
        QTest::addColumn<bool>("removed"); // removed, or written anew
        QTest::newRow("written anew") << false;
        QTest::newRow("removed") << true;
    }

    void entryChangedMeanwhileIsAskedAgain() {
        QFETCH(bool, removed);
        const QString service = freshService();
        const QString entry = QStringLiteral("read_ahead_entry");
        QCOMPARE(resultOf(credential_store::write(service, entry, QStringLiteral("old"))), Status::ok);
        credential_store::warmUpInBackground(service.toStdString(), entry.toStdString());
        // Before, during or after the read ahead's own lookup: it is dropped either way.
        if (removed) {
            QCOMPARE(resultOf(credential_store::remove(service, entry)), Status::ok);
            QCOMPARE(resultOf(credential_store::read(service, entry)).status, Status::notFound);
        } else {
            QCOMPARE(resultOf(credential_store::write(service, entry, QStringLiteral("new"))), Status::ok);
            QCOMPARE(resultOf(credential_store::read(service, entry)).text, std::optional<QString>("new"));
            QCOMPARE(resultOf(credential_store::remove(service, entry)), Status::ok);
        }
    }
};

QTEST_GUILESS_MAIN(TestCredentialStoreWarmUp)
#include "tst_accounts_credential_store_warm_up.moc"
