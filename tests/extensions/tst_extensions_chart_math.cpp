/*
 * Pins down the arithmetic behind the time charts: number labels, the top of the response time
 * axis, the layout of steps across a pixel width, and the way back from a pixel or a time to a
 * step index. Most tests come as a pair: the _data slot fills a table, then Qt Test runs the slot
 * of the same name once per row, and QFETCH reads the cells by column name. Time ranges are
 * half-open: the start belongs to the chart, the end does not. The tests share no state, so their
 * order does not matter.
 */
#include "extensions/chart_math.h"
#include "util/errors.h"

#include <QtTest>

#include <optional>

using namespace corvane;

using Index = std::optional<std::size_t>;
// A table column's type must be known to Qt's meta-type system; the macro specialises a Qt
// template, so it stands outside any namespace.
Q_DECLARE_METATYPE(Index)
Q_DECLARE_METATYPE(corvane::DateTime)

namespace {

DateTime at(int hour, int minute) {
    return DateTime::utc(2024, 3, 5, hour, minute);
}

} // namespace

class TestChartMath : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formatsValues_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("expected");
        QTest::newRow("milliseconds") << 0.05 << 1000.0 << " ms"
                                      << "50 ms";
        QTest::newRow("percent") << 0.4 << 100.0 << "%"
                                 << "40%";
        // 2.5 is exact in binary, so this is a true tie; rounding half to even would give 2.
        QTest::newRow("half away from zero") << 2.5 << 1.0 << " connections"
                                             << "3 connections";
        QTest::newRow("negative half away from zero") << -2.5 << 1.0 << ""
                                                      << "-3";
        QTest::newRow("rounds to zero") << 0.0004 << 1000.0 << " ms"
                                        << "0 ms";
        // -0.0004 * 1000 is -0.4, which rounds to a negative zero; printed as it is, that would
        // read "-0 ms".
        QTest::newRow("no minus zero") << -0.0004 << 1000.0 << " ms"
                                       << "0 ms";
        QTest::newRow("scale top 10 s") << 10.0 << 1000.0 << " ms"
                                        << "10000 ms";
        // The product 1e23 is far above the 64-bit limit of about 9.2e18, so rounding cannot go
        // through an integer. No double equals 1e23 exactly either, so printing the stored value
        // in full would show stray digits.
        QTest::newRow("beyond 64-bit integers") << 1e20 << 1000.0 << ""
                                                << "100000000000000000000000";
    }
    void formatsValues() {
        QFETCH(double, value);
        QFETCH(double, multiplier);
        QFETCH(QString, suffix);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(formatChartValue(value, multiplier, suffix.toStdString())), expected);
    }

    // The tops form a ladder from 0.02 to 10. Up to 0.1 a value equal to a rung keeps that rung;
    // from 0.2 on it moves to the next, so 0.2 gives 0.5. Beyond 10 the top stays at 10, even for
    // 1000.
    void scalesDatabaseResponseTimes_data() {
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("top");
        QTest::newRow("zero") << 0.0 << 0.02;
        QTest::newRow("0.02 inclusive") << 0.02 << 0.02;
        QTest::newRow("just above 0.02") << 0.0201 << 0.05;
        QTest::newRow("0.05 inclusive") << 0.05 << 0.05;
        QTest::newRow("0.1 inclusive") << 0.1 << 0.1;
        QTest::newRow("just above 0.1") << 0.1001 << 0.2;
        QTest::newRow("0.2 exclusive") << 0.2 << 0.5;
        QTest::newRow("0.5 exclusive") << 0.5 << 1.0;
        QTest::newRow("1 exclusive") << 1.0 << 2.0;
        QTest::newRow("2 exclusive") << 2.0 << 5.0;
        QTest::newRow("just below 5") << 4.999 << 5.0;
        QTest::newRow("5 exclusive") << 5.0 << 10.0;
        QTest::newRow("7 s") << 7.0 << 10.0;
        QTest::newRow("far above") << 1000.0 << 10.0;
    }
    void scalesDatabaseResponseTimes() {
        QFETCH(double, largest);
        QFETCH(double, top);
        QCOMPARE(maxValueForDBResponseTime(largest), top);
    }

    void laysOutSteps_data() {
        QTest::addColumn<DateTime>("start");
        QTest::addColumn<DateTime>("end");
        QTest::addColumn<int>("granularity");
        QTest::addColumn<int>("count");
        QTest::newRow("last hour") << at(9, 37) << at(10, 37) << 1 << 60;
        // Five days are 7200 minutes, and 7200 / 60 gives 120 steps.
        QTest::newRow("five days") << DateTime::utc(2024, 3, 1, 11) << DateTime::utc(2024, 3, 6, 11) << 60
                                   << 120;
        // 29 February 2024 lies inside the range, which makes it exactly 365 days.
        QTest::newRow("one year") << DateTime::utc(2023, 3, 6) << DateTime::utc(2024, 3, 5) << 1440 << 365;
        QTest::newRow("shorter than a step") << at(10, 0) << at(10, 30) << 60 << 0;
        QTest::newRow("reversed") << at(10, 37) << at(9, 37) << 1 << 0;
    }
    void laysOutSteps() {
        QFETCH(DateTime, start);
        QFETCH(DateTime, end);
        QFETCH(int, granularity);
        QFETCH(int, count);
        QCOMPARE(chartStepCount(start, end, granularity), count);
        // With no data the positions are still laid out, because their number follows from the
        // range alone.
        const TimeChartSteps steps = chartPositions({}, start, end, granularity, 730);
        QCOMPARE(steps.positions.size(), std::size_t(count));
        // With no steps the division would be by zero and back() would read an empty vector.
        if (count > 0) {
            QCOMPARE(steps.stepSize, 730.0 / count);
            QCOMPARE(steps.positions.back().x, 730.0 - steps.stepSize / 2);
        }
    }

    // Sixty one-minute steps on 600 pixels: centres 5, 15, ... 595; values are the sums of the step's
    // list and only exact step starts count.
    void positionsCarryStepSums() {
        const TimeChartData data{{at(9, 0), {3, 2, 1}},
                                 {at(9, 59), {0.5}},
                                 {DateTime::utc(2024, 3, 5, 9, 30, 30), {7}}, // not a step start
                                 {at(10, 0), {9}}};                           // the end is excluded
        const TimeChartSteps steps = chartPositions(data, at(9, 0), at(10, 0), 1, 600);
        QCOMPARE(steps.stepSize, 10.0);
        QCOMPARE(steps.positions.size(), std::size_t(60));
        QCOMPARE(steps.positions[0], (TimeChartPosition{5, 6.0}));
        // Step 30 starts at 9:30 and is centred at 30 * 10 + 5 = 305. Its missing value proves
        // that the 9:30:30 entry was not rounded down into it; nullopt also keeps "no data" apart
        // from a sum of zero.
        QCOMPARE(steps.positions[30], (TimeChartPosition{305, std::nullopt}));
        QCOMPARE(steps.positions[59], (TimeChartPosition{595, 0.5}));
        int withValue = 0;
        for (const TimeChartPosition& p : steps.positions) {
            withValue += p.value ? 1 : 0;
        }
        QCOMPARE(withValue, 2);
    }

    void refusesStepsBelowOneMinute() {
        QVERIFY_THROWS_EXCEPTION(ArgumentError, chartPositions({}, at(9, 0), at(10, 0), 0, 600));
    }

    void findsTheHoveredStep_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<Index>("index");
        QTest::newRow("first") << 0.0 << Index(0);
        QTest::newRow("inside the second") << 19.99 << Index(1);
        QTest::newRow("last pixel") << 599.0 << Index(59);
        QTest::newRow("right edge") << 600.0 << Index();
        QTest::newRow("beyond") << 700.0 << Index();
        // -0.5 / 10 cut to an integer would be 0, the first step, so the sign has to be tested
        // before the conversion.
        QTest::newRow("left of the area") << -0.5 << Index();
    }
    void findsTheHoveredStep() {
        QFETCH(double, x);
        QFETCH(Index, index);
        QCOMPARE(hoveredStepIndex(x, 10, 60), index);
        // An empty chart has step size 0 and no steps; no x may find a step there.
        QCOMPARE(hoveredStepIndex(x, 0, 0), Index());
    }

    // The shared cursor finds a time's step in every chart of a tile.
    void findsTheStepOfATime_data() {
        QTest::addColumn<int>("granularity");
        QTest::addColumn<DateTime>("t");
        QTest::addColumn<Index>("index");
        QTest::newRow("first minute") << 1 << at(9, 0) << Index(0);
        QTest::newRow("last minute") << 1 << at(9, 59) << Index(59);
        QTest::newRow("end is outside") << 1 << at(10, 0) << Index();
        QTest::newRow("before the start") << 1 << at(8, 59) << Index();
        QTest::newRow("not a step start") << 1 << DateTime::utc(2024, 3, 5, 9, 30, 1) << Index();
        QTest::newRow("hourly steps, one hour") << 60 << at(9, 0) << Index(0);
        // 9:01 falls inside the hourly step but is not its start, so an hourly chart shows no
        // match for it.
        QTest::newRow("hourly steps, a minute") << 60 << at(9, 1) << Index();
    }
    void findsTheStepOfATime() {
        QFETCH(int, granularity);
        QFETCH(DateTime, t);
        QFETCH(Index, index);
        QCOMPARE(chartStepIndexOf(at(9, 0), at(10, 0), granularity, t), index);
    }
};

// The test class lives in a .cpp file, so the moc output has to be included below it for Q_OBJECT
// to link.
QTEST_GUILESS_MAIN(TestChartMath)
#include "tst_extensions_chart_math.moc"
