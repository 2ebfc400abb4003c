/*
 * Checks the helpers that work on session logs: building a filter from the user's choice,
 * detecting errors, grouping entries under their messages and sorting entries by their order
 * number. Small factories build the records in memory, and their order numbers serve as
 * identities, so a list of results can be compared as a list of numbers. Filters are compared as
 * short texts made by describe. Records are shared through pointers, and the sorting test depends
 * on that: it sorts through one vector and reads the result through its own pointers.
 */
#include "extensions/session_log_filter_rule.h"
#include "extensions/session_log_info_extension.h"

#include <QtTest>

using namespace corvane;

// Lets the error detection table carry whole session records as a column; the macro must be used
// at global scope with the fully qualified name.
Q_DECLARE_METATYPE(std::shared_ptr<corvane::SessionLogInfo>)

namespace {

// Without a messageId the entry belongs to no message. The session id defaults to 7, the same
// value the query and message factories set, so entries match unless a test asks for another
// session.
std::shared_ptr<LogEntry> logEntry(std::int64_t order, std::optional<std::int64_t> messageId = {},
                                   std::int64_t sessionLogId = 7, bool failed = false) {
    auto entry = std::make_shared<LogEntry>();
    entry->sessionLogId = sessionLogId;
    entry->messageId = messageId;
    entry->message = "log " + std::to_string(order);
    entry->order = order;
    if (failed) {
        entry->error = "boom";
    }
    return entry;
}

std::shared_ptr<QueryLogEntry> query(std::int64_t order, std::optional<std::int64_t> messageId = {},
                                     bool failed = false) {
    auto entry = std::make_shared<QueryLogEntry>();
    entry->sessionLogId = 7;
    entry->messageId = messageId;
    entry->query = "q" + std::to_string(order);
    entry->order = order;
    if (failed) {
        entry->error = "boom";
    }
    return entry;
}

std::shared_ptr<MessageLogEntry> message(std::int64_t order, std::int64_t messageId, bool failed = false) {
    auto entry = std::make_shared<MessageLogEntry>();
    entry->sessionLogId = 7;
    entry->messageId = messageId;
    entry->endpoint = "chat";
    entry->messageName = "m" + std::to_string(messageId);
    entry->order = order;
    if (failed) {
        entry->error = "boom";
    }
    return entry;
}

// The session record gets no id here. Grouping therefore has to work from the session and message
// ids that the entries themselves carry.
std::shared_ptr<SessionLogInfo> session(std::optional<std::string> error = {}) {
    auto info = std::make_shared<SessionLogInfo>();
    info->sessionLogEntry = std::make_shared<SessionLogEntry>();
    info->sessionLogEntry->error = std::move(error);
    return info;
}

// Works for log, query and message entries alike, since it needs nothing but their order field.
// The sequence is kept as it is, which is what lets the sorting test see a wrong order.
template <class Entry> QList<qint64> orders(const std::vector<std::shared_ptr<Entry>>& entries) {
    QList<qint64> out;
    for (const auto& e : entries) {
        out << e->order;
    }
    return out;
}

// The filter as "endpoint|method|slow error open", "none" when there is no filter.
QString describe(const std::shared_ptr<SessionLogFilter>& filter) {
    if (!filter) {
        return "none";
    }
    QString flags;
    flags += filter->slow ? 'S' : '-';
    flags += filter->error ? 'E' : '-';
    flags += filter->open ? 'O' : '-';
    // "(any)" stands for a field without a value, so a filter holding an empty string instead
    // would read differently and fail. The "|extra" suffix appears in no expected text, which
    // requires futureCall and lastSessionLogId to stay unset.
    return QString::fromStdString(filter->endpoint.value_or("(any)") + '|' +
                                  filter->method.value_or("(any)")) +
           '|' + flags + (filter->futureCall || filter->lastSessionLogId ? "|extra" : "");
}

} // namespace

class TestSessionLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buildsFilters_data() {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("slow");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("filter");
        QTest::newRow("nothing chosen") << ""
                                        << "" << false << false << false << "none";
        QTest::newRow("slow only") << ""
                                   << "" << false << true << false << "(any)|(any)|S--";
        QTest::newRow("error only") << ""
                                    << "" << false << false << true << "(any)|(any)|-E-";
        // All three flags are chosen, but the expected filter keeps only open: "--O" rather than
        // "SEO".
        QTest::newRow("open cancels slow and error") << ""
                                                     << "" << true << true << true << "(any)|(any)|--O";
        QTest::newRow("endpoint with any method") << "greeting"
                                                  << "" << false << false << false << "greeting|(any)|---";
        QTest::newRow("endpoint and method") << "greeting"
                                             << "hello" << false << true << true << "greeting|hello|SE-";
        QTest::newRow("method alone still filters")
            << ""
            << "hello" << false << false << false << "(any)|hello|---";
    }
    void buildsFilters() {
        QFETCH(QString, endpoint);
        QFETCH(QString, method);
        QFETCH(bool, open);
        QFETCH(bool, slow);
        QFETCH(bool, error);
        QFETCH(QString, filter);
        // The braces fill the members by position, and three of them are bools in a row.
        // Reordering them in the struct would still compile here while swapping what the columns
        // mean.
        const SessionLogFilterChoice choice{endpoint.toStdString(), method.toStdString(), open, slow, error};
        QCOMPARE(describe(makeSessionLogFilter(choice)), filter);
    }

    void everyFilterIsANewRecord() {
        const SessionLogFilterChoice choice{"", "", false, true, false};
        // Compares the two pointers, not the contents: equal choices must still give separate
        // objects, so changing one filter cannot alter another.
        QVERIFY(makeSessionLogFilter(choice) != makeSessionLogFilter(choice));
    }

    void detectsErrors_data() {
        QTest::addColumn<std::shared_ptr<SessionLogInfo>>("info");
        QTest::addColumn<bool>("expected");
        auto clean = session();
        // Failed log and query entries alone do not make a session count as failed. The message
        // added below has no error, so the expected result is false.
        clean->logs = {logEntry(1, {}, 7, true)};
        clean->queries = {query(1, {}, true)};
        clean->messages = {message(1, 1)};
        QTest::newRow("only log and query errors") << clean << false;
        QTest::newRow("session error") << session("failed") << true;
        auto failedMessage = session();
        // The failed message comes second, so a check that looked at just the first message would
        // miss it.
        failedMessage->messages = {message(1, 1), message(2, 2, true)};
        QTest::newRow("a failed message") << failedMessage << true;
        // Its sessionLogEntry pointer stays null, so this row also checks that hasError does not
        // dereference it blindly.
        auto bare = std::make_shared<SessionLogInfo>(); // no session record at all
        QTest::newRow("no session record") << bare << false;
    }
    void detectsErrors() {
        QFETCH(std::shared_ptr<SessionLogInfo>, info);
        QFETCH(bool, expected);
        QCOMPARE(hasError(*info), expected);
    }

    // Two messages and five log entries: three of the first message, one of the second, one of none.
    void groupsEntriesUnderTheirMessages() {
        auto info = session();
        info->messages = {message(1, 10), message(2, 20)};
        info->logs = {logEntry(1, 10), logEntry(2, 20), logEntry(3, 10),
                      logEntry(4),     logEntry(5, 10), logEntry(6, 10, 8)}; // last: other session
        // Query 2 has no message id and appears under neither message. Queries 1 and 3 both go to
        // message 20, leaving message 10 with an empty list rather than dropping it from the
        // result.
        info->queries = {query(1, 20), query(2), query(3, 20)};
        const auto extended = extendedMessageLog(*info);
        QCOMPARE(extended.size(), std::size_t(2));
        // The group refers to the very same message object, as this compares pointers.
        QCOMPARE(extended[0].message, info->messages[0]);
        // Log 6 also carries message id 10 but belongs to session 8, so matching by message id
        // alone would wrongly give 1, 3, 5, 6. Log 4 has no message and is left out.
        QCOMPARE(orders(extended[0].logs), (QList<qint64>{1, 3, 5}));
        QVERIFY(extended[0].queries.empty());
        QCOMPARE(orders(extended[1].logs), (QList<qint64>{2}));
        QCOMPARE(orders(extended[1].queries), (QList<qint64>{1, 3}));
        QVERIFY(extendedMessageLog(*session()).empty());
    }

    void sortsEntriesButNotSessions() {
        auto first = session("first");
        first->logs = {logEntry(3), logEntry(1), logEntry(2)};
        // The values tell numeric order from text order: sorted as texts, 10 would come before 2.
        first->queries = {query(2), query(-1), query(10)};
        first->messages = {message(5, 1), message(4, 2)};
        auto second = session("second");
        second->logs = {logEntry(9), logEntry(8)};
        // The vector holds copies of the pointers, not of the sessions, so sorting through it is
        // visible through first and second below.
        const std::vector<std::shared_ptr<SessionLogInfo>> sessions{first, second};
        sortSessionLogEntries(sessions);
        // The sessions keep their places although their entries move; they are not rearranged by
        // the entries they contain.
        QCOMPARE(sessions[0], first);
        QCOMPARE(orders(first->logs), (QList<qint64>{1, 2, 3}));
        QCOMPARE(orders(first->queries), (QList<qint64>{-1, 2, 10}));
        QCOMPARE(orders(first->messages), (QList<qint64>{4, 5}));
        QCOMPARE(orders(second->logs), (QList<qint64>{8, 9}));
    }
};

QTEST_GUILESS_MAIN(TestSessionLog)
#include "tst_extensions_session_log.moc"
