// Which failures read as "could not connect": one rule for the error page and corvane-cli.

#include "business/config_not_set.h"
#include "business/failure_kind.h"
#include "client/call/corvane_client_exception.h"
#include "client/call/server_exception_record.h"
#include "protocol/service/file_not_found_exception.h"

#include <QTest>

#include <functional>

using namespace corvane;

// QTest::addColumn and QFETCH handle the factory type as a metatype. The macro specialises a Qt
// template, so it stands at global scope, outside any namespace.
Q_DECLARE_METATYPE(std::function<std::exception_ptr()>)

namespace {

// Rows store a factory instead of an exception, so one column can carry unrelated types. E is
// named by the caller and Args are deduced by value, which turns a string literal into a pointer
// that stays valid for the whole run.
template <class E, class... Args> std::function<std::exception_ptr()> failure(Args... args) {
    return [args...] { return std::make_exception_ptr(E(args...)); };
}

} // namespace

class TestFailureKind : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void classify_data() {
        QTest::addColumn<std::function<std::exception_ptr()>>("make");
        QTest::addColumn<bool>("couldNotConnect");
        // The server did not take part.
        QTest::newRow("connection refused")
            << failure<ConnectionFailure>("Connection refused: http://127.0.0.1:1/insights") << true;
        QTest::newRow("no connection within the connection time-out")
            << failure<ConnectionFailure>("No connection within 20 s to http://10.0.0.1:8081/insights")
            << true;
        // Compare the row with an exception record below: a bare 500 counts as not connected,
        // while a decoded record proves that the server itself answered.
        QTest::newRow("HTTP 500 without an exception record")
            << failure<CorvaneClientInternalServerError>() << true;
        QTest::newRow("HTTP 401") << failure<CorvaneClientUnauthorized>() << true;
        QTest::newRow("HTTP 404") << failure<CorvaneClientNotFound>() << true;
        QTest::newRow("other status")
            << failure<CorvaneClientException>(std::string("Unknown error, data: x"), 418) << true;
        // The request was sent and the server is up, just slow: not a connection problem.
        QTest::newRow("no answer within the time-out")
            << failure<TimeoutFailure>("No answer within 20 s from http://127.0.0.1:8081/insights") << false;
        QTest::newRow("exception record from the server") << std::function<std::exception_ptr()>([] {
            auto record = std::make_shared<FileNotFoundException>();
            return std::make_exception_ptr(ServerExceptionRecord(record));
        }) << false;
        QTest::newRow("answer that cannot be read")
            << failure<FormatError>("Unexpected end of JSON") << false;
        QTest::newRow("no connection configured") << failure<ConfigNotSet>() << false;
        // A thrown int does not derive from std::exception, so a classifier that caught just that
        // base would let it escape.
        QTest::newRow("not an exception class")
            << std::function<std::exception_ptr()>([] { return std::make_exception_ptr(42); }) << false;
        // Rethrowing a null exception_ptr is undefined, so the classifier has to handle this value
        // without rethrowing it.
        QTest::newRow("none") << std::function<std::exception_ptr()>([] { return std::exception_ptr(); })
                              << false;
    }
    void classify() {
        QFETCH(std::function<std::exception_ptr()>, make);
        QFETCH(bool, couldNotConnect);
        // Only equality with couldNotConnect is compared; the rows expecting false do not pin down
        // which other kind comes back.
        const FailureKind kind = classifyFailure(make());
        QCOMPARE(kind == FailureKind::couldNotConnect, couldNotConnect);
    }
};

QTEST_GUILESS_MAIN(TestFailureKind)
#include "tst_business_failure_kind.moc"
