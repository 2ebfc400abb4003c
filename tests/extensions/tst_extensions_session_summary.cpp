/*
 * Checks the one-line summary of a session: local time, call name, id, duration or open state,
 * counts, and the error if there is one. Sessions are written as JSON and decoded through the
 * protocol, so optional fields can be left out as needed. The table compares complete lines, while
 * a separate test checks how a long error is cut. The time zone has to be fixed before any line is
 * made, which happens in initTestCase, run by Qt Test ahead of the other functions.
 */
#include "extensions/session_summary.h"
#include "protocol/service/protocol.h"

#include <QtTest>

#include <ctime>

using namespace corvane;

Q_DECLARE_METATYPE(std::shared_ptr<corvane::SessionLogInfo>)

namespace {

// A session as the server sends it: the entry's extra fields and the three lists.
std::shared_ptr<SessionLogInfo> session(const std::string& entryFields, const std::string& queries = "[]",
                                        const std::string& logs = "[]", const std::string& messages = "[]") {
    // The extra fields follow two fixed ones, so they must be JSON members separated by commas
    // with none at either end. The separating comma is added here, and left out when there are no
    // extra fields.
    const std::string entry =
        R"({"serverId":"0","time":"2024-03-05T14:07:09.250Z","touched":"2024-03-05T14:07:10.000Z")" +
        (entryFields.empty() ? std::string() : "," + entryFields) + "}";
    return service::Protocol::instance().decode<std::shared_ptr<SessionLogInfo>>(
        R"({"sessionLogEntry":)" + entry + R"(,"queries":)" + queries + R"(,"logs":)" + logs +
        R"(,"messages":)" + messages + "}");
}

const std::string oneQuery =
    R"([{"serverId":"0","sessionLogId":1,"query":"SELECT 1","duration":0.01,"slow":false,"order":0}])";
const std::string twoLogs =
    R"([{"sessionLogId":1,"serverId":"0","time":"2024-03-05T14:07:09.300Z","logLevel":1,"message":"a","order":0},)"
    R"({"sessionLogId":1,"serverId":"0","time":"2024-03-05T14:07:09.400Z","logLevel":3,"message":"b",)"
    R"("error":"ignored: a log error does not count","order":1}])";
// The text is inserted just before another member, so it must either be empty or end with its own
// comma, as in "error":"late", including that last comma.
std::string messages(const std::string& secondError) {
    return R"([{"sessionLogId":1,"serverId":"0","messageId":1,"endpoint":"chat","messageName":"Join",)"
           R"("duration":0.1,"slow":false,"order":0},)"
           R"({"sessionLogId":1,"serverId":"0","messageId":2,"endpoint":"chat","messageName":"Post",)"
           R"("duration":0.1,)" +
           secondError + R"("slow":false,"order":1}])";
}

} // namespace

