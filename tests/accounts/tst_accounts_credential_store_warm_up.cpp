// Readying the credential store ahead of the first read: with the test's running store it joins the
// session bus, and what is written and read while it runs, and afterwards, is the store's own.

#include "accounts/credential_store.h"
#include "accounts/credential_store_warm_up.h"
#include "client/call_test_support.h"

#include <QTest>
#include <QUuid>

using namespace corvane;
using corvane::credential_store::Status;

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
};

QTEST_GUILESS_MAIN(TestCredentialStoreWarmUp)
#include "tst_accounts_credential_store_warm_up.moc"
