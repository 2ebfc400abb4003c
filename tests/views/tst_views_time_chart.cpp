/*
 * Checks a chart of stacked bars over time on two levels. The layout functions are called
 * directly: values keyed by time, a span of equal steps, a maximum and an area go in, and
 * rectangles, ticks and labels come out to be compared with worked numbers. The widget tests then
 * show a real chart, drive it with keys, pointer and accessibility actions, and read back its
 * cursor, popup, description and signals. Most of them make a step exactly 10 wide, so step n
 * covers 10n to 10n + 10 and its marker stands at 10n + 5.
 */
#include "extensions/date_util.h"
#include "theme/desktop_colors.h"
#include "views/charts/chart_border.h"
#include "views/charts/time_chart.h"
#include "views/charts/time_chart_geometry.h"
#include "views/charts/time_chart_legend.h"

#include "chart_test_support.h"
#include "view_test_support.h"

#include <QAccessible>
#include <QApplication>
#include <QMouseEvent>
#include <QShortcut>
#include <QSignalSpy>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace corvane;
using namespace views_test;
using namespace chart_test;

// Test columns and recorded signal arguments are carried in QVariant, which has to know these
// types. The macro must stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(corvane::DateTime)
Q_DECLARE_METATYPE(corvane::TimeChartStepMove)

namespace {

using Bars = QList<QRectF>; // top/bottom matter; left/right checked separately

// A size in pixels keeps text widths independent of the screen's resolution. Tests that compare
// label positions build their metrics from this same font.
QFont labelFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    return font;
}

// The span runs from start up to but not including its end, in steps of one minute. With 60 from
// 10:00, the last step starts at 10:59.
TimeChartSpan minutes(const DateTime& start, int count) {
    return {start, addMinutes(start, count), 1};
}

TimeChartGeometry layout(const TimeChartData& data, const TimeChartSpan& span, double maxValue, QSizeF area) {
    return layoutTimeChart(data, span, maxValue, area, QFontMetricsF(labelFont()));
}

// Takes the labels as the layout holds them: empty ones are kept, and so are those marked as not
// shown for lack of room.
QStringList tickLabels(const TimeChartGeometry& g) {
    QStringList labels;
    for (const TimeChartTick& tick : g.ticks) {
        labels << tick.label;
    }
    return labels;
}

const DateTime kMonday = DateTime::utc(2024, 3, 4); // a Monday

// The caller owns the chart until it hands it to a ChartBorder. Three colours match the three
// series named in the legend, so the data lists hold up to three values.
std::unique_ptr<TimeChart> makeChart(TimeChartData data, TimeChartSpan span, double maxValue,
                                     double multiplier, const QString& suffix) {
    TimeChart::Content content;
    content.data = std::move(data);
    content.span = span;
    content.colors = {QColor(0x78, 0xB8, 0x56), QColor(0xE7, 0x88, 0x39), QColor(0xCE, 0x47, 0x45)};
    content.title = QStringLiteral("Open connections");
    content.maxValue = maxValue;
    content.valueMultiplier = multiplier;
    content.valueSuffix = suffix;
    // The legend reads content.colors, so it has to be made before content is moved into the
    // chart.
    auto* legend = new TimeChartLegend({"Active", "Idle", "Closing"}, content.colors);
    return std::make_unique<TimeChart>(std::move(content), legend);
}

// An hour of minute steps from 10:00 with values at 10:00, 10:10 and 10:59, in a border 600 wide so
// that every step is 10 wide, shown and holding the keyboard.
struct KeyedChart {
    // The entries total 3, 2 and 5 across their series, which are the numbers the read-outs show.
    // The other steps of the hour have no entry at all.
    KeyedChart() {
        const TimeChartSpan span = minutes(DateTime::utc(2024, 3, 4, 10, 0), 60);
        TimeChartData data{{span.start, {1, 2, 0}},
                           {addMinutes(span.start, 10), {2, 0, 0}},
                           {addMinutes(span.start, 59), {4, 0, 1}}};
        auto made = makeChart(data, span, 6, 1, " connections");
        chart = made.get();
        // The border takes over the chart, and the plain pointer kept beside it is valid for as
        // long as the border lives.
        border = std::make_unique<ChartBorder>(made.release());
        // The border takes 16 of the width, which leaves the chart 600 for its 60 steps.
        border->resize(616, 162);
        border->show();
        border->activateWindow();
    }
    // Call this inside QVERIFY before press(). Window activation arrives asynchronously, and a
    // widget has no keyboard focus until its window is active. It returns a bool because a failed
    // QVERIFY in a helper would leave just the helper and let the test run on.
    bool ready() const {
        if (!QTest::qWaitForWindowActive(border.get())) {
            return false;
        }
        chart->setFocus(Qt::TabFocusReason);
        // The expected positions in the tests are multiples of this step, so another width is
        // reported here rather than as a puzzling mismatch later.
        return chart->hasFocus() && chart->chartGeometry().stepSize == 10.0;
    }
    void press(const QList<int>& keys) const {
        for (int key : keys) {
            QTest::keyClick(chart, Qt::Key(key));
        }
    }
    // Asks through the accessibility interface, as a screen reader would, so the result follows
    // the chart's current state.
    QString description() const {
        return QAccessible::queryAccessibleInterface(chart)->text(QAccessible::Description);
    }

    std::unique_ptr<ChartBorder> border;
    TimeChart* chart = nullptr;
};

// The description while no cursor is shown. The latest value is the entry at 10:59, 4 + 0 + 1 = 5.
const QString kSummary =
    QStringLiteral("2024-03-04 10:00 to 2024-03-04 11:00 UTC, latest value 5 connections");

} // namespace

