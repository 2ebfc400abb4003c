/*
 * Checks four things done with session logs: building a filter from the user's choices, deciding
 * whether a session failed, grouping entries under stream messages, and sorting entries by
 * `order`. Most tests use small records made by the helpers at the top. The last one decodes a
 * large JSON answer instead, because the note that a list came in order is made by the reader.
 * Taking that note uses it up, so the test decodes the text twice: once to look at the note, once
 * to sort.
 */
#include "extensions/session_log_filter_rule.h"
#include "extensions/session_log_info_extension.h"
#include "protocol/service/protocol.h"
#include "protocol/service/session_log_result.h"

#include <QtTest>

#include <algorithm>

using namespace corvane;

// The type is written with its namespace and declared at global scope, as the macro requires, so
// that `detectsErrors` can use it as a column.
Q_DECLARE_METATYPE(std::shared_ptr<corvane::SessionLogInfo>)

// What is done to a session's log entries between reading and sorting.
enum class Change { none, replacedByReverse, reversedInPlace, entryAdded };
Q_DECLARE_METATYPE(Change)

namespace {

// Session 7 is the common default of these helpers. Passing another `sessionLogId` makes an entry
// that does not belong with the rest, and `failed` sets an error, which otherwise stays unset.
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

// The message id is required here, unlike in the other two helpers, because log entries and
// queries are matched to a message by it.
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

// Only the error of the session record is set. A test that needs a session without a record builds
// the `SessionLogInfo` itself.
std::shared_ptr<SessionLogInfo> session(std::optional<std::string> error = {}) {
    auto info = std::make_shared<SessionLogInfo>();
    info->sessionLogEntry = std::make_shared<SessionLogEntry>();
    info->sessionLogEntry->error = std::move(error);
    return info;
}

// Reduces a list to its `order` values, so one comparison checks both content and sequence.
// Entries must not be null.
template <class Entry> QList<qint64> orders(const std::vector<std::shared_ptr<Entry>>& entries) {
    QList<qint64> out;
    for (const auto& e : entries) {
        out << e->order;
    }
    return out;
}

// An answer long enough to be read straight from its text (the app's way for a full page), of
// sessions whose log entries have `logOrders`.
std::string longAnswer(const QList<qint64>& logOrders) {
    std::string logs;
    for (const qint64 order : logOrders) {
        // The `std::string` around the separator is needed: two character pointers cannot be
        // joined with `+`.
        logs += std::string(logs.empty() ? "" : ",") +
                "{\"sessionLogId\":7,\"serverId\":\"default\",\"time\":\"2024-03-05T14:07:09.251Z\","
                "\"logLevel\":2,\"message\":\"m\",\"order\":" +
                std::to_string(order) + "}";
    }
    const std::string session =
        "{\"sessionLogEntry\":{\"id\":7,\"serverId\":\"default\",\"time\":\"2024-03-05T14:07:09.250Z\","
        "\"endpoint\":\"greeting\",\"method\":\"hello\",\"duration\":0.125,\"numQueries\":0,"
        "\"slow\":false,\"isOpen\":false,\"touched\":\"2024-03-05T14:07:09.375Z\"},\"queries\":[],\"logs\":"
        "[" +
        logs + "],\"messages\":[]}";
    std::string text = "{\"sessionLog\":[" + session;
    // Repeats the same session until the text reaches 2 MiB. With up to four log entries a session
    // takes less than 1 KB, so the answer holds over two thousand of them.
    while (text.size() < (std::size_t{2} << 20)) {
        text += "," + session;
    }
    return text + "]}";
}

// Each call builds new records from the text, so a test can change one result without touching
// another.
std::shared_ptr<SessionLogResult> decoded(const std::string& text) {
    return service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(text);
}

// The filter as "endpoint|method|slow error open", "none" when there is no filter.
QString describe(const std::shared_ptr<SessionLogFilter>& filter) {
    // No filter at all is kept apart from a filter that restricts nothing, which would read
    // `(any)|(any)|---`.
    if (!filter) {
        return "none";
    }
    QString flags;
    flags += filter->slow ? 'S' : '-';
    flags += filter->error ? 'E' : '-';
    flags += filter->open ? 'O' : '-';
    // `extra` appears in no expected row, so a filter that sets `futureCall` or `lastSessionLogId`
    // fails the comparison.
    return QString::fromStdString(filter->endpoint.value_or("(any)") + '|' +
                                  filter->method.value_or("(any)")) +
           '|' + flags + (filter->futureCall || filter->lastSessionLogId ? "|extra" : "");
}

} // namespace

