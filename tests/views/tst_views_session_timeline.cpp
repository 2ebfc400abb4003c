// The inspector's timeline: its geometry as a table of cases (bars, marks, scale, unknown times,
// durations of nothing, a 1,000-entry session), the summary line, and the view by mouse, keyboard
// and accessible actions, in the inspector and in the sessions page against the sample server.

#include "inspector_test_data.h"
#include "seeded_sessions_page.h"
#include "view_test_support.h"

#include "views/dialogs/code_text_box.h"
#include "views/dialogs/log_entry_details_dialog.h"
#include "views/dialogs/message_log_entry_details_dialog.h"
#include "views/dialogs/query_log_entry_details_dialog.h"
#include "views/logs/session_log_properties.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"
#include "views/logs/session_timeline.h"
#include "views/logs/session_timeline_view.h"
#include "views/navigation/corvane_gui_app.h"

#include "account_test_support.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolTip>

#include <cmath>
#include <limits>

using namespace corvane;
using namespace views_test;
using namespace inspector_test;

// Builds session records by hand, lets SessionTimeline::of() lay them out for a given width and
// compares the items, lanes, ticks and texts with figures worked out in advance. The helpers fill
// a session through three separate lists, where the order number alone says how the entries
// interleave, and flatten a timeline into strings and lists that are easy to compare. The later
// tests drive the view that draws such a timeline, first in an inspector and then in the full
// window. Theme and open dialogs are shared between tests: light is set at the start, and dialogs
// are closed after each test.
Q_DECLARE_METATYPE(std::shared_ptr<corvane::SessionLogInfo>)

namespace {

// The common zero point: timed() starts its sessions here and atMs() counts from here, so the
// milliseconds in the tests are offsets into the session.
const DateTime kStart = DateTime::utc(2026, 3, 1, 9, 30);

// Rounds to whole microseconds, the unit DateTime is built from: 50 ms becomes 50,000. A negative
// offset gives a time before the session started.
DateTime atMs(double ms) {
    return DateTime::fromMicrosecondsSinceEpoch(kStart.microsecondsSinceEpoch() +
                                                std::int64_t(std::llround(ms * 1000)));
}

// A session starting at kStart that took durationMs (none: still open).
std::shared_ptr<SessionLogInfo> timed(std::optional<double> durationMs) {
    auto info = session();
    info->sessionLogEntry->time = kStart;
    // Records hold seconds, so 100 ms is stored as 0.1. Without a value, the duration that
    // session() made is left as it is.
    if (durationMs) {
        info->sessionLogEntry->duration = *durationMs / 1000;
    }
    return info;
}

// Log entries carry a time of their own, unlike the queries and messages made below.
// std::to_string() writes six decimals, hence "logged at 5.000000" in the expected texts.
void addLog(SessionLogInfo& info, std::int64_t order, double atMilliseconds,
            LogLevel level = LogLevel::info) {
    auto log = logEntry("logged at " + std::to_string(atMilliseconds), {}, level);
    log->time = atMs(atMilliseconds);
    log->order = order;
    info.logs.push_back(log);
}

// Sets a duration and an order but no time, so the timeline has to work out the start from the
// entries before it. Zero, negative and NaN durations are passed on unchanged. The order number in
// the SQL tells the queries apart in the item texts.
void addQuery(SessionLogInfo& info, std::int64_t order, double ms, bool slow = false, bool failed = false) {
    auto q = query("SELECT " + std::to_string(order), ms / 1000, 1, failed);
    q->slow = slow;
    q->order = order;
    info.queries.push_back(q);
}

// Like addQuery(), gives only a duration and an order; the order also serves as the first argument
// of message().
void addMessage(SessionLogInfo& info, std::int64_t order, double ms, bool failed = false) {
    auto m = message(order, "post", failed);
    m->duration = ms / 1000;
    m->order = order;
    info.messages.push_back(m);
}

// One letter for each item in the timeline's sequence, so "LQL" checks both the number of items
// and how the three lists were merged.
QString kindsOf(const SessionTimeline& timeline) {
    QString kinds;
    for (const TimelineItem& item : timeline.items) {
        kinds += item.kind == TimelineItem::Kind::logEntry ? u'L'
                 : item.kind == TimelineItem::Kind::query  ? u'Q'
                                                           : u'M';
    }
    return kinds;
}

// The start of every item in whole microseconds, as milliseconds.
QList<double> startsOf(const SessionTimeline& timeline) {
    QList<double> starts;
    for (const TimelineItem& item : timeline.items) {
        // Starts are sums of fractional seconds, so a tiny remainder is rounded away before the
        // comparison: 0.0300000001 s becomes 30000 µs and then 30.0 ms.
        starts << std::round(item.start * 1e6) / 1e3;
    }
    return starts;
}

// '+' marks an item whose time the timeline could use, '?' one that was placed by its order.
QString knownOf(const SessionTimeline& timeline) {
    QString known;
    for (const TimelineItem& item : timeline.items) {
        known += item.timeKnown ? u'+' : u'?';
    }
    return known;
}

QStringList tickTexts(const SessionTimeline& timeline) {
    QStringList texts;
    for (const TimelineTick& tick : timeline.ticks) {
        texts << tick.text;
    }
    return texts;
}

// Dialogs are top-level windows, so they are looked up in the application and not under the view.
// Hidden ones are passed over, so a dialog that is closed but not yet deleted does not count.
// Gives nullptr when there is no match, which lets callers poll.
QWidget* openDialogTitled(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == title) {
            return w;
        }
    }
    return nullptr;
}