class TestTimeChart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Theme::apply(Appearance::light); }

    // Tops come from the running total: 100 * (1 - total / max), rounded and cut to the area. For
    // 3, 2, 1 of 6 the totals 3, 5 and 6 give tops 50, 17 and 0. A bar ends where the one below it
    // starts, so rounding leaves no gap between them.
    void stackedBars_data() {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<Bars>("expected"); // x: series, y: top, height: bottom - top
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("stacked 3 2 1 of 6")
            << std::vector<double>{3, 2, 1} << 6.0 << Bars{{0, 50, 0, 50}, {1, 17, 0, 33}, {2, 0, 0, 17}};
        QTest::newRow("above the max is cut at 0") << std::vector<double>{12} << 6.0 << Bars{{0, 0, 0, 100}};
        // The total of 11 is past the maximum of 4, so the second bar is cut at the top and gets
        // the 50 that the first left free.
        QTest::newRow("second series above the max")
            << std::vector<double>{2, 9} << 4.0 << Bars{{0, 50, 0, 50}, {1, 0, 0, 50}};
        QTest::newRow("zero draws nothing") << std::vector<double>{0, 0} << 6.0 << Bars{};
        // A value that is not a number is left out of the total, so the 2 after it stands on the
        // base line as if it were alone.
        QTest::newRow("not a number is skipped")
            << std::vector<double>{nan, 2} << 4.0 << Bars{{1, 50, 0, 50}};
        QTest::newRow("infinity fills the height") << std::vector<double>{inf} << 4.0 << Bars{{0, 0, 0, 100}};
        // Minus infinity does enter the total, which stays there whatever follows, so the 1 after
        // it draws nothing either.
        QTest::newRow("minus infinity draws nothing") << std::vector<double>{-inf, 1} << 4.0 << Bars{};
        // The negative value draws nothing but still lowers the total: -2 + 3 = 1, a quarter of 4,
        // hence top 75. The bar's foot would lie below the area and is cut at the base line, 100.
        QTest::newRow("negative stays above the base")
            << std::vector<double>{-2, 3} << 4.0 << Bars{{1, 75, 0, 25}};
        // Without a usable maximum there is no scale, so zero and not-a-number give no bars
        // instead of a division gone wrong.
        QTest::newRow("no max, no bars") << std::vector<double>{3} << 0.0 << Bars{};
        QTest::newRow("max not a number") << std::vector<double>{3} << nan << Bars{};
        QTest::newRow("empty list") << std::vector<double>{} << 6.0 << Bars{};
    }

    void stackedBars() {
        QFETCH(std::vector<double>, values);
        QFETCH(double, maxValue);
        QFETCH(Bars, expected);
        const TimeChartSpan span = minutes(DateTime::utc(2024, 3, 4, 10, 0), 60);
        const TimeChartGeometry g = layout({{span.start, values}}, span, maxValue, QSizeF(600, 100));
        Bars bars;
        for (const TimeChartBar& bar : g.bars) {
            // A rectangle serves as a record here: series in x, top in y and the height, with the
            // width left at 0. That lets one QCOMPARE check the whole stack in order.
            bars << QRectF(bar.series, bar.rect.top(), 0, bar.rect.height());
            // One step of 10 inset by half a pixel each side, rounded half away from zero.
            QCOMPARE(bar.rect.left(), 1.0);
            QCOMPARE(bar.rect.right(), 10.0);
        }
        QCOMPARE(bars, expected);
    }

    // Edges are rounded after the inset. Minute step 59 runs from 590.5 to 599.5, which gives 591
    // to 600. Hourly step 1 of 500 / 120 runs from 4.67 to 7.83, which gives 5 to 8. Daily steps
    // are just 2 wide, and the inset would halve them, so they keep their full width.
    void barEdges_data() {
        QTest::addColumn<int>("granularity");
        QTest::addColumn<int>("steps");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("step");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("minute steps inset") << 1 << 60 << 600.0 << 59 << QRectF(591, 0, 9, 100);
        QTest::newRow("daily steps not inset") << 1440 << 365 << 730.0 << 0 << QRectF(0, 0, 2, 100);
        QTest::newRow("hourly fractional width") << 60 << 120 << 500.0 << 1 << QRectF(5, 0, 3, 100);
    }

    void barEdges() {
        QFETCH(int, granularity);
        QFETCH(int, steps);
        QFETCH(double, width);
        QFETCH(int, step);
        QFETCH(QRectF, expected);
        // The steps are multiplied out in 64 bits. The single entry equals the maximum, so its bar
        // fills the height and the horizontal edges are what the rows tell apart.
        const TimeChartSpan span{kMonday, addMinutes(kMonday, std::int64_t{steps} * granularity),
                                 granularity};
        const DateTime t = addMinutes(kMonday, std::int64_t{step} * granularity);
        const TimeChartGeometry g = layout({{t, {5}}}, span, 5, QSizeF(width, 100));
        QCOMPARE(g.bars.size(), std::size_t(1));
        QCOMPARE(g.bars[0].rect, expected);
        QCOMPARE(g.stepSize, width / steps);
    }

    void frame() {
        // Starting at 10:01 puts the first tick away from the left edge: 10:10 is step 9, whose
        // middle is 9 * 10 + 5 = 95. The tick at 11:00 belongs to the last step, as the span ends
        // at 11:01.
        const TimeChartSpan span = minutes(DateTime::utc(2024, 3, 4, 10, 1), 60);
        const TimeChartGeometry g = layout({}, span, 1, QSizeF(600, 100));
        QCOMPARE(g.baseLine, QRectF(0, 100, 600, 1.5));
        QCOMPARE(g.topLine, QLineF(0, 0, 600, 0));
        QVERIFY(g.bars.empty()); // steps without an entry draw nothing
        // 10:10, 10:20, ... 11:00: every tenth minute, ticks below the base line.
        QCOMPARE(tickLabels(g), (QStringList{"10:10", "10:20", "10:30", "10:40", "10:50", "11:00"}));
        QCOMPARE(g.ticks[0].x, 95.0);
        // The tick starts under the base line, which is 1.5 thick from y = 100, and is 3 long.
        QCOMPARE(g.ticks[0].line, QLineF(95, 101.5, 95, 104.5));
        QCOMPARE(g.ticks[0].labelRect.top(), 104.0);
    }

    // The painter draws the frame before the steps, so a full bar covers the top line.
    void drawOrder() {
        const TimeChartSpan span = minutes(DateTime::utc(2024, 3, 4, 10, 0), 60);
        const TimeChartGeometry g = layout({{span.start, {6, 0, 0}}}, span, 6, QSizeF(600, 86));
        // Gives a layer's place in the drawing order. A layer that is absent would get the list's
        // size, so the comparisons with 0 and 1 also prove that those two are present.
        const auto at = [&g](TimeChartLayer layer) {
            return std::find(g.drawOrder.begin(), g.drawOrder.end(), layer) - g.drawOrder.begin();
        };
        QCOMPARE(at(TimeChartLayer::baseLine), 0);
        QCOMPARE(at(TimeChartLayer::topLine), 1);
        QVERIFY(at(TimeChartLayer::ticks) < at(TimeChartLayer::bars));
        QCOMPARE(qsizetype(g.drawOrder.size()), 5);
        QCOMPARE(g.bars.at(0).rect.top(), 0.0);

        auto chart = makeChart({{span.start, {6, 0, 0}}}, span, 6, 1, " connections");
        chart->resize(600, 150);
        chart->show();
        QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
        const QImage image = chart->grab().toImage();
        // The grabbed image is in device pixels, so the logical points below are scaled by the
        // ratio before they are read.
        const qreal dpr = image.devicePixelRatio();
        // The bar's colour, not the top line's grey, on the area's first row.
        QCOMPARE(QColor(image.pixel(int(5 * dpr), int(48 * dpr))), QColor(0x78, 0xB8, 0x56));
        // Step 30 has no entry, so the top line shows through there. Row 48 is where the drawing
        // area begins in a chart 150 high.
        QCOMPARE(QColor(image.pixel(int(300 * dpr), int(48 * dpr))), QColor(0xFFBDBDBD));
    }

    // A drag snaps to whole steps in either direction; points beyond the steps take the edge step.
    void selection_data() {
        QTest::addColumn<double>("x0");
        QTest::addColumn<double>("x1");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QRectF>("band");
        QTest::newRow("left to right") << 12.0 << 47.0 << 1 << 4 << QRectF(10, 0, 40, 86);
        QTest::newRow("right to left") << 47.0 << 12.0 << 1 << 4 << QRectF(10, 0, 40, 86);
        QTest::newRow("within one step") << 21.0 << 29.0 << 2 << 2 << QRectF(20, 0, 10, 86);
        QTest::newRow("past both edges") << -30.0 << 900.0 << 0 << 59 << QRectF(0, 0, 600, 86);
        QTest::newRow("on a step's edge") << 10.0 << 20.0 << 1 << 2 << QRectF(10, 0, 20, 86);
    }

    void selection() {
        QFETCH(double, x0);
        QFETCH(double, x1);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QRectF, band);
        const std::optional<TimeChartSelection> s = timeChartSelection(x0, x1, 10, 60, 86);
        // The arguments are the two ends of the drag, the step's width, the number of steps and
        // the band's height. With no steps there is nothing to select, which the last check
        // covers.
        QVERIFY(s);
        QCOMPARE(int(s->first), first);
        QCOMPARE(int(s->last), last);
        QCOMPARE(s->band, band);
        QVERIFY(!timeChartSelection(x0, x1, 10, 0, 86));
    }

    // Dragging across the chart shows the band while the button is down and reports the steps'
    // times on release; a press that hardly moves reports nothing.
    void dragSelectsARange() {
        const TimeChartSpan span = minutes(DateTime::utc(2024, 3, 4, 10, 0), 60);
        auto chart = makeChart({{span.start, {1, 0, 0}}}, span, 6, 1, " connections");
        chart->resize(600, 150);
        chart->show();
        QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
        QSignalSpy chosen(chart.get(), &TimeChart::rangeSelected);
        // Inside the drawing area, which runs from 48 to 134 at this height.
        const int y = 90;
        QTest::mousePress(chart.get(), Qt::LeftButton, {}, QPoint(55, y));
        // The event is built by hand so that it reports the left button as held. For a move, the
        // button that caused the event is none, and the held ones go in the next argument.
        QMouseEvent move(QEvent::MouseMove, QPointF(204, y), chart->mapToGlobal(QPointF(204, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chart.get(), &move);
        QVERIFY(chart->selection());
        // The press at 55 is in step 5 and the pointer at 204 in step 20, so the band runs from 50
        // to 210.
        QCOMPARE(chart->selection()->band, QRectF(50, 0, 160, chart->drawingArea().height()));
        QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, QPoint(204, y));
        QVERIFY(!chart->selection());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen[0][0].value<DateTime>(), DateTime::utc(2024, 3, 4, 10, 5));
        // The reported end is where the last step ends, not where it starts: step 20 begins at
        // 10:20, so the range closes at 10:21.
        QCOMPARE(chosen[0][1].value<DateTime>(), DateTime::utc(2024, 3, 4, 10, 21));

        // A press and a move of 2 pixels, both inside step 30. Without a minimum distance this
        // click would select 10:30 to 10:31, so neither a band nor a second signal may appear.
        QTest::mousePress(chart.get(), Qt::LeftButton, {}, QPoint(300, y));
        QMouseEvent jitter(QEvent::MouseMove, QPointF(302, y), chart->mapToGlobal(QPointF(302, y)),
                           Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chart.get(), &jitter);
        QVERIFY(!chart->selection());
        QTest::mouseRelease(chart.get(), Qt::LeftButton, {}, QPoint(302, y));
        QCOMPARE(chosen.size(), 1);
    }

    // The keys' moves along the steps, from a cursor or from none.
    void movedStep_data() {
        QTest::addColumn<int>("from"); // -1: no cursor
        QTest::addColumn<TimeChartStepMove>("move");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expected"); // -1: none
        using M = TimeChartStepMove;
        QTest::newRow("next from none") << -1 << M::next << 60 << 0;
        QTest::newRow("later page from none") << -1 << M::laterPage << 60 << 0;
        QTest::newRow("first from none") << -1 << M::first << 60 << 0;
        QTest::newRow("previous from none") << -1 << M::previous << 60 << 59;
        QTest::newRow("earlier page from none") << -1 << M::earlierPage << 60 << 59;
        QTest::newRow("last from none") << -1 << M::last << 60 << 59;
        QTest::newRow("next") << 5 << M::next << 60 << 6;
        QTest::newRow("next at the end") << 59 << M::next << 60 << 59;
        QTest::newRow("previous") << 5 << M::previous << 60 << 4;
        QTest::newRow("previous at the start") << 0 << M::previous << 60 << 0;
        QTest::newRow("later page") << 5 << M::laterPage << 60 << 15;
        QTest::newRow("later page near the end") << 55 << M::laterPage << 60 << 59;
        QTest::newRow("earlier page") << 30 << M::earlierPage << 60 << 20;
        QTest::newRow("earlier page near the start") << 3 << M::earlierPage << 60 << 0;
        QTest::newRow("first") << 30 << M::first << 60 << 0;
        QTest::newRow("last") << 30 << M::last << 60 << 59;
        // A cursor beyond the last step, as when the data has shrunk, counts as no cursor, so next
        // goes to the first step and not to the last.
        QTest::newRow("a cursor past the steps") << 70 << M::next << 60 << 0;
        QTest::newRow("one step") << 0 << M::next << 1 << 0;
        QTest::newRow("no steps") << -1 << M::next << 0 << -1;
    }
    void movedStep() {
        QFETCH(int, from);
        QFETCH(TimeChartStepMove, move);
        QFETCH(int, count);
        QFETCH(int, expected);
        // The table writes a missing step as -1, while the function takes and returns an empty
        // optional. The conversion is made here and undone below.
        const std::optional<std::size_t> start = from < 0 ? std::nullopt : std::optional<std::size_t>(from);
        const std::optional<std::size_t> to = timeChartMovedStep(start, move, std::size_t(count), 10);
        QCOMPARE(to ? int(*to) : -1, expected);
    }

    // Zooming in keeps half the steps around the cursor, pushed inside the span at its ends.
    void zoomInSelection_data() {
        QTest::addColumn<int>("around");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first"); // -1: nothing to zoom into
        QTest::addColumn<int>("last");
        QTest::newRow("middle of an hour") << 30 << 60 << 16 << 45;
        QTest::newRow("first minute") << 0 << 60 << 0 << 29;
        QTest::newRow("last minute") << 59 << 60 << 30 << 59;
        QTest::newRow("middle of a year") << 200 << 365 << 109 << 291;
        QTest::newRow("early in a year") << 10 << 365 << 0 << 182;
        QTest::newRow("two steps") << 1 << 2 << 1 << 1;
        // Half of one step rounds up to that same step, so there is nothing narrower to show and
        // no selection comes back.
        QTest::newRow("one step") << 0 << 1 << -1 << -1;
        QTest::newRow("cursor past the steps") << 5 << 5 << -1 << -1;
    }
    void zoomInSelection() {
        QFETCH(int, around);
        QFETCH(int, count);
        QFETCH(int, first);
        QFETCH(int, last);
        const std::optional<TimeChartSelection> s =
            timeChartZoomInSelection(std::size_t(around), std::size_t(count), 10, 86);
        // Compared before the optional is read, so a row that expects none fails cleanly if a
        // selection comes back, and the reverse.
        QCOMPARE(s.has_value(), first >= 0);
        if (s) {
            QCOMPARE(int(s->first), first);
            QCOMPARE(int(s->last), last);
            // The band a drag over the same steps shows.
            QCOMPARE(s->band, QRectF(first * 10, 0, (last - first + 1) * 10, 86));
        }
    }

    // The keys move the cursor from step to step with the pointer's read-out and the description a
    // screen reader hears; steps without a value show the marker and no popup, as under the pointer.
    void keys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("popup"); // empty: none shown
        QTest::addColumn<QString>("description");
        const QString first = QStringLiteral("3 connections, 10:00\u201310:01");
        const QString last = QStringLiteral("5 connections, 10:59\u201311:00");
        QTest::newRow("Right from none") << QList<int>{Qt::Key_Right} << 5.0 << first << first;
        QTest::newRow("Left from none") << QList<int>{Qt::Key_Left} << 595.0 << last << last;
        QTest::newRow("Right, Right") << QList<int>{Qt::Key_Right, Qt::Key_Right} << 15.0 << QString()
                                      << QStringLiteral("No value, 10:01\u201310:02");
        QTest::newRow("End, Left") << QList<int>{Qt::Key_End, Qt::Key_Left} << 585.0 << QString()
                                   << QStringLiteral("No value, 10:58\u201310:59");
        QTest::newRow("End, Right stays") << QList<int>{Qt::Key_End, Qt::Key_Right} << 595.0 << last << last;
        QTest::newRow("End, Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 5.0 << first << first;
        // Ten minutes a page at minute steps: from the tick of 10:00 to that of 10:10.
        QTest::newRow("Home, PageDown") << QList<int>{Qt::Key_Home, Qt::Key_PageDown} << 105.0
                                        << QStringLiteral("2 connections, 10:10\u201310:11")
                                        << QStringLiteral("2 connections, 10:10\u201310:11");
        QTest::newRow("End, PageUp") << QList<int>{Qt::Key_End, Qt::Key_PageUp} << 495.0 << QString()
                                     << QStringLiteral("No value, 10:49\u201310:50");
        QTest::newRow("PageUp at the start")
            << QList<int>{Qt::Key_Home, Qt::Key_PageUp} << 5.0 << first << first;
    }
    void keys() {
        QFETCH(QList<int>, keys);
        QFETCH(double, x);
        QFETCH(QString, popup);
        QFETCH(QString, description);
        KeyedChart k;
        QVERIFY(k.ready());
        // No key has been pressed yet, so the chart must still describe itself as a whole.
        QCOMPARE(k.description(), kSummary);
        k.press(keys);
        QVERIFY(k.chart->hoveredPosition());
        QCOMPARE(k.chart->hoveredPosition()->x, x);
        // The division drops the half step: 105 / 10 gives 10, the number of the step whose middle
        // is 105.
        QCOMPARE(k.chart->cursorStep(), std::optional<std::size_t>(std::size_t(x / 10)));
        QCOMPARE(k.chart->valuePopupText(), popup);
        QCOMPARE(k.chart->valuePopup() != nullptr, !popup.isEmpty());
        QCOMPARE(k.description(), description);
    }

    // Esc hides the cursor and goes no further; with no cursor shown it is left to the page.
    void escape() {
        KeyedChart k;
        QVERIFY(k.ready());
        // Stands in for a page that uses Esc itself. The shortcut reaches into the border's
        // children, so it applies while the chart has the focus. Qt gives a key to a matching
        // shortcut first unless the focused widget claims it, so the counts below show when the
        // chart did so.
        auto* pageEscape = new QShortcut(QKeySequence(Qt::Key_Escape), k.border.get());
        pageEscape->setContext(Qt::WidgetWithChildrenShortcut);
        QSignalSpy leftToPage(pageEscape, &QShortcut::activated);
        k.press({Qt::Key_Right});
        QVERIFY(k.chart->valuePopup());
        k.press({Qt::Key_Escape});
        QVERIFY(!k.chart->hoveredPosition());
        QVERIFY(!k.chart->valuePopup());
        QCOMPARE(k.description(), kSummary);
        QCOMPARE(leftToPage.size(), 0);
        k.press({Qt::Key_Escape});
        QCOMPARE(leftToPage.size(), 1);
        // The next move starts afresh.
        k.press({Qt::Key_Right});
        // The position was forgotten along with the cursor: a remembered step 0 would have led on
        // to step 1, at 15.
        QCOMPARE(k.chart->hoveredPosition()->x, 5.0);
    }

    // A cursor set by keys outlasts a move of the window: its popup goes along.
    void popupFollowsTheWindow() {
        KeyedChart k;
        QVERIFY(k.ready());
        k.press({Qt::Key_Right});
        QWidget* popup = k.chart->valuePopup();
        QVERIFY(popup);
        const QPoint before = popup->pos();
        // The popup is a window of its own and is placed in screen coordinates, so it does not
        // move with the chart by itself. Its distance from the chart's corner is noted here to be
        // compared after the move.
        const QPoint offset = popup->pos() - k.chart->mapToGlobal(QPoint(0, 0));
        k.border->move(k.border->pos() + QPoint(40, 30));
        // Polled, because the window system may carry out the move later than the call returns.
        QTRY_COMPARE(popup->pos(), before + QPoint(40, 30));
        QCOMPARE(popup->pos() - k.chart->mapToGlobal(QPoint(0, 0)), offset);
    }

    // The zoom keys: + chooses the steps around the cursor as a drag over them does, - and 0 (or
    // Backspace) ask for the wider and the full range.
    void zoomKeys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("asked"); // "range", "out" or "full"
        QTest::addColumn<int>("from");      // minutes after 10:00 of the chosen range
        QTest::addColumn<int>("to");
        QTest::newRow("+ at the last minute") << QList<int>{Qt::Key_End, Qt::Key_Plus} << "range" << 30 << 60;
        QTest::newRow("+ at the first minute")
            << QList<int>{Qt::Key_Home, Qt::Key_Plus} << "range" << 0 << 30;
        // The cursor is on step 1, and half the hour around it would start before 10:00, so the
        // range is pushed to the start. Equal is tested because it shares a key with plus on many
        // keyboards.
        QTest::newRow("= as +") << QList<int>{Qt::Key_Home, Qt::Key_Right, Qt::Key_Equal} << "range" << 0
                                << 30;
        // With no cursor the middle step, 30, is taken, which gives steps 16 to 45.
        QTest::newRow("+ without a cursor") << QList<int>{Qt::Key_Plus} << "range" << 16 << 46;
        QTest::newRow("-") << QList<int>{Qt::Key_Minus} << "out" << 0 << 0;
        QTest::newRow("0") << QList<int>{Qt::Key_0} << "full" << 0 << 0;
        QTest::newRow("Backspace") << QList<int>{Qt::Key_Right, Qt::Key_Backspace} << "full" << 0 << 0;
    }
    void zoomKeys() {
        QFETCH(QList<int>, keys);
        QFETCH(QString, asked);
        QFETCH(int, from);
        QFETCH(int, to);
        KeyedChart k;
        QVERIFY(k.ready());
        // All three signals are watched in each row, so a key that asked for the right thing and
        // also for another would fail.
        QSignalSpy range(k.chart, &TimeChart::rangeSelected);
        QSignalSpy out(k.chart, &TimeChart::zoomOutRequested);
        QSignalSpy full(k.chart, &TimeChart::fullRangeRequested);
        k.press(keys);
        QCOMPARE(range.size(), asked == "range" ? 1 : 0);
        QCOMPARE(out.size(), asked == "out" ? 1 : 0);
        QCOMPARE(full.size(), asked == "full" ? 1 : 0);
        if (asked == "range") {
            const DateTime start = k.chart->content().span.start;
            QCOMPARE(range[0][0].value<DateTime>(), addMinutes(start, from));
            QCOMPARE(range[0][1].value<DateTime>(), addMinutes(start, to));
        }
    }

    // A screen reader's view: a chart named by its title, whose description follows the cursor, and
    // whose Decrease and Increase actions move it as Left and Right do.
    void accessibleReadOut() {
        KeyedChart k;
        QVERIFY(k.ready());
        // The interface is fetched once and asked again after each move, so its answers have to be
        // read from the chart at the time of asking.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(k.chart);
        QCOMPARE(a->role(), QAccessible::Chart);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Open connections"));
        QVERIFY(a->state().focusable);
        QAccessibleActionInterface* actions = a->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::increaseAction()));
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::decreaseAction()));
        QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::increaseAction()),
                 QStringList{QKeySequence(Qt::Key_Right).toString(QKeySequence::NativeText)});

        // No cursor is shown yet, so the first increase goes to step 0, just as Right does. The
        // second goes to a step without a value, and the decrease comes back.
        actions->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(k.chart->cursorStep(), std::optional<std::size_t>(0));
        QCOMPARE(a->text(QAccessible::Description), QStringLiteral("3 connections, 10:00\u201310:01"));
        QCOMPARE(k.chart->valuePopupText(), a->text(QAccessible::Description));
        actions->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(a->text(QAccessible::Description), QStringLiteral("No value, 10:01\u201310:02"));
        actions->doAction(QAccessibleActionInterface::decreaseAction());
        QCOMPARE(k.chart->cursorStep(), std::optional<std::size_t>(0));
        // The pointer's moves are read the same way.
        QTest::mouseMove(k.chart, QPoint(596, 90));
        QCOMPARE(a->text(QAccessible::Description), QStringLiteral("5 connections, 10:59\u201311:00"));
    }

    // The frame shows the style's focus ring while the chart holds the keyboard, and not otherwise.
    void focusRing() {
        KeyedChart k;
        QVERIFY(k.ready());
        const QImage focused = k.border->grab().toImage();
        // Just the focus is taken away; the window stays as it was. The two pictures can then
        // differ by the ring and not by size or content.
        k.chart->clearFocus();
        QTRY_VERIFY(!k.chart->hasFocus());
        const QImage unfocused = k.border->grab().toImage();
        QVERIFY(focused != unfocused);
        // The ring is the accent colour, on the frame's edge.
        const QColor accent = DesktopColors::of(Appearance::light).accent.text;
        // The middle of the bottom row is read, away from the corners. The three channel
        // differences may add up to less than 90, which allows for a ring that is blended a little
        // with what lies under it.
        const QColor edge = focused.pixelColor(focused.width() / 2, focused.height() - 1);
        QVERIFY2(std::abs(edge.red() - accent.red()) + std::abs(edge.green() - accent.green()) +
                         std::abs(edge.blue() - accent.blue()) <
                     90,
                 qPrintable(edge.name()));
        QVERIFY(unfocused.pixelColor(unfocused.width() / 2, unfocused.height() - 1) != edge);
    }

    // The label depends on the step's length: minutes show times alone, hours add the day, and
    // days leave the times out. The first row past midnight checks that the end wraps to 00:00,
    // and the 1969 row that weekdays hold for times before the epoch.
    void stepSpanLabel_data() {
        QTest::addColumn<DateTime>("t");
        QTest::addColumn<int>("granularity");
        QTest::addColumn<QString>("label");
        QTest::newRow("minute") << DateTime::utc(2024, 3, 12, 14, 20) << 1 << "14:20\u201314:21";
        QTest::newRow("minute across midnight")
            << DateTime::utc(2024, 3, 12, 23, 59) << 1 << "23:59\u201300:00";
        QTest::newRow("hour") << DateTime::utc(2024, 3, 12, 14, 0) << 60 << "Tue 12 Mar 14:00\u201315:00";
        QTest::newRow("day") << DateTime::utc(2024, 3, 12) << 1440 << "Tue 12 Mar";
        QTest::newRow("day before the epoch") << DateTime::utc(1969, 12, 31) << 1440 << "Wed 31 Dec";
    }

    void stepSpanLabel() {
        QFETCH(DateTime, t);
        QFETCH(int, granularity);
        QFETCH(QString, label);
        QCOMPARE(timeChartStepSpanLabel(t, granularity), label);
    }

    // An empty label and no tick are different results: at hourly steps 06:00 and 18:00 get a tick
    // without text, while 07:00 gets none. Minutes have a tick every tenth, and days have one on
    // the first of the month.
    void tickLabel_data() {
        QTest::addColumn<DateTime>("t");
        QTest::addColumn<int>("granularity");
        QTest::addColumn<QString>("label"); // "-" for no tick
        QTest::newRow("tenth minute") << DateTime::utc(2024, 3, 4, 14, 30) << 1 << "14:30";
        QTest::newRow("midnight minute") << DateTime::utc(2024, 3, 4, 0, 0) << 1 << "00:00";
        QTest::newRow("other minute") << DateTime::utc(2024, 3, 4, 14, 35) << 1 << "-";
        QTest::newRow("monday midnight") << kMonday << 60 << "Mon";
        QTest::newRow("six in the morning") << DateTime::utc(2024, 3, 4, 6) << 60 << "";
        QTest::newRow("eighteen") << DateTime::utc(2024, 3, 4, 18) << 60 << "";
        QTest::newRow("seven") << DateTime::utc(2024, 3, 4, 7) << 60 << "-";
        QTest::newRow("sunday") << DateTime::utc(2024, 3, 10) << 60 << "Sun";
        QTest::newRow("before the epoch") << DateTime::utc(1969, 12, 29) << 60 << "Mon";
        QTest::newRow("first of march") << DateTime::utc(2024, 3, 1) << 1440 << "Mar";
        QTest::newRow("first of december") << DateTime::utc(2023, 12, 1) << 1440 << "Dec";
        QTest::newRow("second of march") << DateTime::utc(2024, 3, 2) << 1440 << "-";
        // Steps of 5 minutes are not among the lengths with a rule, so no tick is made even at a
        // midnight that starts a month.
        QTest::newRow("unknown granularity") << DateTime::utc(2024, 3, 1) << 5 << "-";
    }

    void tickLabel() {
        QFETCH(DateTime, t);
        QFETCH(int, granularity);
        QFETCH(QString, label);
        const std::optional<QString> got = timeChartTickLabel(t, granularity);
        QCOMPARE(got.value_or(QStringLiteral("-")), label);
    }

    // Five days of hours have a tick every six hours, four a day, and the name stands at midnight.
    // The year starts on 17 December 2023, after that month's first day, so each month's name
    // appears once, from January to December 2024.
    void spanLabels_data() {
        QTest::addColumn<TimeChartSpan>("span");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("five days hourly")
            << TimeChartSpan{kMonday, addMinutes(kMonday, 120 * 60), 60}
            << QStringList{"Mon", "", "",    "", "Tue", "", "",    "", "Wed", "",
                           "",    "", "Thu", "", "",    "", "Fri", "", "",    ""};
        const DateTime yearEnd = DateTime::utc(2024, 12, 16);
        QTest::newRow("a year daily") << TimeChartSpan{addMinutes(yearEnd, -365 * 1440), yearEnd, 1440}
                                      << QStringList{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        QTest::newRow("an hour of minutes")
            << minutes(DateTime::utc(2024, 3, 4, 9, 37), 60)
            << QStringList{"09:40", "09:50", "10:00", "10:10", "10:20", "10:30"};
    }

    void spanLabels() {
        QFETCH(TimeChartSpan, span);
        QFETCH(QStringList, labels);
        // No data is passed, because ticks come from the span and not from the entries.
        const TimeChartGeometry g = layout({}, span, 1, QSizeF(730, 100));
        QCOMPARE(tickLabels(g), labels);
    }

    // Labels move right of 0 at the left edge; one that would pass the right edge is left out while its
    // tick stays.
    void labelEdges() {
        const QFontMetricsF metrics(labelFont());
        // 61 steps over 610 keep each one 10 wide and take in both 10:00 and 11:00, which makes
        // seven ticks, one of them close to each edge.
        const TimeChartSpan span = minutes(DateTime::utc(2024, 3, 4, 10, 0), 61);
        const TimeChartGeometry g = layout({}, span, 1, QSizeF(610, 100));
        QCOMPARE(g.ticks.size(), std::size_t(7));
        const TimeChartTick& first = g.ticks.front();
        QCOMPARE(first.label, QStringLiteral("10:00"));
        QCOMPARE(first.x, 5.0);
        // Centred on 5, the text would begin left of the chart, so it is moved to 0 while the tick
        // itself stays at 5.
        QCOMPARE(first.labelRect.left(), 0.0);
        QVERIFY(first.labelShown);
        const TimeChartTick& last = g.ticks.back();
        QCOMPARE(last.label, QStringLiteral("11:00"));
        QCOMPARE(last.x, 605.0);
        QVERIFY(!last.labelShown);
        QCOMPARE(last.line, QLineF(605, 101.5, 605, 104.5));
        const TimeChartTick& middle = g.ticks[3];
        QVERIFY(middle.labelShown);
        QCOMPARE(middle.labelRect.center().x(), middle.x);
        QCOMPARE(middle.labelRect.width(), metrics.horizontalAdvance(QStringLiteral("10:30")));
    }

    // The text of 30 by 14 gains 10 on each side and 4 above and below, which makes 50 by 22.
    // Centring subtracts 25 from x: 300 gives 275, 5 would give -20 and is held at -12, and 13
    // gives exactly -12. On the right nothing holds it, so 595 reaches to 620.
    void popupRect_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QRectF>("expected");
        QTest::newRow("left edge clamped at -12") << 5.0 << QRectF(-12, -16, 50, 22);
        QTest::newRow("middle centred") << 300.0 << QRectF(275, -16, 50, 22);
        QTest::newRow("right edge not clamped") << 595.0 << QRectF(570, -16, 50, 22);
        QTest::newRow("just at the clamp") << 13.0 << QRectF(-12, -16, 50, 22);
    }

    void popupRect() {
        QFETCH(double, x);
        QFETCH(QRectF, expected);
        QCOMPARE(timeChartPopupRect(x, QSizeF(30, 14)), expected);
        // The marker is 2 wide, centred on the same x as the popup, and runs the full height of
        // the area.
        QCOMPARE(timeChartMarkerRect(x, 80), QRectF(x - 1, 0, 2, 80));
    }

    void boxLayout() {
        const TimeChartBoxLayout box = timeChartBoxLayout(QSizeF(400, 150));
        QCOMPARE(box.title, QPointF(4, 8));
        QCOMPARE(box.scaleLabel, QPointF(4, 34));
        QCOMPARE(box.legendRight, 396.0);
        // 48 above the area and 16 below it are fixed, so 150 leaves 86 for the bars. A height of
        // 20 would leave less than nothing, which is cut to 0.
        QCOMPARE(box.area, QRectF(0, 48, 400, 86));
        QCOMPARE(timeChartBoxLayout(QSizeF(10, 20)).area.height(), 0.0); // too small: no area, no crash
    }

    void legendLayout() {
        const QFontMetricsF metrics(labelFont());
        const TimeChartLegendLayout legend = timeChartLegendLayout({"Active", "Idle"}, metrics);
        QCOMPARE(legend.swatches.size(), std::size_t(2));
        QCOMPARE(legend.swatches[0].left(), 16.0);
        QCOMPARE(legend.swatches[0].size(), QSizeF(12, 4));
        QCOMPARE(legend.labels[0].left(), 36.0);
        // A label starts 20 after its swatch, 12 for the swatch and 8 between them, and the next
        // swatch follows 16 after the label's end. The total width ends with the last label and
        // has no gap after it.
        const double second = 36 + metrics.horizontalAdvance(QStringLiteral("Active")) + 16;
        QCOMPARE(legend.swatches[1].left(), second);
        QCOMPARE(legend.size.width(), second + 20 + metrics.horizontalAdvance(QStringLiteral("Idle")));
    }

    // The value is multiplied first and then rounded to a whole number: 0.0004 * 1000 = 0.4 shows
    // as 0. A half goes away from zero, so 2.5 becomes 3, where rounding to even would give 2.
    void formatValue_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("multiplier");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("text");
        QTest::newRow("under half a millisecond") << 0.0004 << 1000.0 << " ms"
                                                  << "0 ms";
        QTest::newRow("milliseconds") << 0.05 << 1000.0 << " ms"
                                      << "50 ms";
        QTest::newRow("percent") << 0.4 << 100.0 << "%"
                                 << "40%";
        QTest::newRow("half away from zero") << 2.5 << 1.0 << " connections"
                                             << "3 connections";
    }

    void formatValue() {
        QFETCH(double, value);
        QFETCH(double, multiplier);
        QFETCH(QString, suffix);
        QFETCH(QString, text);
        // Formatting needs no data and no visible window, so the chart is never shown.
        auto chart = makeChart({}, minutes(kMonday, 60), 1, multiplier, suffix);
        QCOMPARE(chart->formatValue(value), text);
    }

    // The pointer walks the drawing area: x maps to a step through the same positions the bars use.
    void hover() {
        const TimeChartSpan span = minutes(DateTime::utc(2024, 3, 4, 10, 0), 60);
        TimeChartData data{{span.start, {1, 2, 0}}, {addMinutes(span.start, 59), {4, 0, 1}}};
        auto chart = makeChart(data, span, 6, 1, " connections");
        ChartBorder border(chart.get());
        // The border owns the chart from here on. Left in the unique_ptr as well, it would be
        // deleted twice.
        chart.release();
        auto* timeChart = qobject_cast<TimeChart*>(border.child());
        border.resize(616, 162);
        border.show();
        QVERIFY(QTest::qWaitForWindowExposed(&border));
        QCOMPARE(timeChart->width(), 600);
        QCOMPARE(timeChart->drawingArea(), QRectF(0, 48, 600, 86));
        QCOMPARE(timeChart->chartGeometry().stepSize, 10.0);
        const int y = 90;

        // The pointer at 3 is in step 0, and the position reported is that step's middle, not the
        // pointer's own x.
        QTest::mouseMove(timeChart, QPoint(3, y));
        QVERIFY(timeChart->hoveredPosition());
        QCOMPARE(timeChart->hoveredPosition()->x, 5.0);
        QCOMPARE(timeChart->hoveredPosition()->value, std::optional<double>(3));
        QCOMPARE(timeChart->valuePopupText(), QStringLiteral("3 connections, 10:00\u201310:01"));

        // A step without an entry: the marker moves there, no popup.
        QTest::mouseMove(timeChart, QPoint(300, y));
        QCOMPARE(timeChart->hoveredPosition()->x, 305.0);
        QVERIFY(!timeChart->hoveredPosition()->value);
        QVERIFY(!timeChart->valuePopup());

        QTest::mouseMove(timeChart, QPoint(599, y));
        QCOMPARE(timeChart->hoveredPosition()->x, 595.0);
        QCOMPARE(timeChart->valuePopupText(), QStringLiteral("5 connections, 10:59\u201311:00"));
        // The popup is a window above the chart: nothing cuts it where it passes the right edge.
        QWidget* popup = timeChart->valuePopup();
        QVERIFY(popup->isWindow());
        QVERIFY(popup->geometry().right() > border.mapToGlobal(QPoint(border.width(), 0)).x());
        // The popup's box begins 16 above the drawing area, which starts at 48, and its window
        // begins another 4 above that.
        QCOMPARE(popup->geometry().top() + 4, timeChart->mapToGlobal(QPoint(0, 48 - 16)).y());
        QVERIFY(saveScreenshotWithPopups(border, "time_chart_hover_right"));

        // Above the drawing area counts as leaving it.
        QTest::mouseMove(timeChart, QPoint(300, 20));
        QVERIFY(!timeChart->hoveredPosition());
        QVERIFY(!timeChart->valuePopup());
    }

    void accessibility() {
        const TimeChartSpan span = minutes(DateTime::utc(2024, 3, 4, 10, 0), 60);
        // The span's end is not part of it, so the entry of 27 at 11:00 must be ignored and 1 + 1
        // = 2 from 10:30 reported.
        auto chart = makeChart({{addMinutes(span.start, 30), {1, 1, 0}}, {span.end, {9, 9, 9}}}, span, 6, 1,
                               " connections");
        chart->resize(600, 150);
        chart->show();
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(chart.get());
        QVERIFY(a);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Open connections"));
        // The entry at the end lies outside the span and is not the latest value.
        QCOMPARE(a->text(QAccessible::Description),
                 QStringLiteral("2024-03-04 10:00 to 2024-03-04 11:00 UTC, latest value 2 connections"));
        auto empty = makeChart({}, span, 1, 1, " connection");
        QVERIFY(QAccessible::queryAccessibleInterface(empty.get())
                    ->text(QAccessible::Description)
                    .endsWith(QStringLiteral("no values")));
    }

    void screenshots_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void screenshots() {
        QFETCH(bool, dark);
        Theme::apply(dark ? Appearance::dark : Appearance::light);
        const TimeChartSpan span{kMonday, addMinutes(kMonday, 120 * 60), 60};
        TimeChartData data;
        // The largest total is 8 + 4 + 1 = 13, below the maximum of 14, so no stack is cut. Each
        // hour has an entry, so the pointer finds a value wherever it stops.
        for (int i = 0; i < 120; i += 1) {
            data[addMinutes(kMonday, i * 60)] = {double(i % 7 + 2), double(i % 5), double(i % 2)};
        }
        auto chart = makeChart(data, span, 14, 1, " connections");
        ChartBorder border(chart.release());
        border.resize(560, 166);
        border.show();
        QVERIFY(QTest::qWaitForWindowExposed(&border));
        // Two moves: the pointer may already rest where the previous grab left it.
        QTest::mouseMove(border.child(), QPoint(300, 100));
        QTest::mouseMove(border.child(), QPoint(12, 100));
        QVERIFY(qobject_cast<TimeChart*>(border.child())->valuePopup());
        QVERIFY(saveScreenshotWithPopups(border, dark ? "time_chart-dark" : "time_chart-light"));
        // The appearance is shared by the whole application, so the light one set in initTestCase
        // is put back for whatever runs next.
        Theme::apply(Appearance::light);
    }
};

// Creates the QApplication before any chart or font is made and runs the slots, starting with
// initTestCase.
QTEST_MAIN(TestTimeChart)
#include "tst_views_time_chart.moc"
