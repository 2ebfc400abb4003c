// The generated data of the sample server: deterministic, filtered and limited as asked, entries
// shuffled, health records laid out by granularity, and the endpoint catalogue's YAML shape.

#include "client/serialization/serialization_manager.h"
#include "extensions/repeated_queries.h"
#include "extensions/stack_trace.h"
#include "sample_server/core/endpoint_catalogue.h"
#include "sample_server/core/health_data_set.h"
#include "sample_server/core/session_data_set.h"
#include "sample_server/core/session_generator.h"
#include "shared/yaml_value.h"
#include "util/errors.h"

#include <QTest>

#include <algorithm>
#include <functional>
#include <set>

using namespace corvane;
using namespace corvane::sample;

using SessionPredicate = std::function<bool(const SessionLogEntry&)>;
using FilterSetup = std::function<void(SessionLogFilter&)>;
// addColumn and QFETCH pass each column value through Qt's meta-type system, so the column types
// of the tables below are declared to it here. The macro has to stand outside any namespace, and
// before the first use of the type.
Q_DECLARE_METATYPE(SessionPredicate)
Q_DECLARE_METATYPE(FilterSetup)
Q_DECLARE_METATYPE(corvane::DateTime)

namespace {

// Instants and spans are counted in microseconds. The constants are 64-bit because an hour is
// already 3,600,000,000, more than a 32-bit integer holds.
constexpr std::int64_t minuteUs = 60'000'000;
constexpr std::int64_t hourUs = 60 * minuteUs;
constexpr std::int64_t dayUs = 24 * hourUs;

// A start that lies on no minute, hour or day boundary.
const DateTime startTime = DateTime::utc(2024, 3, 5, 14, 7, 9, 250);
// Half an hour after the start: 14:37:09.250. Health queries therefore also cover time that passed
// after the data set was made. It must stay below startTime, since globals of one source file are
// initialised in the order they are written.
const DateTime now = DateTime::fromMicrosecondsSinceEpoch(startTime.microsecondsSinceEpoch() + 30 * minuteUs);

// A negative us moves the instant back.
DateTime plus(DateTime t, std::int64_t us) {
    return DateTime::fromMicrosecondsSinceEpoch(t.microsecondsSinceEpoch() + us);
}

// Cuts an instant down to a multiple of step counted from the epoch: 14:07:09.250 with minuteUs
// gives 14:07:00. For a negative us the remainder would be negative too, and the result would be
// rounded up instead.
std::int64_t floorTo(std::int64_t us, std::int64_t step) {
    return us - us % step; // the test's instants are after the epoch
}

// Built on first use and then shared by the tests that only read. Tests that call catchUp or clear
// make a set of their own, so they cannot disturb the sessions seen here.
const SessionDataSet& dataSet() {
    static const SessionDataSet set(7, startTime);
    return set;
}

// No limit and no filter, so this is the reference the filter and limit tests compare with. The
// vector is a copy, but its pointers lead to the sessions that the query returned.
std::vector<std::shared_ptr<SessionLogInfo>> allSessions() {
    return dataSet().query(std::nullopt, nullptr)->sessionLog;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data runs before the test of
// the same name and fills its table; the test then runs once for each row.
class TestSampleServerDataSet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Comparing the encoded text covers the nested entries in one step, without naming their
    // fields. Seed 43 has to differ, or a generator that ignored its seed would pass.
    void sameSeedGivesSameBytes() {
        const SessionDataSet a(42, startTime);
        const SessionDataSet b(42, startTime);
        const SessionDataSet other(43, startTime);
        const std::string text = SerializationManager::encode(a.query(std::nullopt, nullptr));
        QCOMPARE(SerializationManager::encode(b.query(std::nullopt, nullptr)), text);
        QVERIFY(SerializationManager::encode(other.query(std::nullopt, nullptr)) != text);

        const HealthDataSet healthA(42, startTime);
        const HealthDataSet healthB(42, startTime);
        // Reaches further back than the one-year row of healthSpans_data, which expects minute,
        // hour and day records.
        const DateTime from = plus(startTime, -400 * dayUs);
        QCOMPARE(SerializationManager::encode(healthB.query(from, now, now)),
                 SerializationManager::encode(healthA.query(from, now, now)));
        // A record's values do not depend on the window it is asked in.
        const DateTime minute = DateTime::fromMicrosecondsSinceEpoch(
            floorTo(startTime.microsecondsSinceEpoch(), minuteUs) - 5 * minuteUs);
        // The minute is 14:02, five minutes before the start cut to its minute. It is asked for
        // once alone and once in a window that opens two hours earlier, so a generator that drew
        // its values in sequence from the window's start would give a different record.
        const auto single = healthA.query(minute, plus(minute, minuteUs), now);
        const auto wide = healthA.query(plus(minute, -2 * hourUs), now, now);
        // Must come before front(), which is undefined on an empty vector. A failed QVERIFY
        // returns from the test.
        QVERIFY(!single->connectionInfos.empty());
        const std::string first = single->connectionInfos.front()->toString();
        // The position of the record in the wide window is not assumed, only that an identical one
        // is there.
        QVERIFY(std::any_of(wide->connectionInfos.begin(), wide->connectionInfos.end(),
                            [&](const auto& c) { return c->toString() == first; }));
    }

    // Ids must fall strictly, which also rules out duplicates, while two neighbours may share a
    // time. The variety is gathered in flags over the whole log and checked after the loop, as no
    // single session has to show it.
    void sessionsAreNewestFirstAndVaried() {
        const auto sessions = allSessions();
        QVERIFY(sessions.size() >= 300);
        for (std::size_t i = 1; i < sessions.size(); ++i) {
            QVERIFY(*sessions[i - 1]->sessionLogEntry->id > *sessions[i]->sessionLogEntry->id);
            QVERIFY(sessions[i - 1]->sessionLogEntry->time >= sessions[i]->sessionLogEntry->time);
        }
        std::set<LogLevel> levels;
        bool slowQuery = false, sqlFailure = false, futureCall = false, streamWithTiedEntries = false;
        for (const auto& info : sessions) {
            const SessionLogEntry& entry = *info->sessionLogEntry;
            QVERIFY(entry.time < startTime);
            // Server "2" stopped ten minutes before the start, and nothing of it is still open.
            if (entry.serverId == "2") {
                QVERIFY(entry.time < plus(startTime, -SessionGenerator::stoppedServerSilenceUs));
                // A missing isOpen counts as closed.
                QVERIFY(!entry.isOpen.value_or(false));
            }
            for (const auto& log : info->logs) {
                levels.insert(log->logLevel);
            }
            for (const auto& query : info->queries) {
                slowQuery |= query->slow;
                // A query without an error gives an empty text, which does not match the prefix.
                sqlFailure |= query->error.value_or("").starts_with("CorvaneSqlException: ERROR: ");
            }
            // A future call is stored with its name in method and no endpoint; the "future call"
            // row of filters_data relies on the same layout.
            futureCall |= !entry.endpoint && entry.method;
            // The ids are collected in a pass of their own before the logs are checked, so that a
            // log tied to a message can be looked up whatever the order of the two lists. The set
            // is new for each session: a log may not point to a message of another one.
            std::set<std::int64_t> messageIds;
            for (const auto& message : info->messages) {
                messageIds.insert(message->messageId);
            }
            for (const auto& log : info->logs) {
                if (log->messageId) {
                    QVERIFY(messageIds.contains(*log->messageId));
                    streamWithTiedEntries = true;
                }
            }
        }
        // The set keeps one of each level, so its size is the number of different levels seen, not
        // of log entries.
        QCOMPARE(levels.size(), std::size_t{5});
        QVERIFY(slowQuery);
        QVERIFY(sqlFailure);
        QVERIFY(futureCall);
        QVERIFY(streamWithTiedEntries);
    }

    // Some order reads and creations look up each item's product on its own; nothing else repeats a
    // query shape often enough to be flagged.
    void someOrdersQueryPerItem() {
        // Counts the sessions with at least one flagged shape; the share is judged after the loop.
        int flagged = 0;
        for (const auto& info : allSessions()) {
            const std::vector<RepeatedQuery> repeated = repeatedQueries(*info);
            if (repeated.empty()) {
                continue;
            }
            ++flagged;
            const SessionLogEntry& entry = *info->sessionLogEntry;
            QCOMPARE(entry.endpoint.value_or(""), std::string("order"));
            QVERIFY(entry.method == "create" || entry.method == "get");
            // One flagged shape per session: the product lookup. In a shape the literal id is
            // replaced by a question mark, which is what lets lookups of different products count
            // as repeats.
            QCOMPARE(repeated.size(), std::size_t{1});
            QCOMPARE(QString::fromStdString(repeated.front().shape),
                     QStringLiteral(R"(select * from "product" where "id" = ?)"));
            QVERIFY(repeated.front().totalDuration > 0);
            // The stored count is compared for closed sessions only. A missing count becomes -1,
            // which no list size equals, so it fails instead of passing unnoticed.
            if (!entry.isOpen.value_or(false)) {
                QCOMPARE(entry.numQueries.value_or(-1), std::int64_t(info->queries.size()));
            }
        }
        const auto sessions = allSessions();
        // At least three, but fewer than one in twenty. Multiplying avoids the rounding of an
        // integer division: with 300 sessions 14 flagged ones pass (280 < 300) and 15 do not (300
        // < 300 is false).
        QVERIFY2(flagged >= 3 && flagged * 20 < int(sessions.size()),
                 qPrintable(QString("%1 of %2 sessions flagged").arg(flagged).arg(sessions.size())));
    }

    // Each session's entries share one running order, and the lists arrive shuffled.
    void entriesCarryAShuffledOrder() {
        int unsortedLists = 0;
        for (const auto& info : allSessions()) {
            std::vector<std::int64_t> orders;
            // Generic because logs, queries and messages have different element types. For one
            // list it notes whether the entries arrived out of order, then adds their numbers to
            // those of the whole session.
            const auto collect = [&](const auto& list) {
                std::vector<std::int64_t> own;
                for (const auto& e : list) {
                    own.push_back(e->order);
                }
                // A list with no entry or just one is sorted by definition and is not counted.
                unsortedLists += std::is_sorted(own.begin(), own.end()) ? 0 : 1;
                orders.insert(orders.end(), own.begin(), own.end());
            };
            collect(info->logs);
            collect(info->queries);
            collect(info->messages);
            // Once sorted, the numbers must be exactly 0, 1, 2 and so on across the three lists.
            // Logs 2 and 0 with query 1 pass; a number used twice, as in 0, 1, 1, fails at index
            // 2, and a gap fails in the same way.
            std::sort(orders.begin(), orders.end());
            for (std::size_t i = 0; i < orders.size(); ++i) {
                QCOMPARE(orders[i], static_cast<std::int64_t>(i));
            }
        }
        // A threshold and not a demand on each list, because a shuffle can leave a short list in
        // order by chance.
        QVERIFY(unsortedLists > 20);
    }

    // Every trace is in the runtime's format, mixes the project's, the framework's and the core
    // libraries' frames, and simplifies to the project's own frames plus the framework's.
    void stackTracesParseAndFold() {
        std::set<std::string> packages;
        int traces = 0;
        for (const auto& info : allSessions()) {
            const auto& trace = info->sessionLogEntry->stackTrace;
            if (!trace) {
                continue;
            }
            ++traces;
            QVERIFY(trace->starts_with("#0      "));
            const StackTrace parsed = StackTrace::parse(*trace);
            for (const StackFrame& frame : parsed.frames()) {
                QVERIFY2(!frame.isUnparsed(), frame.member().c_str());
                // Frames of the core libraries have no package, so the part of the URI before the
                // first slash stands in for it, such as "dart:async". Without a slash, find gives
                // npos and substr keeps the whole URI.
                packages.insert(frame.package().value_or(frame.uri().substr(0, frame.uri().find('/'))));
            }
            const StackTrace simplified = parsed.simplified("/");
            // Folding has to remove at least one frame, yet leave one of the project's own.
            QVERIFY(simplified.frames().size() < parsed.frames().size());
            QVERIFY(std::any_of(simplified.frames().begin(), simplified.frames().end(),
                                [](const StackFrame& f) { return f.package() == "shop_server"; }));
        }
        QVERIFY(traces > 10);
        // Checked over the traces together, since one trace need not contain them all. The name
        // doubles as the failure message, so the log shows which one was absent.
        for (const char* expected :
             {"shop_server", "corvane", "postgres", "dart:async", "dart:isolate-patch"}) {
            QVERIFY2(packages.contains(expected), expected);
        }
    }

    // Each row pairs a function that sets up the filter with a predicate that states the same
    // condition by hand. The predicate runs over the unfiltered sessions in filters(), so the
    // expectation does not depend on the filtering code. A new filter field needs both halves.
    void filters_data() {
        QTest::addColumn<FilterSetup>("setup");
        QTest::addColumn<SessionPredicate>("expected");

        // An untouched filter must behave like a null one and let everything through.
        QTest::newRow("no condition") << FilterSetup([](SessionLogFilter&) {})
                                      << SessionPredicate([](const SessionLogEntry&) { return true; });
        QTest::newRow("endpoint") << FilterSetup([](SessionLogFilter& f) {
            f.endpoint = "order";
        }) << SessionPredicate([](const SessionLogEntry& s) { return s.endpoint == "order"; });
        QTest::newRow("endpoint and method") << FilterSetup([](SessionLogFilter& f) {
            f.endpoint = "product";
            f.method = "search";
        }) << SessionPredicate([](const SessionLogEntry& s) {
            return s.endpoint == "product" && s.method == "search";
        });
        // Without an endpoint the method matches on whichever endpoint it occurs.
        QTest::newRow("method alone")
            << FilterSetup([](SessionLogFilter& f) { f.method = "get"; })
            << SessionPredicate([](const SessionLogEntry& s) { return s.method == "get"; });
        QTest::newRow("slow") << FilterSetup([](SessionLogFilter& f) { f.slow = true; })
                              << SessionPredicate([](const SessionLogEntry& s) { return s.slow == true; });
        QTest::newRow("error") << FilterSetup([](SessionLogFilter& f) {
            f.error = true;
        }) << SessionPredicate([](const SessionLogEntry& s) { return s.error.has_value(); });
        QTest::newRow("open") << FilterSetup([](SessionLogFilter& f) { f.open = true; })
                              << SessionPredicate([](const SessionLogEntry& s) {
                                     // Comparing an optional with true is false when it is empty.
                                     // The duration is part of the expectation too: an open
                                     // session that already had one would make the two id lists
                                     // differ.
                                     return s.isOpen == true && !s.duration.has_value();
                                 });
        QTest::newRow("endpoint and error") << FilterSetup([](SessionLogFilter& f) {
            f.endpoint = "order";
            f.error = true;
        }) << SessionPredicate([](const SessionLogEntry& s) { return s.endpoint == "order" && s.error; });
        // The filter has a field of its own for the name, but in the entry it is the method, with
        // the endpoint empty. The missing endpoint keeps an ordinary call of that name out.
        QTest::newRow("future call") << FilterSetup([](SessionLogFilter& f) {
            f.futureCall = "sendOrderReceipt";
        }) << SessionPredicate([](const SessionLogEntry& s) {
            return !s.endpoint && s.method == "sendOrderReceipt";
        });
        // The bound is exclusive: session 100 itself is left out and 99 is the first candidate. A
        // caller can thus pass the last id it has received and get no session twice.
        QTest::newRow("older than id 100")
            << FilterSetup([](SessionLogFilter& f) { f.lastSessionLogId = 100; })
            << SessionPredicate([](const SessionLogEntry& s) { return *s.id < 100; });
    }

    // The filter returns exactly the sessions that satisfy every condition, newest first.
    void filters() {
        QFETCH(FilterSetup, setup);
        QFETCH(SessionPredicate, expected);
        SessionLogFilter filter;
        setup(filter);
        std::vector<std::int64_t> expectedIds;
        // allSessions() runs newest first, so the expected ids keep that order, and comparing the
        // vectors checks the order of the result along with its content.
        for (const auto& info : allSessions()) {
            if (expected(*info->sessionLogEntry)) {
                expectedIds.push_back(*info->sessionLogEntry->id);
            }
        }
        // Without this, a row that matches nothing would pass against an empty result and prove
        // nothing.
        QVERIFY2(!expectedIds.empty(), "the data set should have sessions of every kind");
        std::vector<std::int64_t> ids;
        const auto result = dataSet().query(std::nullopt, &filter);
        for (const auto& info : result->sessionLog) {
            ids.push_back(*info->sessionLogEntry->id);
        }
        QCOMPARE(ids, expectedIds);
    }

    // Zero means no sessions; no limit is expressed by nullopt. A limit above the size of the log
    // is not an error and gives the whole log.
    void numEntries_data() {
        QTest::addColumn<qint64>("numEntries");
        QTest::addColumn<int>("expected");
        QTest::newRow("none") << qint64(0) << 0;
        QTest::newRow("five") << qint64(5) << 5;
        QTest::newRow("hundred") << qint64(100) << 100;
        QTest::newRow("more than there are") << qint64(100000) << int(allSessions().size());
    }

    void numEntries() {
        QFETCH(qint64, numEntries);
        QFETCH(int, expected);
        // auto copies the list, so it outlives the temporary result it is taken from.
        const auto result = dataSet().query(numEntries, nullptr)->sessionLog;
        QCOMPARE(int(result.size()), expected);
        const auto all = allSessions();
        for (std::size_t i = 0; i < result.size(); ++i) {
            // Shared pointers compare by address, so this also requires the data set to hand out
            // the same objects on each query, not equal copies.
            QCOMPARE(result[i], all[i]); // the newest ones
        }
    }

    // The limit must count matches, not sessions looked at. If the newest three were taken first
    // and filtered afterwards, those among them without an error would be lost and fewer than
    // three would remain.
    void numEntriesWithFilterCountsMatches() {
        SessionLogFilter filter;
        filter.error = true;
        const auto result = dataSet().query(3, &filter)->sessionLog;
        QCOMPARE(result.size(), std::size_t{3});
        for (const auto& info : result) {
            QVERIFY(info->sessionLogEntry->error);
        }
    }

    // A negative number is neither taken as zero nor as no limit.
    void negativeNumEntriesIsRefused() {
        QVERIFY_THROWS_EXCEPTION(ArgumentError, dataSet().query(-1, nullptr));
    }

    // With sessions arriving, each call sees those due by its moment on top, newer ids and times
    // first, the same for the same seed; the oldest go once the log is full.
    void sessionsArriveWhileRunning() {
        // One arrival every two seconds, in microseconds.
        constexpr std::int64_t every = 2 * 1'000'000;
        SessionDataSet a(42, startTime, SessionDataSet::defaultSessionCount, every);
        SessionDataSet b(42, startTime, SessionDataSet::defaultSessionCount, every);
        // The starting sessions end at id defaultSessionCount and arrivals go on from there, so
        // the newest id tells how many have arrived, even after old sessions were dropped.
        const auto newest = [](const SessionDataSet& set) {
            return *set.query(1, nullptr)->sessionLog.front()->sessionLogEntry->id;
        };
        // One microsecond before the first arrival is due, nothing may be added.
        a.catchUp(plus(startTime, every - 1));
        QCOMPARE(newest(a), std::int64_t{SessionDataSet::defaultSessionCount});
        // At five seconds the arrivals of seconds 2 and 4 are due and that of second 6 is not,
        // hence two more.
        a.catchUp(plus(startTime, 5 * 1'000'000));
        QCOMPARE(a.size(), std::size_t(SessionDataSet::defaultSessionCount + 2));
        const auto sessions = a.query(std::nullopt, nullptr)->sessionLog;
        for (std::size_t i = 1; i < sessions.size(); ++i) {
            QVERIFY(*sessions[i - 1]->sessionLogEntry->id > *sessions[i]->sessionLogEntry->id);
            // Stricter than for the starting sessions: here no two neighbours may share a time.
            QVERIFY(sessions[i - 1]->sessionLogEntry->time > sessions[i]->sessionLogEntry->time);
        }
        const SessionLogEntry& arrived = *sessions.front()->sessionLogEntry;
        QCOMPARE(*arrived.id, std::int64_t{SessionDataSet::defaultSessionCount + 2});
        // This is the second arrival, due at second 4. It started after the slot before it (second
        // 2) and no later than its own, which keeps times in the order of the ids.
        QVERIFY(arrived.time > plus(startTime, every) && arrived.time <= plus(startTime, 2 * every));
        // A missing duration passes as zero; what is ruled out is a negative one.
        QVERIFY(arrived.duration.value_or(0) >= 0);

        // b gets there in one step where a took two. Equal bytes mean that the sessions depend on
        // the seed and the moment, not on how often catchUp was called.
        b.catchUp(plus(startTime, 5 * 1'000'000));
        QCOMPARE(SerializationManager::encode(b.query(std::nullopt, nullptr)),
                 SerializationManager::encode(a.query(std::nullopt, nullptr)));

        // The moment falls exactly on arrival 2,000, which counts as due. The size stops at the
        // maximum while the ids keep rising, as dropped sessions do not free their numbers.
        a.catchUp(plus(startTime, 2'000 * every));
        QCOMPARE(a.size(), SessionDataSet::maxSessionCount);
        QCOMPARE(newest(a), std::int64_t{SessionDataSet::defaultSessionCount + 2'000});
    }

    void clearEmptiesTheLog() {
        SessionDataSet set(3, startTime, 20);
        QCOMPARE(set.query(std::nullopt, nullptr)->sessionLog.size(), std::size_t{20});
        set.clear(startTime);
        // An emptied log is still encoded with its key and an empty list; the key is not left out.
        QCOMPARE(SerializationManager::encode(set.query(100, nullptr)), std::string(R"({"sessionLog":[]})"));
    }

    // While sessions arrive, a clear is for good: those due before it (taken or not) never come
    // back, and each later one starts after it, also one arriving right after the clear.
    void clearIsForGood_data() {
        // Ten arrivals are due by second 21, at seconds 2 to 20. A clear at 5 s removes those of 2
        // and 4 and leaves 8; one exactly on second 6 takes that arrival too and leaves 7. At
        // 7.999 s the arrival of second 8 has one millisecond to start in, which is too little, so
        // it is dropped and 6 remain. The ten milliseconds after 5.99 s are enough.
        QTest::addColumn<qint64>("clearAtUs");
        QTest::addColumn<int>("arrivedAfter"); // of the arrivals every 2 s up to 21 s
        QTest::newRow("between arrivals, two untaken") << qint64(5'000'000) << 8;
        QTest::newRow("just before an arrival") << qint64(5'990'000) << 8;
        QTest::newRow("on an arrival") << qint64(6'000'000) << 7;
        QTest::newRow("too soon before an arrival to start in between") << qint64(7'999'000) << 6;
    }
    void clearIsForGood() {
        QFETCH(qint64, clearAtUs);
        constexpr std::int64_t every = 2 * 1'000'000;
        SessionDataSet set(9, startTime, 20, every);
        // At one second nothing has arrived, so the later arrivals are still pending when clear is
        // called. It must discard those due by then as well, not just empty the list.
        set.catchUp(plus(startTime, 1'000'000)); // taken before any arrival
        const DateTime cleared = plus(startTime, clearAtUs);
        set.clear(cleared);
        QCOMPARE(set.size(), std::size_t{0});
        // Catching up to the very moment of the clear must bring nothing back, including an
        // arrival due exactly then.
        set.catchUp(cleared);
        QCOMPARE(set.size(), std::size_t{0});
        set.catchUp(plus(startTime, 21 * 1'000'000));
        const auto sessions = set.query(std::nullopt, nullptr)->sessionLog;
        QFETCH(int, arrivedAfter);
        QCOMPARE(int(sessions.size()), arrivedAfter);
        for (const auto& session : sessions) {
            QVERIFY2(session->sessionLogEntry->time > cleared,
                     qPrintable(QString::number(*session->sessionLogEntry->id)));
            // The set began with ids 1 to 20. A clear does not restart the numbering, so a cleared
            // id is not given out again.
            QVERIFY(*session->sessionLogEntry->id > 20);
        }
    }

    // The three spans of the health page: which granularities fall in [start, end), and where.
    void healthSpans_data() {
        QTest::addColumn<DateTime>("start");
        QTest::addColumn<DateTime>("end");
        QTest::addColumn<QList<qint64>>("granularities");

        const std::int64_t nowUs = now.microsecondsSinceEpoch();
        // With now at 14:37:09.250 this is 14:37:00, the end of the last full minute. The two ends
        // below are rounded up instead, to 15:00 and to the next midnight, so that the running
        // hour and day lie inside their windows.
        const DateTime lastHourEnd = DateTime::fromMicrosecondsSinceEpoch(floorTo(nowUs, minuteUs));
        const DateTime fiveDaysEnd = DateTime::fromMicrosecondsSinceEpoch(floorTo(nowUs, hourUs) + hourUs);
        const DateTime yearEnd = DateTime::fromMicrosecondsSinceEpoch(floorTo(nowUs, dayUs) + dayUs);
        QTest::newRow("last hour") << plus(lastHourEnd, -hourUs) << lastHourEnd << QList<qint64>{1};
        QTest::newRow("last 5 days") << plus(fiveDaysEnd, -120 * hourUs) << fiveDaysEnd
                                     << QList<qint64>{1, 60};
        // 8,760 hours are 365 days. Granularities are in minutes: 1 for a minute, 60 for an hour,
        // 1440 for a day.
        QTest::newRow("1 year") << plus(yearEnd, -8760 * hourUs) << yearEnd << QList<qint64>{1, 60, 1440};
        // With start equal to end, a half-open window holds no instant, not even a record exactly
        // on the boundary.
        QTest::newRow("empty window") << lastHourEnd << lastHourEnd << QList<qint64>{};
        QTest::newRow("before all data")
            << plus(startTime, -800 * dayUs) << plus(startTime, -700 * dayUs) << QList<qint64>{};
    }

    void healthSpans() {
        QFETCH(DateTime, start);
        QFETCH(DateTime, end);
        QFETCH(QList<qint64>, granularities);
        const HealthDataSet health(7, startTime);
        const auto result = health.query(start, end, now);

        // The set sorts what it holds, so it can be compared with the ascending list of the row
        // whatever order the records come in.
        std::set<qint64> seen;
        for (const auto& c : result->connectionInfos) {
            seen.insert(c->granularity);
            QVERIFY(c->timestamp >= start && c->timestamp < end);
            // Each granularity covers its own stretch of time: days, then hours, then minutes.
            const DateTime from = c->granularity == 1440 ? health.dayRecordsFrom()
                                  : c->granularity == 60 ? health.hourRecordsFrom()
                                                         : health.minuteRecordsFrom();
            // Each stretch ends where the next finer one begins, so no instant is covered at two
            // granularities. Minute records end at now even when the window reaches further.
            const DateTime to = c->granularity == 1440 ? health.hourRecordsFrom()
                                : c->granularity == 60 ? health.minuteRecordsFrom()
                                                       : now;
            QVERIFY(c->timestamp >= from && c->timestamp < to);
            // Records start on a whole unit counted from the epoch: a day record at midnight UTC,
            // an hour record on the full hour.
            QCOMPARE(c->timestamp.microsecondsSinceEpoch() % (c->granularity * minuteUs), std::int64_t{0});
        }
        QCOMPARE(QList<qint64>(seen.begin(), seen.end()), granularities);
        // Four checks for every connection record, none of them missing.
        QCOMPARE(result->metrics.size(), 4 * result->connectionInfos.size());
        std::set<std::string> names;
        for (const auto& m : result->metrics) {
            names.insert(m->name);
        }
        // An empty window has no names to compare; the count check above already demands that it
        // has no metrics either.
        if (!granularities.isEmpty()) {
            QCOMPARE(names, (std::set<std::string>{"corvane_cpu", "corvane_database", "corvane_memory",
                                                   HealthDataSet::customCheck}));
        }
    }

    // In the last hour server "2" has reported only until ten minutes before the start; the
    // others report every ended minute, so they count as active.
    void stoppedServerFallsSilent() {
        const HealthDataSet health(7, startTime);
        const DateTime end =
            DateTime::fromMicrosecondsSinceEpoch(floorTo(now.microsecondsSinceEpoch(), minuteUs));
        const auto result = health.query(plus(end, -hourUs), end, now);
        std::map<std::string, int> counts;
        std::map<std::string, DateTime> last;
        for (const auto& c : result->connectionInfos) {
            ++counts[c->serverId];
            // Overwritten on each pass, so it ends up as the server's latest record only if the
            // records of a server come in time order. The checks below depend on that.
            last[c->serverId] = c->timestamp;
        }
        QCOMPARE(counts["0"], 60);
        QCOMPARE(counts["1"], 60);
        // The window is 13:37 to 14:37. Ten minutes before the start is 13:57 in whole minutes, so
        // the records of 13:37 to 13:56 remain.
        QCOMPARE(counts["2"], 20); // 40 of the 60 minutes lie after it stopped
        QCOMPARE(last["0"], plus(end, -minuteUs));
        QCOMPARE(last["2"], plus(health.stoppedServerSilentFrom(), -minuteUs));
        // Start is inclusive, end exclusive: a minute window holds exactly that minute's records.
        const DateTime t = plus(end, -30 * minuteUs);
        // t is 14:07. The first window opens on it and the second closes on it, so the record of
        // 14:07 belongs to the first and the second gives that of 14:06.
        for (const auto& [from, to] : {std::pair(t, plus(t, minuteUs)), std::pair(plus(t, -minuteUs), t)}) {
            const auto window = health.query(from, to, now);
            QCOMPARE(window->connectionInfos.size(), std::size_t{2}); // servers "0" and "1"
            for (const auto& c : window->connectionInfos) {
                QCOMPARE(c->timestamp, from);
            }
        }
        // Opening one microsecond after t leaves out the record at t, and the next one lies on the
        // excluded end.
        QVERIFY(health.query(plus(t, 1), plus(t, minuteUs), now)->connectionInfos.empty());
    }

    void someChecksAreUnhealthy() {
        const HealthDataSet health(7, startTime);
        const auto result = health.query(plus(startTime, -dayUs), now, now);
        int unhealthyCustom = 0;
        for (const auto& m : result->metrics) {
            // The conditional binds more loosely than the comparison and the &&, so 1 is added
            // just for a custom check that is unhealthy.
            unhealthyCustom += m->name == HealthDataSet::customCheck && !m->isHealthy ? 1 : 0;
        }
        QVERIFY(unhealthyCustom > 0);
        // With one custom check among the four of a record, a fortieth of all metrics is about a
        // tenth of the custom checks: failures must occur but stay rare.
        QVERIFY(unhealthyCustom < int(result->metrics.size()) / 40);
    }

    // Each endpoint maps to a list of one-key mappings: the method and its parameter list.
    void catalogueYamlShape() {
        const auto& catalogue = EndpointCatalogue::shop();
        // The generated text is parsed back and compared with the catalogue by position, so the
        // order of endpoints and methods is checked as well as their names.
        const YamlValue document = YamlValue::parse(catalogue.protocolYaml());
        QVERIFY(document.isMap());
        // The sizes are compared before the loop indexes both lists with one counter; the same
        // holds for the methods further down.
        QCOMPARE(document.entries().size(), catalogue.endpoints().size());
        QVERIFY(document.entries().size() >= 5 && document.entries().size() <= 6);
        for (std::size_t i = 0; i < catalogue.endpoints().size(); ++i) {
            const auto& endpoint = catalogue.endpoints()[i];
            const auto& [key, value] = document.entries()[i];
            QCOMPARE(key.asText(), endpoint.name);
            QVERIFY(value.isList());
            QCOMPARE(value.items().size(), endpoint.methods.size());
            for (std::size_t m = 0; m < endpoint.methods.size(); ++m) {
                const YamlValue& method = value.items()[m];
                QVERIFY(method.isMap());
                QCOMPARE(method.entries().size(), std::size_t{1});
                QCOMPARE(method.entries()[0].first.asText(), endpoint.methods[m].name);
                const YamlValue& parameters = method.entries()[0].second;
                // A method without parameters has a null value, not an empty list. Just this is
                // compared; the parameters themselves are not.
                QVERIFY(parameters.isNull() == endpoint.methods[m].parameters.empty());
            }
        }
    }
};

// Provides main() with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSampleServerDataSet)
#include "tst_sample_server_data_set.moc"
