/*
 * Checks how failed sessions are gathered into groups that share a cause. failureOf picks the one
 * error that stands for a session; failureSignature splits it into a kind and a message with
 * numbers and ids masked, and adds the innermost stack frame from the project's own package.
 * groupFailures combines both and collects the sessions whose three signature parts agree. The
 * tests follow that path from the masking of a single line up to whole groups, using sessions
 * built by the helpers below.
 */
#include "extensions/failure_groups.h"

#include <QtTest>

using namespace corvane;

namespace {

// A trace that passes through the framework before it reaches the project's own code.
const char* const orderTrace =
    "#0      Pool.run (package:corvane/src/database/pool.dart:88:3)\n"
    "#1      OrderRepo.find (package:shop_server/src/order_repo.dart:12:3)\n"
    "#2      OrderEndpoint.get (package:shop_server/src/endpoints/order.dart:40:7)\n"
    "#3      _rootRun (dart:async/zone.dart:1399:13)\n";

// Minutes after a fixed instant, so expected times do not depend on the clock. The factors are
// widened first because the seconds in microseconds, 1.7e15, do not fit in 32 bits.
DateTime at(int minute) {
    return DateTime::fromMicrosecondsSinceEpoch(std::int64_t(1'700'000'000) * 1'000'000 +
                                                std::int64_t(minute) * 60'000'000);
}

// A session without an error and with no messages, queries or logs, which therefore counts as not
// failed until a test adds something.
std::shared_ptr<SessionLogInfo> session(std::int64_t id, int minute, const char* endpoint,
                                        const char* method) {
    auto info = std::make_shared<SessionLogInfo>();
    info->sessionLogEntry = std::make_shared<SessionLogEntry>();
    info->sessionLogEntry->id = id;
    info->sessionLogEntry->time = at(minute);
    info->sessionLogEntry->endpoint = endpoint;
    info->sessionLogEntry->method = method;
    return info;
}

// The default trace gives failures the same project frame, so they differ just in what a test
// passes.
std::shared_ptr<SessionLogInfo> failed(std::int64_t id, int minute, const char* endpoint, const char* method,
                                       std::string error, std::string trace = orderTrace) {
    auto info = session(id, minute, endpoint, method);
    info->sessionLogEntry->error = std::move(error);
    info->sessionLogEntry->stackTrace = std::move(trace);
    return info;
}

} // namespace

Q_DECLARE_METATYPE(std::shared_ptr<SessionLogInfo>)

class TestFailureGroups : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mask_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("numbers") << "Order 7 not found after 250 ms"
                                 << "Order <n> not found after <n> ms";
        // Details after the first line would otherwise split failures that belong together.
        QTest::newRow("first line only") << "Order 7 not found\nat line 12"
                                         << "Order <n> not found";
        // Blank lines are skipped before the first line is chosen; taking the text up to the first
        // newline would give an empty result here.
        QTest::newRow("leading blank lines and spaces") << "\n  Order 7  \n"
                                                        << "Order <n>";
        // The parts joined by dashes are masked as one. Taken singly, 426614174000 would become a
        // number, while other parts mix digits and letters.
        QTest::newRow("uuid is one id") << "Cart 123e4567-e89b-12d3-a456-426614174000 is gone"
                                        << "Cart <id> is gone";
        QTest::newRow("hash") << "token deadbeef42 expired"
                              << "token <id> expired";
        // Both words consist of the letters a to f, but without a digit they are taken as words.
        QTest::newRow("plain hex-looking word stays") << "decade facade"
                                                      << "decade facade";
        // Digits beside letters that are not hexadecimal are masked alone, so the "v" and "user_"
        // stay readable.
        QTest::newRow("digits inside a word") << "product:77 in v2 of user_12"
                                              << "product:<n> in v<n> of user_<n>";
        // On its own 12 would be a number, but the dash joins it to the id, and the whole run
        // becomes one placeholder.
        QTest::newRow("number joined to an id") << "key 12-ab34cd9"
                                                << "key <id>";
        // Colons and dots separate, so a duration gives four numbers and no id.
        QTest::newRow("times and reals") << "after 0:00:05.000000"
                                         << "after <n>:<n>:<n>.<n>";
        QTest::newRow("no numbers") << "Not allowed"
                                    << "Not allowed";
        // The text arrives as UTF-8, where ö, ß, ü and Ä take two bytes each; masking must let
        // those bytes through unbroken.
        QTest::newRow("non-ASCII kept") << "Größe 3 für Ärger"
                                        << "Größe <n> für Ärger";
        QTest::newRow("empty") << ""
                               << "";
    }
    void mask() {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(QString::fromStdString(maskedFirstLine(text.toStdString())), masked);
    }

    void signature_data() {
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("trace");
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("frame");
        const QString trace = QString::fromLatin1(orderTrace);
        // Frame #0 belongs to the corvane package and is passed over, so #1 is the innermost frame
        // of shop_server. Its position :12:3 is left out, and a shifted line does not start a new
        // group.
        QTest::newRow("kind, message, innermost own frame")
            << "StateError: Order 7 not found" << trace << "shop_server"
            << "StateError"
            << "Order <n> not found"
            << "OrderRepo.find (package:shop_server/src/order_repo.dart)";
        QTest::newRow("dotted kind") << "pg.PgException: deadlock detected" << QString() << "shop_server"
                                     << "pg.PgException"
                                     << "deadlock detected" << QString();
        // A single word with no colon is taken as the kind, and the message stays empty.
        QTest::newRow("a kind alone") << "TimeoutException" << QString() << "shop_server"
                                      << "TimeoutException" << QString() << QString();
        // "Bad state" contains a space and so cannot be a kind; the whole line, colon included,
        // becomes the message.
        QTest::newRow("words before the colon are no kind")
            << "Bad state: No element" << QString() << "shop_server" << QString() << "Bad state: No element"
            << QString();
        // Without a frame of its own package a failure still has its kind and message to be
        // grouped by.
        QTest::newRow("another project's package finds no frame") << "StateError: x" << trace << "blog_server"
                                                                  << "StateError"
                                                                  << "x" << QString();
        // An empty package name must match no frame; used as a plain prefix it would match the
        // first one.
        QTest::newRow("no project known") << "StateError: x" << trace << QString() << "StateError"
                                          << "x" << QString();
        // A trace that cannot be parsed gives an empty frame and not an error.
        QTest::newRow("unreadable trace") << "StateError: x"
                                          << "not a trace\nat all"
                                          << "shop_server"
                                          << "StateError"
                                          << "x" << QString();
    }
    void signature() {
        QFETCH(QString, error);
        QFETCH(QString, trace);
        QFETCH(QString, package);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QFETCH(QString, frame);
        const FailureSignature s =
            failureSignature(error.toStdString(), trace.toStdString(), package.toStdString());
        QCOMPARE(QString::fromStdString(s.kind), kind);
        QCOMPARE(QString::fromStdString(s.message), message);
        QCOMPARE(QString::fromStdString(s.frame), frame);
    }

    // Which failure of a session counts: its own, else its first failed message, else its first
    // failed query; a failed log entry is none.
    void failureOfSession_data() {
        QTest::addColumn<std::shared_ptr<SessionLogInfo>>("session");
        QTest::addColumn<int>("source"); // -1: none
        QTest::addColumn<QString>("error");
        // A null argument leaves the entry without an error, which stands for a message that
        // succeeded.
        const auto message = [](const char* error) {
            auto m = std::make_shared<MessageLogEntry>();
            if (error) {
                m->error = error;
                m->stackTrace = "#0 a (package:shop_server/a.dart:1:1)";
            }
            return m;
        };
        const auto query = [](const char* error) {
            auto q = std::make_shared<QueryLogEntry>();
            if (error) {
                q->error = error;
            }
            return q;
        };
        auto own = failed(1, 0, "order", "get", "StateError: own");
        // The failed message is there to lose against the session's own error.
        own->messages = {message("message failed")};
        QTest::newRow("own error first") << own << int(FailureSource::session) << "StateError: own";
        auto viaMessage = session(2, 0, "updates", "stream");
        // The first message succeeded and is passed over, the second is chosen, and neither the
        // third nor the failed query may replace it.
        viaMessage->messages = {message(nullptr), message("Order 9 is not being tracked"), message("later")};
        viaMessage->queries = {query("query failed")};
        QTest::newRow("first failed message")
            << viaMessage << int(FailureSource::message) << "Order 9 is not being tracked";
        auto viaQuery = session(3, 0, "order", "list");
        viaQuery->queries = {query(nullptr), query("deadlock detected")};
        QTest::newRow("failed query") << viaQuery << int(FailureSource::query) << "deadlock detected";
        auto logOnly = session(4, 0, "order", "list");
        auto log = std::make_shared<LogEntry>();
        // An error in a log entry was recorded while the session went on, so it does not make the
        // session a failed one.
        log->error = "handled";
        logOnly->logs = {log};
        QTest::newRow("failed log entry is none") << logOnly << -1 << QString();
        QTest::newRow("nothing failed") << session(5, 0, "order", "list") << -1 << QString();
    }
    void failureOfSession() {
        QFETCH(std::shared_ptr<SessionLogInfo>, session);
        QFETCH(int, source);
        QFETCH(QString, error);
        const std::optional<SessionFailure> failure = failureOf(*session);
        // -1 marks "none", which works because the enumerators convert to values from zero up.
        QCOMPARE(failure.has_value(), source >= 0);
        if (failure) {
            QCOMPARE(int(failure->source), source);
            QCOMPARE(QString::fromStdString(failure->error), error);
        }
    }

    // Sessions that differ only in numbers and ids share a group; another frame or kind is another
    // group; a session whose only failure is a message counts under the message's error.
    void groups() {
        // Differs from the default trace in its project frame, so the same kind and message must
        // land in a group of their own.
        const char* const otherTrace = "#0      Cart.load (package:shop_server/src/cart.dart:9:1)\n";
        // Has no error of its own; it joins the group through its message, whose trace is the
        // default one.
        auto streamed = session(6, 4, "orderUpdates", "track");
        auto message = std::make_shared<MessageLogEntry>();
        message->error = "StateError: Order 11 not found";
        message->stackTrace = orderTrace;
        streamed->messages = {message};
        // Results refer to positions in this list, not to the ids. Five entries failed: 0, 2, 3, 4
        // and 5. Entry 1 succeeded, and the last has a null record, which has to be skipped before
        // its fields are read.
        const std::vector<std::shared_ptr<SessionLogInfo>> list{
            failed(10, 9, "order", "get", "StateError: Order 7 not found"),
            session(9, 8, "order", "get"),
            failed(8, 7, "cart", "load", "StateError: Order 3 not found", otherTrace),
            failed(7, 5, "order", "get", "StateError: Order 123 not found\nmore text"),
            streamed,
            failed(5, 2, "order", "list", "ArgumentError: Order 5 not found"),
            std::make_shared<SessionLogInfo>(), // no record
        };
        const std::vector<FailureGroup> groups = groupFailures(list, "shop_server");
        QCOMPARE(groups.size(), std::size_t(3));

        // The group with the most sessions comes first.
        const FailureGroup& top = groups[0];
        QCOMPARE(top.signature.kind, std::string("StateError"));
        QCOMPARE(top.signature.message, std::string("Order <n> not found"));
        QCOMPARE(top.signature.frame,
                 std::string("OrderRepo.find (package:shop_server/src/order_repo.dart)"));
        // Ids 10, 7 and 6. The texts name orders 7, 123 and 11, and one has a second line, yet
        // they mask to the same message.
        QCOMPARE(top.sessions, (std::vector<std::size_t>{0, 3, 4}));
        // The earliest time comes from the session that failed through its message, at minute 4.
        QCOMPARE(top.firstSeen, at(4));
        QCOMPARE(top.lastSeen, at(9));
        // Two of the three sessions came through order.get, which is listed once.
        QCOMPARE(top.callers, (std::vector<std::string>{"order.get", "orderUpdates.track"}));
        QCOMPARE(top.representative, std::size_t(0));
        QCOMPARE(top.failure.source, FailureSource::session);
        QCOMPARE(top.failure.error, std::string("StateError: Order 7 not found"));

        // Two groups of one: the later one first.
        QCOMPARE(groups[1].sessions, (std::vector<std::size_t>{2}));
        // Kind and message equal those of the top group; the frame alone separates them.
        QCOMPARE(groups[1].signature.frame, std::string("Cart.load (package:shop_server/src/cart.dart)"));
        QCOMPARE(groups[2].sessions, (std::vector<std::size_t>{5}));
        // Here message and frame equal those of the top group, and the kind makes the difference.
        QCOMPARE(groups[2].signature.kind, std::string("ArgumentError"));

        // The latest session is the representative, also when the list is not newest first.
        std::vector<std::shared_ptr<SessionLogInfo>> reversed(list.rbegin(), list.rend());
        const std::vector<FailureGroup> again = groupFailures(reversed, "shop_server");
        // Reversing seven entries moves position i to 6 - i, so 0, 3 and 4 become 6, 3 and 2,
        // reported in ascending order. The latest session, at minute 9, is now at position 6.
        QCOMPARE(again[0].sessions, (std::vector<std::size_t>{2, 3, 6}));
        QCOMPARE(again[0].representative, std::size_t(6));
        QVERIFY(groupFailures({}, "shop_server").empty());
    }
};

QTEST_APPLESS_MAIN(TestFailureGroups)
#include "tst_extensions_failure_groups.moc"
