/*
 * Checks the way from raw health records to the series the charts draw. HealthDateRange turns a
 * preset or a custom range into a span of whole steps; HealthData groups the received records by
 * server and metric name, reshapes them to one granularity in minutes and answers questions about
 * activity and latest values. The reshaping functions are also tested directly: finer records are
 * merged into buckets and coarser ones copied over smaller steps. Helpers build the records and
 * turn a series into short strings, so a whole result can be compared at once.
 */
#include "extensions/health_check_name.h"
#include "extensions/health_data.h"
#include "extensions/health_date_range.h"
#include "extensions/health_reshape.h"
#include "extensions/unsupported_operation.h"

#include <QtTest>

using namespace corvane;

Q_DECLARE_METATYPE(corvane::DateTime)
Q_DECLARE_METATYPE(corvane::MetricSeries)

namespace {

// The tests stay within March 2024 where they can, so a time is written as day, hour, minute and
// an optional second.
DateTime utc(int day, int hour, int minute, int second = 0) {
    return DateTime::utc(2024, 3, day, hour, minute, second);
}

// The id is set here so that a record passed through unchanged can be told from one made by
// reshaping, which has none.
std::shared_ptr<ServerHealthMetric> metric(const std::string& server, const std::string& name,
                                           const DateTime& t, bool healthy, double value,
                                           int granularity = 1) {
    auto m = std::make_shared<ServerHealthMetric>();
    m->id = 1;
    m->name = name;
    m->serverId = server;
    m->timestamp = t;
    m->isHealthy = healthy;
    m->value = value;
    m->granularity = granularity;
    return m;
}

// Follows the same pattern as metric(), with an id that reshaped copies lack.
std::shared_ptr<ServerHealthConnectionInfo> connection(const std::string& server, const DateTime& t,
                                                       int active, int idle, int closing,
                                                       int granularity = 1) {
    auto c = std::make_shared<ServerHealthConnectionInfo>();
    c->id = 1;
    c->serverId = server;
    c->timestamp = t;
    c->active = active;
    c->idle = idle;
    c->closing = closing;
    c->granularity = granularity;
    return c;
}

// "timestamp|value|healthy|granularity", with "-" where a copy carries no id.
QStringList describe(const MetricSeries& series) {
    // One string per record covers time, value, health, granularity and origin, so a comparison
    // also catches records that are extra, missing or out of order.
    QStringList out;
    for (const auto& m : series) {
        out << QString::fromStdString(m->timestamp.toUtcString()) + '|' + QString::number(m->value) + '|' +
                   (m->isHealthy ? "ok" : "bad") + '|' + QString::number(m->granularity) +
                   (m->id ? "" : "|-");
    }
    return out;
}

QStringList describe(const ConnectionSeries& series) {
    QStringList out;
    for (const auto& c : series) {
        out << QString::fromStdString(c->timestamp.toUtcString()) +
                   QStringLiteral("|a%1 i%2 c%3|%4")
                       .arg(c->active)
                       .arg(c->idle)
                       .arg(c->closing)
                       .arg(c->granularity) +
                   (c->id ? "" : "|-");
    }
    return out;
}

// Names alone are enough where a test is about selection and order.
QStringList names(const MetricSeries& series) {
    QStringList out;
    for (const auto& m : series) {
        out << QString::fromStdString(m->name);
    }
    return out;
}

// Gives the constructor the same now for both times before the granularity, so one time drives a
// test.
HealthData build(const ServerHealthResult& result, const DateTime& now, int granularity = 1) {
    return HealthData(result, DateTime(), now, now, granularity);
}

} // namespace

