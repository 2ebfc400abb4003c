/*
 * Checks date rounding, same-hour and same-day comparison, minute arithmetic and the date and
 * number formatters against fixed expected values. The larger checks are table driven: a slot
 * ending in _data fills typed columns, and Qt Test runs the slot of the same name once per row.
 * Expected moments are built in UTC, which keeps them independent of the machine's zone. Where
 * local time matters, the body runs inside inZone, which changes the process-wide TZ variable and
 * puts it back afterwards.
 */
#include "extensions/date_util.h"
#include "extensions/formatters.h"
#include "util/errors.h"

#include <QtTest>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>

using namespace corvane;

using DateOp = std::function<DateTime(const DateTime&)>;
// Table columns are stored through Qt's metatype system, so the function type and DateTime must be
// declared before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(DateOp)
Q_DECLARE_METATYPE(corvane::DateTime)

namespace {

DateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0, int us = 0) {
    return DateTime::utc(y, mo, d, h, mi, s, ms, us);
}

// Comparing text makes a failure print readable times. The suffix is needed because the text is in
// UTC either way: without it a local and a UTC value for the same instant would look equal.
QString show(const DateTime& value) {
    return QString::fromStdString(value.toUtcString()) + (value.isUtc() ? "" : " (local)");
}

// Runs the body with the machine's zone set to a POSIX TZ text, then restores it.
void inZone(const char* tz, const std::function<void()>& body) {
    const QByteArray old = qgetenv("TZ");
    // qgetenv gives an empty array for an unset and for an empty TZ alike, so this flag decides
    // between restoring the text and removing the variable.
    const bool had = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", tz);
    tzset();
    // A failed QVERIFY or QCOMPARE in the body returns from the lambda alone, so the restore still
    // runs.
    body();
    if (had) {
        qputenv("TZ", old);
    } else {
        qunsetenv("TZ");
    }
    tzset();
}

} // namespace