class TestSessionLog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void buildsFilters_data() {
        // An empty string in the endpoint or method column means that nothing was chosen, and the
        // filter's field must then stay unset.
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
        // With all three boxes on, only the open flag is left in the filter.
        QTest::newRow("open cancels slow and error") << ""
                                                     << "" << true << true << true << "(any)|(any)|--O";
        QTest::newRow("endpoint with any method") << "greeting"
                                                  << "" << false << false << false << "greeting|(any)|---";
        QTest::newRow("endpoint and method") << "greeting"
                                             << "hello" << false << true << true << "greeting|hello|SE-";
        // A method without an endpoint is kept as a condition rather than dropped.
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
        // The values are given by position: endpoint, method, open, slow, error. Swapping two of
        // the flags would still compile.
        const SessionLogFilterChoice choice{endpoint.toStdString(), method.toStdString(), open, slow, error};
        QCOMPARE(describe(makeSessionLogFilter(choice)), filter);
    }

    void everyFilterIsANewRecord() {
        const SessionLogFilterChoice choice{"", "", false, true, false};
        // Compares the pointers, so two equal choices must give two separate objects.
        QVERIFY(makeSessionLogFilter(choice) != makeSessionLogFilter(choice));
    }

    void detectsErrors_data() {
        QTest::addColumn<std::shared_ptr<SessionLogInfo>>("info");
        QTest::addColumn<bool>("expected");
        auto clean = session();
        // The failed log entry and the failed query do not make the session failed; only the
        // session's own error or a failed message does.
        clean->logs = {logEntry(1, {}, 7, true)};
        clean->queries = {query(1, {}, true)};
        clean->messages = {message(1, 1)};
        QTest::newRow("only log and query errors") << clean << false;
        QTest::newRow("session error") << session("failed") << true;
        auto failedMessage = session();
        // One failed message among several is enough.
        failedMessage->messages = {message(1, 1), message(2, 2, true)};
        QTest::newRow("a failed message") << failedMessage << true;
        // `sessionLogEntry` is null here, and the check must cope with that and answer false.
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
        // Order 4 has no message id, and order 6 names message 10 but belongs to session 8. Both
        // are left out, so message 10 keeps 1, 3 and 5.
        info->logs = {logEntry(1, 10), logEntry(2, 20), logEntry(3, 10),
                      logEntry(4),     logEntry(5, 10), logEntry(6, 10, 8)}; // last: other session
        // Query 2 has no message id, so message 20 gets 1 and 3, and message 10 gets none.
        info->queries = {query(1, 20), query(2), query(3, 20)};
        const auto extended = extendedMessageLog(*info);
        QCOMPARE(extended.size(), std::size_t(2));
        // Compares pointers: the group holds the session's own message object, and the groups
        // follow the order of the messages.
        QCOMPARE(extended[0].message, info->messages[0]);
        QCOMPARE(orders(extended[0].logs), (QList<qint64>{1, 3, 5}));
        QVERIFY(extended[0].queries.empty());
        QCOMPARE(orders(extended[1].logs), (QList<qint64>{2}));
        QCOMPARE(orders(extended[1].queries), (QList<qint64>{1, 3}));
        QVERIFY(extendedMessageLog(*session()).empty());
    }

    void sortsEntriesButNotSessions() {
        auto first = session("first");
        first->logs = {logEntry(3), logEntry(1), logEntry(2)};
        // Orders compare as signed numbers: -1 comes first, and 10 comes after 2.
        first->queries = {query(2), query(-1), query(10)};
        // Message ids and orders run in opposite directions here, which shows that the sort goes
        // by `order`.
        first->messages = {message(5, 1), message(4, 2)};
        auto second = session("second");
        second->logs = {logEntry(9), logEntry(8)};
        // The vector shares its records with `first` and `second`, so the sort can be checked
        // through those two names.
        const std::vector<std::shared_ptr<SessionLogInfo>> sessions{first, second};
        sortSessionLogEntries(sessions);
        // The sessions keep their places; only the lists inside them are rearranged.
        QCOMPARE(sessions[0], first);
        QCOMPARE(orders(first->logs), (QList<qint64>{1, 2, 3}));
        QCOMPARE(orders(first->queries), (QList<qint64>{-1, 2, 10}));
        QCOMPARE(orders(first->messages), (QList<qint64>{4, 5}));
        QCOMPARE(orders(second->logs), (QList<qint64>{8, 9}));
    }

    // The reader notes a list that came in order, and the sort trusts the note only for that list
    // as read: one changed since is sorted.
    void sortsEntriesAsReadOrChangedSince_data() {
        QTest::addColumn<QList<qint64>>("read");
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("noted"); // still noted in order when sorted
        QTest::addColumn<QList<qint64>>("sorted");
        QTest::newRow("in order") << QList<qint64>{0, 1, 2, 3} << Change::none << true
                                  << QList<qint64>{0, 1, 2, 3};
        // Neighbours with equal orders still count as being in order.
        QTest::newRow("equal orders")
            << QList<qint64>{1, 1, 2} << Change::none << true << QList<qint64>{1, 1, 2};
        QTest::newRow("one entry") << QList<qint64>{5} << Change::none << true << QList<qint64>{5};
        QTest::newRow("out of order")
            << QList<qint64>{2, 0, 3, 1} << Change::none << false << QList<qint64>{0, 1, 2, 3};
        // The order breaks only at the last step, from 2 to 0, so the reader has to look at the
        // list up to its end.
        QTest::newRow("last before the first")
            << QList<qint64>{1, 2, 0} << Change::none << false << QList<qint64>{0, 1, 2};
        QTest::newRow("replaced by its reverse")
            << QList<qint64>{0, 1, 2, 3} << Change::replacedByReverse << false << QList<qint64>{0, 1, 2, 3};
        // The vector keeps its storage and its length; only the entries change places. A note tied
        // to those two alone would still seem to fit.
        QTest::newRow("reversed in place")
            << QList<qint64>{0, 1, 2, 3} << Change::reversedInPlace << false << QList<qint64>{0, 1, 2, 3};
        // The new entry has order -1 and is added at the end, so an unsorted list would show it
        // last instead of first.
        QTest::newRow("entry added") << QList<qint64>{0, 1, 2} << Change::entryAdded << false
                                     << QList<qint64>{-1, 0, 1, 2};
    }

    void sortsEntriesAsReadOrChangedSince() {
        QFETCH(QList<qint64>, read);
        QFETCH(Change, change);
        QFETCH(bool, noted);
        QFETCH(QList<qint64>, sorted);
        const std::string text = longAnswer(read);
        // Changes only the second session and leaves the others as read. The lambda returns by
        // value, so the caller gets its own shared pointer to the changed record.
        const auto changeOne = [&](const std::shared_ptr<SessionLogResult>& result) {
            const std::shared_ptr<SessionLogInfo>& info = result->sessionLog.at(1);
            switch (change) {
            case Change::none:
                break;
            case Change::replacedByReverse:
                // Assigns a newly built vector, in contrast to the next case, which works inside
                // the existing one.
                info->logs = std::vector<std::shared_ptr<LogEntry>>(info->logs.rbegin(), info->logs.rend());
                break;
            case Change::reversedInPlace:
                std::reverse(info->logs.begin(), info->logs.end());
                break;
            case Change::entryAdded:
                info->logs.push_back(logEntry(-1));
                break;
            }
            return info;
        };
        const auto result = decoded(text);
        // Makes sure the repetition really produced a long answer and not just a few sessions.
        QVERIFY(result->sessionLog.size() > 100);
        // Decoding keeps the order of the text; nothing is sorted yet.
        QCOMPARE(orders(result->sessionLog.at(1)->logs), read);
        const auto info = changeOne(result);
        // `take` tells whether the note holds for the list as it is now and removes it, so the
        // second call answers false even for an untouched list.
        QCOMPARE(info->listOrder.take(info->logs), noted);
        QVERIFY(!info->listOrder.take(info->logs)); // taken

        // Decoded anew because the note of the first result is gone. Here the sort meets the note
        // just as the reader left it.
        const auto again = decoded(text);
        const auto changed = changeOne(again);
        sortSessionLogEntries(again->sessionLog);
        QCOMPARE(orders(changed->logs), sorted);
        // The sessions left as read.
        QList<qint64> readSorted = read;
        // The last session was not changed, so its expected order comes from the row's input
        // alone: 2, 0, 3, 1 becomes 0, 1, 2, 3, and an ordered input stays as it is.
        std::sort(readSorted.begin(), readSorted.end());
        QCOMPARE(orders(again->sessionLog.back()->logs), readSorted);
    }
};

QTEST_GUILESS_MAIN(TestSessionLog)
#include "tst_extensions_session_log.moc"