class TestSessionSummary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Times read in local time: pin the zone so the expected texts hold on any machine.
        qputenv("TZ", "CET-1");
        // Makes the C library read TZ again. In this notation the sign is reversed: CET-1 is one
        // hour ahead of UTC, with no summer time, so 14:07:09Z is shown as 15:07:09.
        tzset();
    }

    void summary_data() {
        QTest::addColumn<std::shared_ptr<SessionLogInfo>>("info");
        QTest::addColumn<QString>("expected");
        // The stored numQueries of 3 wins over the query list, which has one element. The line
        // break and tab in the error collapse into one space, and the white space at its end is
        // dropped.
        QTest::newRow("failed slow call")
            << session(R"("id":1234,"endpoint":"orders","method":"placeOrder",)"
                       R"("duration":1.5,"numQueries":3,"slow":true,)"
                       R"("error":"Bad state:\r\n\tOrder 12 is gone  \n")",
                       oneQuery, twoLogs)
            << "2024-03-05 15:07:09 orders.placeOrder #1234: 1.50 s, 3 queries, 2 log "
               "entries, slow, error: Bad state: Order 12 is gone";
        // Without numQueries the queries in the list are counted. A count of one takes the
        // singular, and an open session shows "open" in place of a duration.
        QTest::newRow("open stream, counts of one")
            << session(
                   R"("id":7,"endpoint":"chat","method":"connect","isOpen":true)", oneQuery,
                   R"([{"sessionLogId":1,"serverId":"0","time":"2024-03-05T14:07:09.300Z","logLevel":1,)"
                   R"("message":"a","order":0}])",
                   R"([{"sessionLogId":1,"serverId":"0","messageId":1,"endpoint":"chat","messageName":"Join",)"
                   R"("duration":0.1,"slow":false,"order":0}])")
            << "2024-03-05 15:07:09 chat.connect #7: open, 1 query, 1 log entry, 1 message";
        // The session has no error of its own, so the failing message supplies it along with its
        // name. The duration 0.004 is rounded to 0.00, and without an id the "#" part disappears.
        QTest::newRow("failed message names itself")
            << session(R"("endpoint":"chat","method":"connect","duration":0.004)", "[]", "[]",
                       messages(R"("error":"Post\nrejected",)"))
            << "2024-03-05 15:07:09 chat.connect: 0.00 s, 0 queries, 0 log entries, 2 messages, error in "
               "chat.Post: "
               "Post rejected";
        QTest::newRow("session error wins over a message's")
            << session(R"("endpoint":"chat","error":"closed")", "[]", "[]", messages(R"("error":"late",)"))
            << "2024-03-05 15:07:09 chat: 0 queries, 0 log entries, 2 messages, error: closed";
        // A missing endpoint leaves the method without a leading dot. With no messages their count
        // is left out, while zero queries and log entries are still shown.
        QTest::newRow("no endpoint, method only, no id")
            << session(R"("method":"tick","duration":2,"slow":false,"isOpen":false)")
            << "2024-03-05 15:07:09 tick: 2.00 s, 0 queries, 0 log entries";
        QTest::newRow("nothing named")
            << session("") << "2024-03-05 15:07:09 (no endpoint): 0 queries, 0 log entries";
    }

    void summary() {
        QFETCH(std::shared_ptr<SessionLogInfo>, info);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(sessionSummaryLine(*info)), expected);
    }

    // A long error is cut by characters, never inside one, and the line stays one line.
    void longErrorIsCutWhole() {
        // 300 characters of two bytes each, a line break after every 49.
        std::string escaped;
        // Every fiftieth character is a line break: i = 49, 99, 149 and so on. It is written as a
        // JSON escape, because a raw line break is not allowed inside a JSON string.
        for (int i = 0; i < 300; ++i) {
            escaped += i % 50 == 49 ? "\\n" : "é";
        }
        const auto info =
            session(std::string(R"("endpoint":"e","method":"m","error":)") + '"' + escaped + '"');
        const QString line = QString::fromStdString(sessionSummaryLine(*info));
        QVERIFY(!line.contains('\n'));
        QVERIFY(line.endsWith(QStringLiteral("…")));
        // Skips the 7 characters of "error: " so that just the shown error text is measured.
        const QString shownError = line.mid(line.indexOf(QStringLiteral("error: ")) + 7);
        // The extra one is the ellipsis. The size counts UTF-16 units, and each character used
        // here takes exactly one.
        QCOMPARE(shownError.size(), qsizetype(kSummaryErrorLength) + 1);
        // The kept part is 196 letters plus 4 spaces, 200 characters: the breaks at 49, 99, 149
        // and 199 became spaces. Cutting by bytes would keep only about half as many letters.
        QCOMPARE(shownError.count(QChar(0x00E9)), qsizetype(196));
        QCOMPARE(shownError.count(' '), qsizetype(4));
        // Valid UTF-8 throughout: decoding and encoding again gives the same bytes.
        QCOMPARE(line.toStdString(), sessionSummaryLine(*info));
    }
};

QTEST_GUILESS_MAIN(TestSessionSummary)
#include "tst_extensions_session_summary.moc"