class TestHealthData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void computesSpans_data() {
        // An index into HealthDateRange::presets(): 0 is the last hour, 1 the five days, 2 the
        // year. The rows therefore depend on the order of that list.
        QTest::addColumn<int>("preset");
        QTest::addColumn<DateTime>("now");
        QTest::addColumn<DateTime>("start");
        QTest::addColumn<DateTime>("end");
        const DateTime t = DateTime::utc(2024, 3, 5, 10, 37, 25, 250);
        // The hour rounds down: 10:37:25.250 becomes 10:37, and the start is 60 minutes earlier.
        // The two longer presets round up, so that the current hour or day is included.
        QTest::newRow("last hour ends at the current minute") << 0 << t << utc(5, 9, 37) << utc(5, 10, 37);
        QTest::newRow("last hour on a minute") << 0 << utc(5, 10, 37) << utc(5, 9, 37) << utc(5, 10, 37);
        // 10:37 rounds up to 11:00, and five days before 5 March is 29 February, as 2024 is a leap
        // year.
        QTest::newRow("five days end at the next hour")
            << 1 << t << DateTime::utc(2024, 2, 29, 11) << utc(5, 11, 0);
        // A time already on the boundary stays there; adding a step first and then rounding down
        // would give 12:00.
        QTest::newRow("five days on the hour")
            << 1 << utc(5, 11, 0) << DateTime::utc(2024, 2, 29, 11) << utc(5, 11, 0);
        // The span is 365 days and not a calendar year: with 29 February inside it, it starts on 7
        // March and not on the 6th.
        QTest::newRow("a year ends at the next midnight")
            << 2 << t << DateTime::utc(2023, 3, 7) << DateTime::utc(2024, 3, 6);
        QTest::newRow("a year on midnight") << 2 << utc(6, 0, 0) << DateTime::utc(2023, 3, 7) << utc(6, 0, 0);
        // The same instant as t. Rounding in local time would give other bounds in zones whose
        // offset is not a whole number of hours.
        QTest::newRow("local now is taken in UTC")
            << 1 << t.toLocal() << DateTime::utc(2024, 2, 29, 11) << utc(5, 11, 0);
    }
    void computesSpans() {
        QFETCH(int, preset);
        QFETCH(DateTime, now);
        QFETCH(DateTime, start);
        QFETCH(DateTime, end);
        const HealthSpan span = HealthDateRange::presets().at(std::size_t(preset)).spanAt(now);
        QCOMPARE(span.start, start);
        QCOMPARE(span.end, end);
        // The span keeps the unrounded now, converted to UTC; just its start and end are moved to
        // steps.
        QCOMPARE(span.now, now.toUtc());
    }

    // A zoomed or typed range: the finest step that keeps at most 365 steps, ends moved out to whole
    // steps, named by its UTC times, and fixed whatever now is.
    void customRanges_data() {
        QTest::addColumn<DateTime>("from");
        QTest::addColumn<DateTime>("to");
        QTest::addColumn<int>("granularity");
        QTest::addColumn<DateTime>("start");
        QTest::addColumn<DateTime>("end");
        QTest::addColumn<QString>("name");
        QTest::newRow("half an hour by minutes") << utc(5, 14, 5) << utc(5, 14, 35) << 1 << utc(5, 14, 5)
                                                 << utc(5, 14, 35) << "14:05\u201314:35 UTC";
        // The start moves back from 14:05:30 to 14:05 and the end forward from 14:35:01 to 14:36,
        // so no requested second is lost.
        QTest::newRow("seconds move out to whole minutes")
            << DateTime::utc(2024, 3, 5, 14, 5, 30) << DateTime::utc(2024, 3, 5, 14, 35, 1) << 1
            << utc(5, 14, 5) << utc(5, 14, 36) << "14:05\u201314:36 UTC";
        // The ends are put in order first, so a range dragged from right to left gives the same
        // result.
        QTest::newRow("reversed") << utc(5, 14, 35) << utc(5, 14, 5) << 1 << utc(5, 14, 5) << utc(5, 14, 35)
                                  << "14:05\u201314:35 UTC";
        // Two equal ends would give a chart without steps, so the end moves on by one minute.
        QTest::newRow("empty is one step") << utc(5, 14, 5) << utc(5, 14, 5) << 1 << utc(5, 14, 5)
                                           << utc(5, 14, 6) << "14:05\u201314:06 UTC";
        // 6 h 5 min are exactly 365 steps, the most that is accepted.
        QTest::newRow("365 minutes still by minutes")
            << utc(5, 0, 0) << utc(5, 6, 5) << 1 << utc(5, 0, 0) << utc(5, 6, 5) << "00:00\u201306:05 UTC";
        // One minute more needs 366 steps, so the range goes over to hours and 06:06 moves out to
        // 07:00, which leaves 7 steps.
        QTest::newRow("366 minutes by hours")
            << utc(5, 0, 0) << utc(5, 6, 6) << 60 << utc(5, 0, 0) << utc(5, 7, 0) << "00:00\u201307:00 UTC";
        // From 14:20 to 02:00 three days later are 3580 minutes, too many for minute steps. By
        // hours the start moves back to 14:00, which gives 60 steps, and the name now carries the
        // days.
        QTest::newRow("across days by hours") << utc(5, 14, 20) << utc(8, 2, 0) << 60 << utc(5, 14, 0)
                                              << utc(8, 2, 0) << "5 Mar 14:00\u20138 Mar 02:00 UTC";
        // About 971 hours exceed the limit as well, so the steps are days. The end is midnight of
        // 16 April, which is excluded, so the name shows 15 April as the last day covered.
        QTest::newRow("months by days")
            << utc(5, 14, 20) << DateTime::utc(2024, 4, 15, 1) << 1440 << utc(5, 0, 0)
            << DateTime::utc(2024, 4, 16) << "5 Mar\u201315 Apr 2024 UTC";
    }
    void customRanges() {
        QFETCH(DateTime, from);
        QFETCH(DateTime, to);
        QFETCH(int, granularity);
        QFETCH(DateTime, start);
        QFETCH(DateTime, end);
        QFETCH(QString, name);
        const HealthDateRange range = HealthDateRange::custom(from, to);
        QVERIFY(range.isCustom());
        QCOMPARE(range.granularity, granularity);
        QCOMPARE(QString::fromStdString(range.name), name);
        // One now lies before the range and the other years after it; start and end must not
        // follow either, while the span still hands the given now back.
        for (const DateTime& now : {utc(5, 10, 0), DateTime::utc(2030, 1, 1)}) {
            const HealthSpan span = range.spanAt(now);
            QCOMPARE(span.start, start);
            QCOMPARE(span.end, end);
            QCOMPARE(span.now, now);
        }
        // Seen from 2030 the range lies in the past, so it cannot contain the latest checks.
        QVERIFY(!range.holdsLatestChecks(range.spanAt(DateTime::utc(2030, 1, 1))));
    }

    void refusesUnknownGranularities() {
        // 5 is not one of the step sizes 1, 60 and 1440 that the presets and custom ranges use.
        const HealthDateRange odd{"Odd", 2, 5, {}, {}};
        // The exception is caught by hand because its message is checked too, not just its type.
        try {
            odd.spanAt(utc(5, 10, 0));
            QFAIL("no error");
        } catch (const UnsupportedOperation& e) {
            QCOMPARE(std::string(e.what()), std::string("Unknown granularity: 5"));
        }
        // HealthData refuses an unknown target size while it is being built, even with no records
        // to reshape.
        QVERIFY_THROWS_EXCEPTION(UnsupportedOperation, build({}, utc(5, 10, 0), 30));
    }

    void groupsServersAndJudgesActivity() {
        const DateTime now = utc(5, 10, 2);
        ServerHealthResult result;
        // A server is active while its last connection record is less than 120 seconds old. With
        // now at 10:02:00 the limit falls on 10:00:00, where server b just misses it.
        result.connectionInfos = {connection("b", utc(5, 9, 50), 1, 0, 0),
                                  connection("a", utc(5, 10, 0, 1), 1, 0, 0), // 119 s old: active
                                  connection("b", utc(5, 10, 0), 1, 0, 0)};   // exactly 120 s old: not
        result.metrics = {metric("c", "corvane_cpu", utc(5, 10, 0), true, 0.1),
                          metric("a", "corvane_cpu", utc(5, 10, 0), true, 0.1),
                          metric("d", "corvane_cpu", utc(5, 10, 0), true, 0.1)};
        const HealthData data = build(result, now);
        // Ids keep the order of first appearance, connection records before metrics: b and a, then
        // c and d. They are not sorted, and a second record adds no second entry.
        QCOMPARE(data.serverIds(), (std::vector<std::string>{"b", "a", "c", "d"}));
        QCOMPARE(data.activeServerIds(), (std::set<std::string>{"a"}));
        // A fresh metric does not make a server active; c has no connection record at all.
        QVERIFY(!data.isActive("c"));
        QCOMPARE(data.connectionInfo().size(), std::size_t(4));
        // Servers known just from metrics get an empty connection series, so there is an entry to
        // dereference. The reverse does not hold: b has no metrics, and looking it up there gives
        // null.
        QVERIFY(data.connectionInfo().find("c")->empty());
        QCOMPARE(data.metrics().size(), std::size_t(3));
        QVERIFY(data.metrics().find("b") == nullptr);
        // c has a metric, but without connection records nothing is reported as its latest.
        QVERIFY(data.getLatestMetricsForServer("c").empty());
    }

    // Activity looks at the last record as received, not at the newest one.
    void activityUsesTheLastRecordAsReceived() {
        ServerHealthResult result;
        // The newer record comes first, so the last one received, from 9:00, decides. It is 62
        // minutes old, and the server counts as inactive.
        result.connectionInfos = {connection("a", utc(5, 10, 1), 1, 0, 0),
                                  connection("a", utc(5, 9, 0), 1, 0, 0)};
        QVERIFY(build(result, utc(5, 10, 2)).activeServerIds().empty());
    }

    void mergesFinerRecords() {
        // By hours the first two records share a bucket: (1 + 3) / 2 = 2, and one unhealthy record
        // makes the bucket unhealthy. The third stands alone at 11:00.
        const MetricSeries metrics{metric("s", "corvane_cpu", utc(5, 10, 5), true, 1),
                                   metric("s", "corvane_cpu", utc(5, 10, 20), false, 3),
                                   metric("s", "corvane_cpu", utc(5, 11, 2), true, 5)};
        QCOMPARE(describe(reshapeMetrics(metrics, 60)),
                 (QStringList{"2024-03-05T10:00:00.000Z|2|bad|60|-", "2024-03-05T11:00:00.000Z|5|ok|60|-"}));
        // The mean is taken over the records, (1 + 3 + 5) / 3 = 3; averaging the two hourly means
        // would give 3.5.
        QCOMPARE(describe(reshapeMetrics(metrics, 1440)),
                 QStringList{"2024-03-05T00:00:00.000Z|3|bad|1440|-"});

        // Connections take the maximum of each count on its own: active 5, idle 7 and closing 3
        // come from three different records, so the merged record shows peaks that did not occur
        // together.
        const ConnectionSeries connections{connection("s", utc(5, 10, 5), 2, 7, 0),
                                           connection("s", utc(5, 10, 40), 5, 1, 0),
                                           connection("s", utc(5, 10, 50), 0, 0, 3)};
        QCOMPARE(describe(reshapeConnections(connections, 60)),
                 QStringList{"2024-03-05T10:00:00.000Z|a5 i7 c3|60|-"});
    }

    // A record already at the target size is appended at once, before the open bucket's record.
    void keepsTargetRecordsWhileABucketIsOpen() {
        // The 10:05 record opens the bucket of 10:00. The hourly record from 9:00 goes straight to
        // the output with its id and leaves the bucket open, so 10:30 still joins it: (2 + 4) / 2
        // = 3.
        const MetricSeries metrics{metric("s", "m", utc(5, 10, 5), true, 2),
                                   metric("s", "m", utc(5, 9, 0), true, 7, 60),
                                   metric("s", "m", utc(5, 10, 30), true, 4)};
        QCOMPARE(describe(reshapeMetrics(metrics, 60)),
                 (QStringList{"2024-03-05T09:00:00.000Z|7|ok|60", "2024-03-05T10:00:00.000Z|3|ok|60|-"}));
    }

    void expandsCoarserRecords_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("last");
        QTest::newRow("hour into minutes") << 60 << 1 << 60 << "2024-03-05T10:00:00.000Z"
                                           << "2024-03-05T10:01:00.000Z"
                                           << "2024-03-05T10:59:00.000Z";
        QTest::newRow("day into minutes") << 1440 << 1 << 1440 << "2024-03-05T00:00:00.000Z"
                                          << "2024-03-05T00:01:00.000Z"
                                          << "2024-03-05T23:59:00.000Z";
        // The copies start at the midnight before the record, so its own time of 10:17 has no
        // influence on them.
        QTest::newRow("day into hours") << 1440 << 60 << 24 << "2024-03-05T00:00:00.000Z"
                                        << "2024-03-05T01:00:00.000Z"
                                        << "2024-03-05T23:00:00.000Z";
        // 120 is a multiple of 60, but divisibility is not enough: just the known sizes are
        // expanded, and other records vanish without an error.
        QTest::newRow("two hours into hours is dropped") << 120 << 60 << 0 << ""
                                                         << ""
                                                         << "";
        QTest::newRow("unknown coarser size is dropped") << 30 << 1 << 0 << ""
                                                         << ""
                                                         << "";
        // A size of 0 is neither the target nor a size that can be merged up to it, so the record
        // is left out.
        QTest::newRow("finer than a minute contributes nothing") << 0 << 1 << 0 << ""
                                                                 << ""
                                                                 << "";
    }
    void expandsCoarserRecords() {
        QFETCH(int, from);
        QFETCH(int, target);
        QFETCH(int, copies);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, last);
        // Minute 17 and second 5 lie off every step start, so a missing rounding would show in the
        // first stamp.
        const DateTime t = utc(5, 10, 17, 5);
        const MetricSeries metrics = reshapeMetrics({metric("s", "m", t, false, 0.25, from)}, target);
        const ConnectionSeries connections = reshapeConnections({connection("s", t, 1, 2, 3, from)}, target);
        QCOMPARE(int(metrics.size()), copies);
        QCOMPARE(int(connections.size()), copies);
        // The checks below read the first, second and last entries. The smallest expected result
        // that is not empty has 24 copies, so these exist.
        if (copies == 0) {
            return;
        }
        // Both kinds of record go through the same check, as their time stamps must be laid out
        // alike.
        for (const auto* stamp : {&metrics[0]->timestamp, &connections[0]->timestamp}) {
            QCOMPARE(QString::fromStdString(stamp->toUtcString()), first);
        }
        QCOMPARE(QString::fromStdString(metrics[1]->timestamp.toUtcString()), second);
        QCOMPARE(QString::fromStdString(metrics.back()->timestamp.toUtcString()), last);
        QCOMPARE(QString::fromStdString(connections.back()->timestamp.toUtcString()), last);
        // section drops the time, which is checked above, and keeps the rest. The value is
        // repeated and not shared out: a day at 0.25 becomes 24 hours at 0.25.
        QCOMPARE(describe(MetricSeries{metrics.back()}).value(0).section('|', 1),
                 QStringLiteral("0.25|bad|%1|-").arg(target));
        QCOMPARE(describe(ConnectionSeries{connections.back()}).value(0).section('|', 1),
                 QStringLiteral("a1 i2 c3|%1|-").arg(target));
        // A copy must keep the name and server, or it could not be matched to its series.
        QCOMPARE(metrics.back()->name, std::string("m"));
        QCOMPARE(metrics.back()->serverId, std::string("s"));
    }

    void reshapesEverySeriesOfEveryServer() {
        ServerHealthResult result;
        result.connectionInfos = {connection("a", utc(5, 10, 5), 1, 0, 0),
                                  connection("a", utc(5, 11, 5), 2, 0, 0)};
        // The two memory records of server a are separated by one of server b. They merge to (1 +
        // 3) / 2 = 2 only if grouping by server and name comes before reshaping.
        result.metrics = {metric("a", "corvane_memory", utc(5, 10, 5), true, 1),
                          metric("b", "corvane_cpu", utc(5, 10, 5), true, 1),
                          metric("a", "corvane_memory", utc(5, 10, 6), true, 3)};
        const HealthData data = build(result, utc(5, 12, 0), 60);
        QCOMPARE(describe(*data.connectionInfo().find("a")),
                 (QStringList{"2024-03-05T10:00:00.000Z|a1 i0 c0|60|-",
                              "2024-03-05T11:00:00.000Z|a2 i0 c0|60|-"}));
        // find returns a pointer at both levels, first to the server's metrics and then to the
        // series, and a missing one would be null.
        QCOMPARE(describe(*data.metrics().find("a")->find("corvane_memory")),
                 QStringList{"2024-03-05T10:00:00.000Z|2|ok|60|-"});
        QCOMPARE(describe(*data.metrics().find("b")->find("corvane_cpu")),
                 QStringList{"2024-03-05T10:00:00.000Z|1|ok|60|-"});
        QCOMPARE(data.granularity(), 60);
    }

    void findsTheLatestMetrics() {
        ServerHealthResult result;
        // The connections end at 10:01. A series whose last record has that same time is reported;
        // "custom", which ends at 10:00, is not.
        result.connectionInfos = {connection("s", utc(5, 10, 0), 1, 0, 0),
                                  connection("s", utc(5, 10, 1), 1, 0, 0)};
        result.metrics = {metric("s", "corvane_memory", utc(5, 10, 1), true, 0.5),
                          metric("s", "corvane_database", utc(5, 10, 1), false, 0.01),
                          metric("s", "custom", utc(5, 10, 0), true, 1), // ends a bucket early: left out
                          metric("s", "corvane_cpu", utc(5, 10, 0), true, 0.2),
                          metric("s", "corvane_cpu", utc(5, 10, 1), true, 0.3),
                          metric("s", "Zeta", utc(5, 10, 1), true, 1)};
        const HealthData data = build(result, utc(5, 10, 2));
        // Sorted by name in byte order, where capitals come before small letters, so "Zeta" leads.
        QCOMPARE(names(data.getLatestMetricsForServer("s")),
                 (QStringList{"Zeta", "corvane_cpu", "corvane_database", "corvane_memory"}));
        // The CPU series has two records, and the one from 10:01 is returned.
        QCOMPARE(data.getLatestMetricsForServer("s")[1]->value, 0.3);
        // An unknown server gives an empty list and not an error.
        QVERIFY(data.getLatestMetricsForServer("unknown").empty());
    }

    void detectsCpuAndMemory_data() {
        QTest::addColumn<QStringList>("series");
        QTest::addColumn<bool>("expected");
        QTest::newRow("both") << QStringList{"corvane_cpu", "corvane_memory"} << true;
        // One of the two series is not enough, and other metrics do not make up for the missing
        // one.
        QTest::newRow("cpu only") << QStringList{"corvane_cpu", "corvane_database"} << false;
        QTest::newRow("memory only") << QStringList{"corvane_memory"} << false;
        QTest::newRow("no metrics") << QStringList{} << false;
    }
    void detectsCpuAndMemory() {
        QFETCH(QStringList, series);
        QFETCH(bool, expected);
        ServerHealthResult result;
        result.connectionInfos = {connection("s", utc(5, 10, 0), 1, 0, 0)};
        for (const QString& name : series) {
            // The value is 0 on purpose: what counts is that the series exists, not what it holds.
            result.metrics.push_back(metric("s", name.toStdString(), utc(5, 10, 0), true, 0));
        }
        const HealthData data = build(result, utc(5, 10, 1));
        QCOMPARE(data.hasCpuAndMemoryDataForServer("s"), expected);
        QVERIFY(!data.hasCpuAndMemoryDataForServer("other"));
    }

    // A series that reshaping empties (only unsupported records) still counts as present.
    void emptySeriesStillCount() {
        ServerHealthResult result;
        // Size 30 cannot be expanded to minutes, so reshaping drops both records, but the names
        // stay behind with empty series. Code that finds a series must still check that it holds
        // something before reading its last record.
        result.metrics = {metric("s", "corvane_cpu", utc(5, 10, 0), true, 0, 30),
                          metric("s", "corvane_memory", utc(5, 10, 0), true, 0, 30)};
        const HealthData data = build(result, utc(5, 10, 1));
        QVERIFY(data.metrics().find("s")->find("corvane_cpu")->empty());
        QVERIFY(data.hasCpuAndMemoryDataForServer("s"));
    }

    void addsMetricsByName() {
        ServerHealthMetrics metrics;
        // "b" arrives first and stays first: names keep the order of arrival, and a later record
        // with a known name is appended to its series.
        metrics.add(metric("s", "b", utc(5, 10, 0), true, 1));
        metrics.add(metric("s", "a", utc(5, 10, 0), true, 2));
        metrics.add(metric("s", "b", utc(5, 10, 1), true, 3));
        QCOMPARE(metrics.metrics().size(), std::size_t(2));
        QCOMPARE(metrics.metrics()[0].first, std::string("b"));
        QCOMPARE(describe(*metrics.find("b")).size(), 2);
        QCOMPARE(metrics.find("b")->back()->value, 3.0);
        // An unknown name gives null, so callers have to test the pointer before they use it.
        QVERIFY(metrics.find("c") == nullptr);
    }

    void labelsHealthChecks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::newRow("database") << "corvane_database"
                                  << "Database response time";
        QTest::newRow("cpu") << "corvane_cpu"
                             << "CPU usage";
        QTest::newRow("memory") << "corvane_memory"
                                << "Memory usage";
        // A name without a label of its own comes back unchanged, so metrics defined by a project
        // still have a heading.
        QTest::newRow("other") << "queue_depth"
                               << "queue_depth";
    }
    void labelsHealthChecks() {
        QFETCH(QString, name);
        QFETCH(QString, label);
        QCOMPARE(QString::fromStdString(formatHealthCheckName(name.toStdString())), label);
    }
};

// Runs with a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestHealthData)
#include "tst_extensions_health_data.moc"