// Closing hides a dialog at once, so openDialogTitled() stops finding it. Deletion is deferred so
// that the list being walked does not lose objects under the loop.
void closeDialogs() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<DoneDialog*>(w)) {
            w->close();
            w->deleteLater();
        }
    }
    QCoreApplication::processEvents();
}

// What the summary line says, figured from the records themselves.
QString expectedSummary(const SessionLogInfo& info) {
    double sql = 0;
    for (const auto& q : info.queries) {
        // The comparison is false for negative numbers and for NaN, so both add 0 while the query
        // still counts in the total number.
        sql += q->duration > 0 ? q->duration : 0;
    }
    const int count = int(info.queries.size());
    const QString queries = QString::number(count) + (count == 1 ? " query" : " queries");
    // Each figure is rounded to whole milliseconds only when written; the percentage below is
    // taken from the unrounded seconds.
    const auto ms = [](double seconds) -> QString {
        return QString::number(std::llround(seconds * 1000)) + " ms";
    };
    // An open session has no total to compare with, so the "of" part and the percentage are left
    // out.
    if (!info.sessionLogEntry->duration) {
        return "SQL " + ms(sql) + " in " + queries;
    }
    const double total = *info.sessionLogEntry->duration;
    return "SQL " + ms(sql) + " of " + ms(total) + " (" + QString::number(std::llround(sql / total * 100)) +
           " %) in " + queries;
}

} // namespace