class TestDateUtil : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void roundsUtcValues_data() {
        QTest::addColumn<DateOp>("op");
        QTest::addColumn<DateTime>("input");
        QTest::addColumn<DateTime>("expected");
        // The fields below the day are all non-zero, so a floor that forgets one of them shows up.
        // From 10:37:25.250007 the hour floors to 10:00 and rises to 11:00.
        const DateTime t = utc(2024, 3, 5, 10, 37, 25, 250, 7);
        QTest::newRow("floorMinute") << DateOp(floorMinute) << t << utc(2024, 3, 5, 10, 37);
        QTest::newRow("floorHour") << DateOp(floorHour) << t << utc(2024, 3, 5, 10);
        QTest::newRow("floorDay") << DateOp(floorDay) << t << utc(2024, 3, 5);
        QTest::newRow("ceilHour") << DateOp(ceilHour) << t << utc(2024, 3, 5, 11);
        QTest::newRow("ceilDay") << DateOp(ceilDay) << t << utc(2024, 3, 6);
        QTest::newRow("ceilHour on the boundary is itself")
            << DateOp(ceilHour) << utc(2024, 3, 5, 11) << utc(2024, 3, 5, 11);
        QTest::newRow("ceilHour one microsecond past")
            << DateOp(ceilHour) << utc(2024, 3, 5, 11, 0, 0, 0, 1) << utc(2024, 3, 5, 12);
        QTest::newRow("ceilDay on midnight is itself")
            << DateOp(ceilDay) << utc(2024, 3, 6) << utc(2024, 3, 6);
        QTest::newRow("ceilDay over a month end")
            << DateOp(ceilDay) << utc(2024, 2, 29, 0, 0, 1) << utc(2024, 3, 1);
        // Times before 1970 are negative when counted from the epoch. Division that truncates
        // toward zero would turn 23:59 on 31 December 1969 into 1970-01-01 00:00, a day too late.
        QTest::newRow("floorDay before the epoch")
            << DateOp(floorDay) << utc(1969, 12, 31, 23, 59) << utc(1969, 12, 31);
        QTest::newRow("floorHour before the epoch")
            << DateOp(floorHour) << utc(1969, 12, 31, 23, 59, 59, 999) << utc(1969, 12, 31, 23);
    }
    void roundsUtcValues() {
        QFETCH(DateOp, op);
        QFETCH(DateTime, input);
        QFETCH(DateTime, expected);
        const DateTime result = op(input);
        QCOMPARE(show(result), show(expected));
        QVERIFY(result.isUtc());
    }

    void comparesHoursAndDays_data() {
        QTest::addColumn<DateTime>("a");
        QTest::addColumn<DateTime>("b");
        QTest::addColumn<bool>("sameHour");
        QTest::addColumn<bool>("sameDay");
        QTest::newRow("same hour") << utc(2024, 3, 5, 10, 0) << utc(2024, 3, 5, 10, 59, 59) << true << true;
        QTest::newRow("next hour") << utc(2024, 3, 5, 10, 59) << utc(2024, 3, 5, 11) << false << true;
        QTest::newRow("same hour of another day")
            << utc(2024, 3, 5, 10) << utc(2024, 3, 6, 10) << false << false;
        QTest::newRow("another month same day number")
            << utc(2024, 3, 5) << utc(2024, 4, 5) << false << false;
        const DateTime t = utc(2024, 3, 5, 10);
        // Both values are the same moment, yet they count as different because one is flagged UTC
        // and the other local. This holds even on a machine whose zone is UTC.
        QTest::newRow("same instant, other flag") << t << t.toLocal() << false << false;
    }
    void comparesHoursAndDays() {
        QFETCH(DateTime, a);
        QFETCH(DateTime, b);
        QFETCH(bool, sameHour);
        QFETCH(bool, sameDay);
        QCOMPARE(isSameHour(a, b), sameHour);
        QCOMPARE(isSameDay(a, b), sameDay);
    }

    // Local values are rounded by their own wall clock: in a zone half an hour off UTC the local hour
    // starts at :30 UTC.
    void roundsLocalValuesByTheirOwnFields() {
        // POSIX TZ offsets count westward, so a minus sign means ahead of UTC, here by five and a
        // half hours.
        inZone("IST-5:30", [] {
            const DateTime t = utc(2024, 3, 5, 10, 45).toLocal(); // 16:15 local
            const DateTime hour = floorHour(t);
            QVERIFY(!hour.isUtc());
            // 16:15 floors to 16:00 local, which is 10:30 UTC, and rises to 17:00, which is 11:30
            // UTC. Local midnight of 5 March is 18:30 UTC on 4 March.
            QCOMPARE(show(hour), show(utc(2024, 3, 5, 10, 30).toLocal()));
            QCOMPARE(show(ceilHour(t)), show(utc(2024, 3, 5, 11, 30).toLocal()));
            QCOMPARE(show(floorDay(t)), show(utc(2024, 3, 4, 18, 30).toLocal()));
            // 18:29 UTC is 23:59 local on 5 March, and 18:30 UTC is already midnight of 6 March.
            // The UTC date is the same in both, so it must not decide.
            QVERIFY(isSameDay(t, utc(2024, 3, 5, 18, 29).toLocal()));
            QVERIFY(!isSameDay(t, utc(2024, 3, 5, 18, 30).toLocal()));
        });
    }

    void movingPastTheSupportedSpanFails() {
        const DateTime last = DateTime::fromMicrosecondsSinceEpoch(DateTime::maxMicrosecondsSinceEpoch);
        // At the maximum there is no later midnight to round up to, so ceilDay is expected to give
        // the value back, whereas adding one minute throws.
        QCOMPARE(ceilDay(last), last);
        QVERIFY_THROWS_EXCEPTION(ArgumentError, addMinutes(last, 1));
        // A minute is 60,000,000 microseconds, so this count does not fit 64 bits once converted.
        // The overflow has to surface as ArgumentError and not wrap round to some other date.
        QVERIFY_THROWS_EXCEPTION(ArgumentError,
                                 addMinutes(DateTime(), std::numeric_limits<std::int64_t>::max()));
        QCOMPARE(addMinutes(utc(2024, 3, 5, 23, 59), 2), utc(2024, 3, 6, 0, 1));
    }

    void formatsDates_data() {
        QTest::addColumn<DateTime>("value");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("minutes");
        // Fractions of a second are cut, not rounded: 9.999 seconds print as 09.
        QTest::newRow("padded fields") << utc(2024, 3, 5, 4, 7, 9, 999) << "2024-03-05 04:07:09"
                                       << "2024-03-05 04:07";
        QTest::newRow("24-hour clock") << utc(2024, 12, 31, 23, 59, 59) << "2024-12-31 23:59:59"
                                       << "2024-12-31 23:59";
        QTest::newRow("small year") << utc(987, 1, 1) << "0987-01-01 00:00:00"
                                    << "0987-01-01 00:00";
    }
    void formatsDates() {
        QFETCH(DateTime, value);
        QFETCH(QString, seconds);
        QFETCH(QString, minutes);
        QCOMPARE(QString::fromStdString(formatters::dateFormat().format(value)), seconds);
        QCOMPARE(QString::fromStdString(formatters::dateFormatMinutes().format(value)), minutes);
    }

    void formatsLocalTimeOneHourAhead() {
        inZone("ABC-1", [] {
            // The zone is one hour ahead of UTC, so hour, day and month all change: 23:30 on 31
            // January becomes 00:30 on 1 February.
            const DateTime t = utc(2024, 1, 31, 23, 30);
            QCOMPARE(formatters::dateFormat().format(t.toLocal()), std::string("2024-02-01 00:30:00"));
        });
    }

    void refusesUnknownPatternLetters() {
        // The constructor checks the pattern, so a bad one fails before any value is formatted.
        QVERIFY_THROWS_EXCEPTION(ArgumentError, DateFormat("yyyy-MM-dd hh:mm a"));
    }

    void formatsNumbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("duration");
        QTest::addColumn<QString>("metric");
        QTest::newRow("half") << 0.5 << "0.50"
                              << "0.500";
        QTest::newRow("cut") << 1.234 << "1.23"
                             << "1.234";
        QTest::newRow("no grouping") << 1234.5 << "1234.50"
                                     << "1234.500";
        QTest::newRow("tiny") << 0.004 << "0.00"
                              << "0.004";
        QTest::newRow("one and a half") << 1.5 << "1.50"
                                        << "1.500";
        QTest::newRow("metric value") << 0.0123 << "0.01"
                                      << "0.012";
        QTest::newRow("metric value 0.45") << 0.45 << "0.45"
                                           << "0.450";
        QTest::newRow("half rounds away from zero") << 0.125 << "0.13"
                                                    << "0.125";
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value would
        // give 1.00. The expected 1.01 requires rounding by the decimal digits.
        QTest::newRow("decimal half, not its binary value") << 1.005 << "1.01"
                                                            << "1.005";
        QTest::newRow("carry into a new digit") << 9.999 << "10.00"
                                                << "9.999";
        QTest::newRow("carry from the metric") << 0.9996 << "1.00"
                                               << "1.000";
        QTest::newRow("zero") << 0.0 << "0.00"
                              << "0.000";
        QTest::newRow("negative") << -2.346 << "-2.35"
                                  << "-2.346";
        // The sign is dropped when only zeros remain: -0.001 gives 0.00 with two decimals but
        // stays -0.001 with three.
        QTest::newRow("negative rounding to zero") << -0.001 << "0.00"
                                                   << "-0.001";
        // Large values are written out in full, here 22 digits before the point, and never with an
        // exponent.
        QTest::newRow("large") << 1e21 << "1000000000000000000000.00"
                               << "1000000000000000000000.000";
        QTest::newRow("very small") << 5e-324 << "0.00"
                                    << "0.000";
        QTest::newRow("not a number") << std::nan("") << "NaN"
                                      << "NaN";
    }
    void formatsNumbers() {
        QFETCH(double, value);
        QFETCH(QString, duration);
        QFETCH(QString, metric);
        QCOMPARE(QString::fromStdString(formatters::durationFormat().format(value)), duration);
        QCOMPARE(QString::fromStdString(formatters::healthMetricValueFormat().format(value)), metric);
    }

    void refusesUnknownNumberPatterns() {
        QVERIFY_THROWS_EXCEPTION(ArgumentError, NumberFormat("#,##0.00"));
        QVERIFY_THROWS_EXCEPTION(ArgumentError, NumberFormat(".00"));
    }
};

QTEST_GUILESS_MAIN(TestDateUtil)
#include "tst_extensions_date_util.moc"
