/*
 * Drives HealthRangeHistory through the cell that holds the chosen range. A range set on the cell
 * from outside becomes a step of the history, while back, forward, zoomOut and returnToPreset
 * write their result into that same cell, so the tests act on one side and read the other. The
 * clock is a fixed function, which keeps the zoomed ranges exact.
 */
#include "business/health_range_history.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvane;

Q_DECLARE_METATYPE(corvane::HealthDateRange)

namespace {

const DateTime kNow = DateTime::utc(2024, 3, 5, 10, 37, 25);

HealthDateRange zoom(int fromHour, int fromMinute, int toHour, int toMinute) {
    return HealthDateRange::custom(DateTime::utc(2024, 3, 5, fromHour, fromMinute),
                                   DateTime::utc(2024, 3, 5, toHour, toMinute));
}

} // namespace

class TestHealthRangeHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Back and Forward walk the ranges seen; a new range after stepping back drops those ahead.
    void stepsThroughTheRangesSeen() {
        Cell<HealthDateRange> range{HealthDateRange::lastHour()};
        HealthRangeHistory history(range, [] { return kNow; });
        QVERIFY(!history.canGoBack());
        QSignalSpy changed(&history, &HealthRangeHistory::changed);
        range.set(zoom(9, 50, 10, 10));
        range.set(zoom(10, 0, 10, 5));
        QCOMPARE(changed.size(), 2);
        QVERIFY(history.canGoBack());
        QVERIFY(!history.canGoForward());

        history.back();
        QCOMPARE(range.get(), zoom(9, 50, 10, 10));
        history.back();
        QCOMPARE(range.get(), HealthDateRange::lastHour());
        QVERIFY(!history.canGoBack());
        history.back(); // nothing before the first
        QCOMPARE(range.get(), HealthDateRange::lastHour());
        history.forward();
        QCOMPARE(range.get(), zoom(9, 50, 10, 10));
        QVERIFY(history.canGoForward());

        range.set(HealthDateRange::lastFiveDays());
        QVERIFY(!history.canGoForward());
        // The last hour, 9:50 to 10:10 and the five days: the new range took the place of 10:00 to
        // 10:05.
        QCOMPARE(history.entries().size(), std::size_t(3));
        history.back();
        QCOMPARE(range.get(), zoom(9, 50, 10, 10));
    }

    void zoomsOut_data() {
        QTest::addColumn<HealthDateRange>("from");
        QTest::addColumn<HealthDateRange>("to");
        // 20 minutes around 9:10 become 40, so each side reaches 20 minutes from the middle.
        QTest::newRow("twice as long around the middle") << zoom(9, 0, 9, 20) << zoom(8, 50, 9, 30);
        // 16 minutes double to 32. Around 10:28 they would end at 10:44, after now, so the span
        // slides back to end at 10:37, which is now without its seconds, and keeps its length.
        QTest::newRow("kept before now") << zoom(10, 20, 10, 36) << zoom(10, 5, 10, 37);
        QTest::newRow("a preset widens to the next")
            << HealthDateRange::lastHour() << HealthDateRange::lastFiveDays();
        // 214 days would double to 428, more than a year, so the preset takes over from a custom
        // range.
        QTest::newRow("past half a year is the year")
            << HealthDateRange::custom(DateTime::utc(2023, 6, 1), DateTime::utc(2024, 1, 1))
            << HealthDateRange::oneYear();
        QTest::newRow("the year stays") << HealthDateRange::oneYear() << HealthDateRange::oneYear();
    }
    void zoomsOut() {
        QFETCH(HealthDateRange, from);
        QFETCH(HealthDateRange, to);
        Cell<HealthDateRange> range{from};
        HealthRangeHistory history(range, [] { return kNow; });
        // The year cannot widen, yet zoomOut() is still called on it below, to show that it leaves
        // the range alone.
        QCOMPARE(history.canZoomOut(), !(from == HealthDateRange::oneYear()));
        history.zoomOut();
        QCOMPARE(range.get(), to);
    }

    // Esc goes back to the preset seen last, whatever was zoomed since.
    void returnsToThePreset() {
        Cell<HealthDateRange> range{HealthDateRange::lastHour()};
        HealthRangeHistory history(range, [] { return kNow; });
        range.set(HealthDateRange::lastFiveDays());
        range.set(zoom(9, 0, 10, 0));
        range.set(zoom(9, 10, 9, 20));
        history.returnToPreset();
        QCOMPARE(range.get(), HealthDateRange::lastFiveDays());
        // A preset has nothing to return from; the return is a step of its own to go Back from.
        history.returnToPreset();
        QCOMPARE(range.get(), HealthDateRange::lastFiveDays());
        // Had the second return added a step, this would land on the five days again.
        history.back();
        QCOMPARE(range.get(), zoom(9, 10, 9, 20));
    }
};

QTEST_GUILESS_MAIN(TestHealthRangeHistory)
#include "tst_business_health_range_history.moc"