// The tests before viewInTheInspector() need no window: they work on the computed timeline alone.
// The last two need an exposed window, and an active one where keys are sent.
class TestSessionTimeline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. Tests that grab the dark theme set light again themselves.
    void initTestCase() { Theme::apply(Appearance::light); }
    // Runs after every test and every data row, also after a failed one. A failed check leaves its
    // test at once, and a dialog left open would be found by the next test's openDialogTitled().
    void cleanup() { closeDialogs(); }

    // At a width of 400 the plot runs from 66 to 394: 328 pixels.
    void geometry_data() {
        QTest::addColumn<std::shared_ptr<SessionLogInfo>>("info");
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<QList<double>>("startsMs");
        QTest::addColumn<QString>("known");
        QTest::addColumn<double>("spanMs");
        QTest::addColumn<QStringList>("ticks");

        // Each query starts where the one before ended: 0, 0 + 10, 10 + 20. The remaining 65 ms of
        // the session stay empty, since the span is the session's duration.
        auto bars = timed(100);
        addQuery(*bars, 1, 10);
        addQuery(*bars, 2, 20);
        addQuery(*bars, 3, 5);
        // 100 ms on 328 pixels is 3.28 pixels per ms, so ticks 20 ms apart stand 65.6 pixels from
        // each other.
        QTest::newRow("queries one after another")
            << bars << "QQQ" << QList<double>{0, 10, 30} << "+++" << 100.0
            << QStringList{"0", "20 ms", "40 ms", "60 ms", "80 ms", "100 ms"};

        // The first log entry's known time moves the query to 50 ms; without it the query would
        // start at 0. The warning then stands at its own 150 ms and not at the query's end, 70 ms.
        auto marks = timed(200);
        addLog(*marks, 1, 50);
        addQuery(*marks, 2, 20);
        addLog(*marks, 3, 150, LogLevel::warning);
        QTest::newRow("log entries at their times, a query after the first")
            << marks << "LQL" << QList<double>{50, 50, 150} << "+++" << 200.0
            << QStringList{"0", "50 ms", "100 ms", "150 ms", "200 ms"};

        auto unknown = timed(100);
        addLog(*unknown, 1, -1000); // before the session started: another clock
        addQuery(*unknown, 2, 10);
        addLog(*unknown, 3, 5000); // long after it ended
        addLog(*unknown, 4, 40);
        // The first entry falls back to 0 and the third to 10 ms, the end of the query before it.
        // The last one, at 40 ms, lies within the session again and is trusted, so one odd time
        // does not spoil those after it.
        QTest::newRow("times outside the session go by order")
            << unknown << "LQLL" << QList<double>{0, 0, 10, 40} << "?+?+" << 100.0
            << QStringList{"0", "20 ms", "40 ms", "60 ms", "80 ms", "100 ms"};

        // Zero, NaN and -4 all take no time, so the fourth query still starts at 0. With no
        // session duration, the span comes from the items: the 10 ms of that last query.
        auto nothingTaken = timed(std::nullopt);
        addQuery(*nothingTaken, 1, 0);
        addQuery(*nothingTaken, 2, std::numeric_limits<double>::quiet_NaN());
        addQuery(*nothingTaken, 3, -4);
        addQuery(*nothingTaken, 4, 10);
        QTest::newRow("durations of nothing, open session")
            << nothingTaken << "QQQQ" << QList<double>{0, 0, 0, 0} << "++++" << 10.0
            << QStringList{"0", "2 ms", "4 ms", "6 ms", "8 ms", "10 ms"};

        // A query starts with the message before it and does not push the next message back: the
        // second message starts at 30 ms, the first one's end, not at 40.
        auto messages = timed(50);
        addMessage(*messages, 1, 30);
        addQuery(*messages, 2, 10);
        addMessage(*messages, 3, 20);
        addQuery(*messages, 4, 5);
        QTest::newRow("messages one after another, their queries within")
            << messages << "MQMQ" << QList<double>{0, 0, 30, 30} << "++++" << 50.0
            << QStringList{"0", "10 ms", "20 ms", "30 ms", "40 ms", "50 ms"};

        auto seconds = timed(12000);
        addQuery(*seconds, 1, 3000, true);
        // The last tick is at 10 s although the span is 12 s: ticks keep to round steps and need
        // not reach the end. 5 s is about 137 pixels here.
        QTest::newRow("a scale of seconds")
            << seconds << "Q" << QList<double>{0} << "+" << 12000.0 << QStringList{"0", "5 s", "10 s"};

        // A thousand queries of a millisecond each, back to back over a second: bars of the least
        // width, one after another.
        auto thousand = timed(1000);
        QList<double> everyMillisecond;
        for (int i = 0; i < 1000; ++i) {
            // The orders start at 0 here, so query i is expected to start at i ms.
            addQuery(*thousand, i, 1);
            everyMillisecond << i;
        }
        QTest::newRow("a thousand queries")
            << thousand << QString(1000, u'Q') << everyMillisecond << QString(1000, u'+') << 1000.0
            << QStringList{"0", "200 ms", "400 ms", "600 ms", "800 ms", "1000 ms"};

        // Without entries the span is still the session's 20 ms, but there are no ticks.
        QTest::newRow("nothing logged") << timed(20) << "" << QList<double>{} << "" << 20.0 << QStringList{};
    }

    void geometry() {
        QFETCH(std::shared_ptr<SessionLogInfo>, info);
        QFETCH(QString, kinds);
        QFETCH(QList<double>, startsMs);
        QFETCH(QString, known);
        QFETCH(double, spanMs);
        QFETCH(QStringList, ticks);

        // The width must stay 400, because the expected ticks and the right edge below are worked
        // out for it.
        const SessionTimeline timeline = SessionTimeline::of(*info, 400);
        QCOMPARE(kindsOf(timeline), kinds);
        QCOMPARE(startsOf(timeline), startsMs);
        QCOMPARE(knownOf(timeline), known);
        QCOMPARE(std::round(timeline.span * 1e6) / 1e3, spanMs);
        QCOMPARE(tickTexts(timeline), ticks);
        // An empty timeline has no lanes and no ticks, so the checks below, which read the first
        // tick, must not be reached.
        if (kinds.isEmpty()) {
            QVERIFY(timeline.lanes.empty());
            QCOMPARE(timeline.height, 0);
            return;
        }
        QCOMPARE(timeline.plot.left(), SessionTimeline::kLabelWidth);
        QCOMPARE(timeline.plot.right(), 400 - SessionTimeline::kRightMargin);
        // For a span of 100 ms this is 328 / 0.1 = 3280 pixels per second.
        QCOMPARE(timeline.pixelsPerSecond, timeline.plot.width() / timeline.span);

        // One lane per kind that occurs, messages on top; each item in its kind's lane, drawn where
        // its time is and as long as it took (at least two pixels), inside the plot.
        QString laneKinds;
        for (const TimelineLane& lane : timeline.lanes) {
            // The first letter of each label is compared with the letters of kindsOf(), so the
            // labels must go on beginning with M, Q and L.
            laneKinds += lane.label.front();
        }
        QString expectedLanes;
        for (const QChar kind : {u'M', u'Q', u'L'}) {
            if (kinds.contains(kind)) {
                expectedLanes += kind == u'M' ? u'M' : kind == u'Q' ? u'Q' : u'L';
            }
        }
        QCOMPARE(laneKinds, expectedLanes);
        // Gaps lie only between lanes, so there is one fewer than lanes, and the axis comes once
        // below them. The sum is rounded up so that no part of a pixel is cut off.
        QCOMPARE(timeline.height, int(std::ceil(timeline.lanes.size() * SessionTimeline::kLaneHeight +
                                                (timeline.lanes.size() - 1) * SessionTimeline::kLaneGap +
                                                SessionTimeline::kAxisHeight)));
        for (const TimelineItem& item : timeline.items) {
            // The search finds a lane for each item because the lanes were compared with the kinds
            // just above.
            const auto lane = std::find_if(timeline.lanes.begin(), timeline.lanes.end(),
                                           [&](const TimelineLane& l) { return l.kind == item.kind; });
            QCOMPARE(item.rect.top(), lane->rect.top());
            QCOMPARE(item.rect.height(), SessionTimeline::kLaneHeight);
            QVERIFY(item.rect.left() >= timeline.plot.left() - 1e-9);
            QVERIFY(item.rect.right() <= timeline.plot.right() + 1e-9);
            if (item.kind == TimelineItem::Kind::logEntry) {
                QCOMPARE(item.rect.width(), SessionTimeline::kMarkWidth);
                // A mark is centred on its time, except at the ends of the plot, where it is
                // pushed inside. An entry at 0 would otherwise reach into the label column.
                QVERIFY(std::abs(item.rect.center().x() - timeline.xOf(item.start)) < 1e-6 ||
                        item.rect.left() == timeline.plot.left() ||
                        item.rect.right() == timeline.plot.right());
            } else {
                // 10 ms at 3280 pixels per second is 32.8 pixels wide. In the case of a thousand
                // queries 1 ms is only 0.328 pixels, so the least width applies.
                QCOMPARE(item.rect.width(),
                         std::max(SessionTimeline::kMinBarWidth, item.duration * timeline.pixelsPerSecond));
                // A widened bar at the right end moves left to stay inside: the last of the
                // thousand queries starts at about 393.7, and two pixels from there would pass the
                // plot's edge at 394.
                QVERIFY(std::abs(item.rect.left() - timeline.xOf(item.start)) < 1e-6 ||
                        item.rect.right() == timeline.plot.right());
            }
            // The mouse finds it at its middle.
            QCOMPARE(timeline.items[size_t(timeline.itemAt(item.rect.center()))].kind, item.kind);
        }
        // Ticks stand where their times are, far enough apart for their texts.
        for (size_t i = 1; i < timeline.ticks.size(); ++i) {
            // The small tolerance is for rounding in the positions. The spacing is checked between
            // neighbours, so a single tick would pass too.
            QVERIFY(timeline.ticks[i].x - timeline.ticks[i - 1].x >= SessionTimeline::kMinTickSpacing - 1e-9);
        }
        QCOMPARE(timeline.ticks.front().x, timeline.plot.left());
        // Nothing is hit in the label column or far below the lanes.
        QCOMPARE(timeline.itemAt(QPointF(10, 8)), -1);
        QCOMPARE(timeline.itemAt(QPointF(200, timeline.height + 40)), -1);
    }

    // The three queries fill 0 to 30 ms, so the message starts at 30, while the log entry stands
    // at its own 60 ms. The expected texts below rest on these starts.
    void tones() {
        auto info = timed(100);
        addQuery(*info, 1, 10);
        addQuery(*info, 2, 10, true);
        addQuery(*info, 3, 10, true, true);
        addMessage(*info, 4, 10, true);
        addLog(*info, 5, 60, LogLevel::error);
        const SessionTimeline timeline = SessionTimeline::of(*info, 400);
        QCOMPARE(timeline.items[0].tone, TimelineItem::Tone::plain);
        QCOMPARE(timeline.items[1].tone, TimelineItem::Tone::slow);
        QCOMPARE(timeline.items[2].tone, TimelineItem::Tone::failed); // failed wins over slow
        QCOMPARE(timeline.items[3].tone, TimelineItem::Tone::failed);
        QCOMPARE(timeline.items[4].levelIndex, int(LogLevel::error));
        // The duration comes first and then the start. "slow" or "failed" is added at the end,
        // never both, as the third query shows.
        QCOMPARE(timelineItemText(*info, timeline.items[1]),
                 QStringLiteral("Query, 10 ms at 10 ms: SELECT 2, slow"));
        QCOMPARE(timelineItemText(*info, timeline.items[2]),
                 QStringLiteral("Query, 10 ms at 20 ms: SELECT 3, failed"));
        QCOMPARE(timelineItemText(*info, timeline.items[3]),
                 QStringLiteral("Message chat.post, 10 ms at 30 ms, failed"));
        QCOMPARE(timelineItemText(*info, timeline.items[4]),
                 QStringLiteral("Error at 60 ms: logged at 60.000000"));
    }

    // A thousand entries fit the same three lanes; the queries never overlap, every item stays in
    // the plot and the mouse still finds each bar.
    void thousandEntries() {
        auto info = timed(2000);
        for (int i = 0; i < 1000; ++i) {
            // Each ten entries hold six log entries, three queries and one message: 600, 300 and
            // 100 in all. The last log entry is at 1990 ms, within the 2000 ms of the session, so
            // the log times stay usable.
            if (i % 10 < 6) {
                addLog(*info, i, i * 2.0);
            } else if (i % 10 < 9) {
                addQuery(*info, i, 1.6);
            } else {
                addMessage(*info, i, 10);
            }
        }
        const SessionTimeline timeline = SessionTimeline::of(*info, 376);
        QCOMPARE(timeline.items.size(), size_t(1000));
        QCOMPARE(timeline.lanes.size(), size_t(3));
        QCOMPARE(timeline.height, int(3 * SessionTimeline::kLaneHeight + 2 * SessionTimeline::kLaneGap +
                                      SessionTimeline::kAxisHeight));
        QCOMPARE(timeline.queryCount, 300);
        // 300 queries of 1.6 ms are 480 ms, 24 % of 2000. The sum of many fractions is compared
        // with a tolerance, not exactly.
        QVERIFY(std::abs(timeline.sqlSeconds - 0.48) < 1e-9);
        QCOMPARE(timeline.summaryText(), QStringLiteral("SQL 480 ms of 2000 ms (24 %) in 300 queries"));
        double lastQueryEnd = 0;
        for (size_t i = 0; i < timeline.items.size(); ++i) {
            const TimelineItem& item = timeline.items[i];
            // The plot is widened by a hair on each side, so a rectangle that ends exactly on the
            // edge does not fail through rounding.
            QVERIFY(timeline.plot.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(item.rect));
            if (i > 0) {
                // Strictly rising orders show that the three lists were merged into one sequence
                // with nothing doubled.
                QVERIFY(item.order > timeline.items[i - 1].order);
            }
            if (item.kind == TimelineItem::Kind::query) {
                // Compares times, not rectangles: drawn bars have a least width and may overlap
                // even when the queries do not.
                QVERIFY(item.start >= lastQueryEnd - 1e-12);
                lastQueryEnd = item.start + item.duration;
            }
        }
        QVERIFY(timeline.ticks.size() >= 2 && timeline.ticks.size() <= 6);
    }

    void summary_data() {
        QTest::addColumn<std::shared_ptr<SessionLogInfo>>("info");
        QTest::addColumn<QString>("text");
        auto typical = timed(170);
        for (int i = 0; i < 14; ++i) {
            // Thirteen queries of 9 ms and one of 4 make 121 ms; 121 / 170 is 71.2 %, shown as 71.
            addQuery(*typical, i, i < 13 ? 9 : 4);
        }
        QTest::newRow("typical") << typical << "SQL 121 ms of 170 ms (71 %) in 14 queries";
        auto one = timed(std::nullopt);
        addQuery(*one, 1, 12.4);
        QTest::newRow("open session, one query") << one << "SQL 12 ms in 1 query";
        // A duration of 0 is known, unlike that of an open session, so the total is shown, but
        // there is nothing to take a percentage of.
        QTest::newRow("no queries, no time") << timed(0) << "SQL 0 ms of 0 ms in 0 queries";
        auto bad = timed(10);
        addQuery(*bad, 1, -3);
        addQuery(*bad, 2, 5);
        // The query of -3 ms is still counted, which gives 5 ms in 2 queries.
        QTest::newRow("a negative duration adds nothing") << bad << "SQL 5 ms of 10 ms (50 %) in 2 queries";
    }
    void summary() {
        QFETCH(std::shared_ptr<SessionLogInfo>, info);
        QFETCH(QString, text);
        QCOMPARE(SessionTimeline::of(*info, 400).summaryText(), text);
    }

    // In the inspector: hover shows the item, a click opens its dialog, the keyboard walks the
    // items and opens them, and a screen reader reads and presses them as a list.
    void viewInTheInspector() {
        Fixture f;
        AppState& state = f.start();
        // The log entry moves the query to 5 ms; it ends at 35, where the first message starts.
        // The second message follows at 55, and the last query starts with it. The names checked
        // further down show these figures.
        auto info = timed(100);
        addLog(*info, 1, 5);
        addQuery(*info, 2, 30);
        addMessage(*info, 3, 20);       // did not fail: nothing to open
        addMessage(*info, 4, 20, true); // failed
        addQuery(*info, 5, 10, false, true);
        SessionLogProperties inspector(state, info);
        inspector.resize(400, 900);
        inspector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&inspector));
        SessionTimelineView* view = inspector.timeline();
        QVERIFY(view && view->isVisible());
        QCOMPARE(inspector.timelineSummary()->text(),
                 QStringLiteral("SQL 40 ms of 100 ms (40 %) in 2 queries"));
        QVERIFY(inspector.timelineSummary()->isVisible());
        QCOMPARE(view->itemCount(), 5);
        QCOMPARE(view->height(), view->timeline().height);

        // Hover: the tooltip says what the item is.
        const QRect query = view->itemRect(1);
        QTest::mouseMove(view, query.center());
        QTRY_COMPARE(view->hoveredItem(), 1);
        // The help event is sent by hand, so the test need not wait for the delay after which a
        // resting mouse brings up a tooltip.
        QHelpEvent help(QEvent::ToolTip, query.center(), view->mapToGlobal(query.center()));
        QCoreApplication::sendEvent(view, &help);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Query, 30 ms at 5 ms: SELECT 2"));

        // A click opens the same dialog as the query's row.
        QTest::mouseClick(view, Qt::LeftButton, {}, query.center());
        QTRY_VERIFY(openDialogTitled("Query Details"));
        closeDialogs();
        QTest::mouseClick(view, Qt::LeftButton, {}, view->itemRect(0).center());
        QTRY_VERIFY(openDialogTitled("Log Entry Details"));
        closeDialogs();
        // A message that did not fail opens nothing, as its row does not.
        QTest::mouseClick(view, Qt::LeftButton, {}, view->itemRect(2).center());
        // Gives a dialog the chance to appear before the next line checks that there is none.
        QCoreApplication::processEvents();
        QVERIFY(!openDialogTitled("Message Error"));

        // Keyboard: Tab-focusable, the arrows move in order, Enter opens.
        QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
        // The dialogs opened above may have taken the activation, and keys reach the view only
        // when its window is active.
        inspector.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&inspector));
        view->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(view->hasFocus());
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(view->currentItem(), 0);
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(view->currentItem(), 3);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(openDialogTitled("Message Error"));
        closeDialogs();
        QTest::keyClick(view, Qt::Key_End);
        QTest::keyClick(view, Qt::Key_Right); // stays on the last
        QCOMPARE(view->currentItem(), 4);
        // Leaves item 3 current; the checks of the selected and focused child below depend on it.
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(view->currentItem(), 3);

        // A list for screen readers: its items by name, Press opens.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Timeline"));
        // The description is the same text as the summary line, so a screen reader hears the
        // totals with the list.
        QCOMPARE(list->text(QAccessible::Description), inspector.timelineSummary()->text());
        QCOMPARE(list->childCount(), 5);
        QStringList names;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface* item = list->child(i);
            QCOMPARE(item->role(), QAccessible::ListItem);
            // Child and index must agree in both directions, or a screen reader loses its place
            // when moving through the list.
            QCOMPARE(list->indexOfChild(item), i);
            QCOMPARE(item->parent(), list);
            names << item->text(QAccessible::Name);
        }
        QCOMPARE(names, (QStringList{"Info at 5 ms: logged at 5.000000", "Query, 30 ms at 5 ms: SELECT 2",
                                     "Message chat.post, 20 ms at 35 ms",
                                     "Message chat.post, 20 ms at 55 ms, failed",
                                     "Query, 10 ms at 55 ms: SELECT 5, failed"}));
        // The selected state follows the view's current item, which the keyboard left at 3.
        QVERIFY(list->child(3)->state().selected);
        QVERIFY(!list->child(2)->state().selected);
        inspector.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&inspector));
        view->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(view->hasFocus());
        QVERIFY(list->child(3)->state().focused);
        QCOMPARE(list->focusChild(), list->child(3));
        // An item that opens nothing does not offer Press, which matches the click on it that had
        // no effect.
        QVERIFY(!list->child(2)->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        // This pointer is used again after the session has changed, to check what happens to an
        // interface a client still holds.
        QAccessibleInterface* failedQuery = list->child(4);
        failedQuery->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(openDialogTitled("Query Details"));
        closeDialogs();
        // Pressing an item also makes it current, which moves the view from 3 to 4.
        QCOMPARE(view->currentItem(), 4);

        // Grabbed with the keyboard on the first query, to see its focus frame.
        inspector.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&inspector));
        view->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(view->hasFocus());
        view->setCurrentItem(1);
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            Theme::apply(appearance);
            QCoreApplication::processEvents();
            QVERIFY(saveScreenshot(inspector, appearance == Appearance::light ? "inspector-timeline-light"
                                                                              : "inspector-timeline-dark"));
        }
        Theme::apply(Appearance::light);

        // The next session: the same view, its own items; what was said of the old ones no longer holds.
        auto next = timed(10);
        addQuery(*next, 1, 2);
        inspector.setSession(next);
        QCOMPARE(inspector.timeline(), view);
        // The new session has one item, so the old fifth one has nothing to describe. Its
        // interface still answers isValid(), with false, and does not pass for an item of the new
        // session.
        QVERIFY(!failedQuery->isValid());
        QCOMPARE(list->childCount(), 1);
        QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("Query, 2 ms at 0 ms: SELECT 1"));
        QCOMPARE(inspector.timelineSummary()->text(), QStringLiteral("SQL 2 ms of 10 ms (20 %) in 1 query"));
        // A session with nothing logged shows the line without an empty timeline.
        inspector.setSession(timed(7));
        // The same view is hidden, not removed; the summary line goes on showing the session's
        // duration.
        QVERIFY(!view->isVisible());
        QCOMPARE(inspector.timelineSummary()->text(), QStringLiteral("SQL 0 ms of 7 ms (0 %) in 0 queries"));
    }

    // The signed-in window on a project of the sample server: the summary line of the chosen
    // session and a click on one of its query bars, which opens that query.
    void inTheWindow() {
        // The order of these locals matters: they are destroyed in reverse, so the window goes
        // first, while the state, account and client it was given still exist.
        SeededProject served;
        AppState& state = served.state();
        SignedInAccount account(served.fixture.dir.path() + "/prefs.ini");
        CorvaneGuiApp window(state, *account.session, *account.client, Appearance::light);
        window.resize(1400, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        LogViewer* found = nullptr;
        // The assignment runs again on each poll, because the page may not exist yet when the
        // window is first shown. The loading test is reached only once it does.
        QTRY_VERIFY_WITH_TIMEOUT((found = window.findChild<LogViewer*>()) && loaded(*found), 15000);
        LogViewer& page = *found;
        SessionLogTableModel* model = page.table()->sessionModel();
        int row = -1;
        for (int r = 0; r < model->rowCount() && row < 0; ++r) {
            // Takes the first session with a known duration, so the summary has a total and a
            // percentage, with at least three queries and one log entry, so two kinds of items are
            // drawn.
            const auto& candidate = model->session(r);
            if (candidate->sessionLogEntry->duration && candidate->queries.size() >= 3 &&
                !candidate->logs.empty()) {
                row = r;
            }
        }
        QVERIFY(row >= 0);
        SessionLogProperties* inspector = page.inspector();
        page.table()->selectRow(row);
        const std::shared_ptr<SessionLogInfo> chosen = model->session(row);
        QTRY_COMPARE(page.inspector()->session(), chosen);
        // The pointer was taken before the row was chosen, so this fails if the page builds a new
        // inspector for each session.
        QCOMPARE(page.inspector(), inspector); // updated, not made anew
        // The expected text is figured from the records alone, so an error in the timeline's own
        // sums cannot hide in both sides.
        QCOMPARE(inspector->timelineSummary()->text(), expectedSummary(*chosen));

        SessionTimelineView* view = inspector->timeline();
        // The inspector scrolls; the view is brought into sight before it is grabbed and clicked.
        inspector->findChild<QScrollArea*>()->ensureWidgetVisible(view);
        int item = -1;
        for (int i = 0; i < view->itemCount() && item < 0; ++i) {
            // Each pass sets i or -1, and the loop stops at the first query, so -1 remains only if
            // there is none.
            item = view->timeline().items[size_t(i)].kind == TimelineItem::Kind::query ? i : -1;
        }
        QVERIFY(item >= 0);
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            Theme::apply(appearance);
            QCoreApplication::processEvents();
            QVERIFY(saveScreenshot(*inspector, appearance == Appearance::light ? "sessions-timeline-light"
                                                                               : "sessions-timeline-dark"));
        }
        Theme::apply(Appearance::light);
        QCoreApplication::processEvents();
        // std::get() throws if the entry is of another type; the loop above has made sure that the
        // item is a query. The record is kept before the click, for comparison with the dialog.
        const std::shared_ptr<QueryLogEntry> query =
            std::get<std::shared_ptr<QueryLogEntry>>(view->entry(item));
        QTest::mouseClick(view, Qt::LeftButton, {}, view->itemRect(item).center());
        QWidget* dialog = nullptr;
        QTRY_VERIFY((dialog = openDialogTitled("Query Details")));
        // The query clicked, in full.
        const CodeTextBox* sql = dialog->findChild<CodeTextBox*>();
        QVERIFY(sql);
        // Compares the whole SQL, so a dialog that shows another query or a shortened text fails.
        QCOMPARE(sql->text(), QString::fromStdString(query->query));
        closeDialogs();
    }
};

// Supplies main() with the application object that the widgets need and calls initTestCase() and
// cleanup() around the tests.
QTEST_MAIN(TestSessionTimeline)
#include "tst_views_session_timeline.moc"
