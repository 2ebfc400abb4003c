/*
 * Tests the inspector of a session log from its data up to its widgets: how log entries are
 * grouped under messages, how a row is described, laid out and cut to a few lines, how the list
 * sizes and focuses its rows, and what the whole panel shows for one session or for several in
 * turn. Sessions are built in memory, so the expected texts and positions can be exact. The layout
 * and text functions are called directly first; the widget tests then compare what is on screen
 * with them. All tests share the applied theme, so one that switches to dark has to end in light.
 */
#include "inspector_test_data.h"
#include "view_test_support.h"

#include "theme/desktop_colors.h"
#include "theme/fonts.h"
#include "views/common/divider.h"
#include "views/common/elided_label.h"
#include "views/exceptions/exception_property.h"
#include "views/logs/entry_list_model.h"
#include "views/logs/entry_list_view.h"
#include "views/logs/list_property.h"
#include "views/logs/log_entry_list_prop.h"
#include "views/logs/log_level_icon.h"
#include "views/logs/session_log_properties.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

using namespace corvane;
using namespace views_test;
using namespace inspector_test;

// The data table keeps a shared pointer, not a copy of the session, so the row holds its session
// alive until the test has run.
Q_DECLARE_METATYPE(std::shared_ptr<corvane::SessionLogInfo>)

namespace {

// The log entry list as tags: "H:name" for a message header, "L:text" for a log entry.
QStringList tags(const std::vector<EntryListModel::Item>& items) {
    QStringList out;
    for (const auto& item : items) {
        if (const auto* m = std::get_if<std::shared_ptr<MessageLogEntry>>(&item)) {
            out << "H:" + QString::fromStdString((*m)->messageName);
        } else if (const auto* l = std::get_if<std::shared_ptr<LogEntry>>(&item)) {
            out << "L:" + QString::fromStdString((*l)->message);
        } else {
            // Neither a header nor a log entry. No expected list holds this tag, so such an item
            // among the log entries fails the comparison.
            out << "Q";
        }
    }
    return out;
}

// Fonts for a layout done without a widget. Line counts and heights depend on them, so layouts are
// only comparable when made with the same set.
EntryRowFonts rowFonts() {
    const QFont base = QApplication::font();
    return {Fonts::of(Appearance::light).code.font, base, LogLevelIcon::letterFont(base)};
}

} // namespace

// Where a widget needs an AppState, the test declares its Fixture before the widget, so that the
// widget is destroyed first.
class TestInspector : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Theme::apply(Appearance::light); }

    void logEntryGrouping_data() {
        QTest::addColumn<std::shared_ptr<SessionLogInfo>>("info");
        QTest::addColumn<QStringList>("expected");

        // The entries of the two messages are mixed on purpose. The result follows the order of
        // the messages, and within a message the order of the log: a, c and d under the first, b
        // under the second. The entry without a message id is not listed once there are messages.
        auto twoMessages = session();
        twoMessages->messages = {message(1, "first"), message(2, "second")};
        twoMessages->logs = {logEntry("a", 1), logEntry("b", 2), logEntry("c", 1), logEntry("none"),
                             logEntry("d", 1)};
        QTest::newRow("two messages, one entry of none")
            << twoMessages << QStringList{"H:first", "L:a", "L:c", "L:d", "H:second", "L:b"};

        // A header is listed even when no entry belongs to its message.
        auto noLogs = session();
        noLogs->messages = {message(1, "first"), message(2, "second")};
        QTest::newRow("messages without entries") << noLogs << QStringList{"H:first", "H:second"};

        // Without messages there is nothing to group by, so the entries are listed in their own
        // order, including "y", whose id 9 matches no message.
        auto noMessages = session();
        noMessages->logs = {logEntry("x"), logEntry("y", 9), logEntry("z")};
        QTest::newRow("entries without messages") << noMessages << QStringList{"L:x", "L:y", "L:z"};

        QTest::newRow("nothing") << session() << QStringList{};
    }

    void logEntryGrouping() {
        QFETCH(std::shared_ptr<SessionLogInfo>, info);
        QFETCH(QStringList, expected);
        // Checks the grouping by itself first, so a failure here is told apart from one in the
        // widget below.
        QCOMPARE(tags(EntryListModel::logEntryItems(*info)), expected);

        // The widget lists the same rows, or the empty text when there are none.
        Fixture f;
        AppState& state = f.start();
        LogEntryListProp prop(state, info, 200, true, 3);
        // With no rows there is no list at all: list() is null and has to be checked before use.
        if (expected.isEmpty()) {
            QVERIFY(!prop.list());
            QCOMPARE(prop.findChild<ListProperty*>()->emptyLabel()->text(),
                     QStringLiteral("No log entries were captured for this session."));
        } else {
            QVERIFY(prop.list());
            QCOMPARE(prop.list()->model()->rowCount(), expected.size());
        }
    }

    void rowDescriptions_data() {
        QTest::addColumn<EntryRow>("row");
        QTest::addColumn<bool>("tappable");
        QTest::addColumn<bool>("stackMark");
        QTest::addColumn<bool>("errorMark"); // a failed query shows red status instead
        QTest::addColumn<QString>("accessibleName");

        // The accessible name takes the first line of the text only: "to Bob" is left out. The 3
        // is the number of lines the row may show.
        QTest::newRow("plain entry") << EntryRow::of(
                                            *logEntry("Order 12 shipped\nto Bob", {}, LogLevel::info), 3)
                                     << true << false << false << "Info: Order 12 shipped";
        // The two flags at the end are the error and the trace. In the accessible name the trace
        // is named before the failure.
        QTest::newRow("entry with error and trace")
            << EntryRow::of(*logEntry("Payment failed", {}, LogLevel::error, true, true), 3) << true << true
            << true << "Error: Payment failed, has stack trace, failed";
        QTest::newRow("entry with trace only")
            << EntryRow::of(*logEntry("Slow path", {}, LogLevel::warning, false, true), 3) << true << true
            << false << "Warning: Slow path, has stack trace";
        // A message header can be tapped only when the message failed, as the next row shows.
        QTest::newRow("message without error")
            << EntryRow::of(*message(1, "ping")) << false << false << false << "Message chat.ping";
        QTest::newRow("failed message") << EntryRow::of(*message(1, "order", true)) << true << false << true
                                        << "Message chat.order, failed";
        // 0.0125 s is 12.5 ms, read out as 13 ms.
        QTest::newRow("query") << EntryRow::of(*query("SELECT 1", 0.0125)) << true << false << false
                               << "Query: SELECT 1, 13 ms";
        // 0.4 ms rounds to 0 ms, and a failed query still gives its duration before the word
        // "failed".
        QTest::newRow("failed query") << EntryRow::of(*query("SELECT *\nFROM orders", 0.0004, {}, true))
                                      << true << false << false << "Query: SELECT *, 0 ms, failed";
    }

    void rowDescriptions() {
        QFETCH(EntryRow, row);
        QFETCH(bool, tappable);
        QFETCH(bool, stackMark);
        QFETCH(bool, errorMark);
        QFETCH(QString, accessibleName);
        QCOMPARE(row.tappable, tappable);
        QCOMPARE(row.accessibleName(), accessibleName);

        // The layout is computed from the row, a width and the fonts alone, so the places of all
        // parts can be checked without a window.
        const EntryRowLayout layout = layoutEntryRow(row, 380, rowFonts(), Appearance::light);
        QCOMPARE(layout.showStackMark, stackMark);
        QCOMPARE(layout.showErrorMark, errorMark);
        QVERIFY(layout.text.right() < 380);
        // Holds for the rows without marks too: both places are kept free whether or not the marks
        // are shown, so the text ends at the same limit in every log entry.
        if (row.kind == EntryRow::Kind::logEntry) {
            // The stack mark comes first, then the error mark, both 16 x 16 at the right edge.
            QCOMPARE(layout.stackMark.size(), QSize(16, 16));
            // QRect::right() is the last pixel inside, hence the + 1 for two rectangles that
            // touch.
            QCOMPARE(layout.stackMark.right() + 1, layout.errorMark.left());
            // An 8-pixel margin is left: the last pixel column of the mark is 371. At 16 pixels
            // wide it starts at 356, and the stack mark takes 340 to 355.
            QCOMPARE(layout.errorMark.right(), 380 - 8 - 1);
            QVERIFY(layout.text.right() < layout.stackMark.left());
        }
        // A query says success or failure by the colour and symbol of its status label, which
        // stands to the right of the text.
        if (row.kind == EntryRow::Kind::query) {
            const DesktopColors& colors = DesktopColors::of(Appearance::light);
            QCOMPARE(layout.status.fill, row.hasError ? colors.red.base : colors.green.base);
            QCOMPARE(layout.status.success, !row.hasError);
            QVERIFY(layout.text.right() < layout.statusAt.x());
        }
    }

    void durationText_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("under half a millisecond") << 0.0004 << "0 ms";
        QTest::newRow("half rounds up") << 0.0125 << "13 ms";
        QTest::newRow("zero") << 0.0 << "0 ms";
        QTest::newRow("seconds") << 2.0 << "2000 ms";
        // Converting NaN to an integer is undefined in C++, so it needs an answer of its own
        // instead of a number.
        QTest::newRow("not a number") << std::nan("") << "? ms";
    }

    void durationText() {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        // Seconds go in, whole milliseconds come out, also for long times: 2.0 gives "2000 ms",
        // not "2 s".
        QCOMPARE(QueryStatusLabel::durationText(seconds), text);
    }

    void statusColours() {
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            const QFont font = QApplication::font();
            // The colour of success is the same in both themes; only the colour of failure below
            // changes with the theme.
            QCOMPARE(QueryStatusLabel::status(true, 0.01, appearance, font).fill, QColor(0xFF78B856));
            QCOMPARE(QueryStatusLabel::status(false, 0.01, appearance, font).fill,
                     appearance == Appearance::light ? QColor(0xFFCE4745) : QColor(0xFFEC5F5D));
        }
        // Traced from the left: the symbol starts at 4 and is 12 wide, so its last column is 15.
        // After a gap of 2 the label starts at 18, and 4 more pixels follow the label's end.
        const QueryStatus s = QueryStatusLabel::status(false, 0.01, Appearance::light, QApplication::font());
        QCOMPARE(s.symbol.size(), QSize(12, 12));
        QCOMPARE(s.symbol.left(), 4);
        QCOMPARE(s.label.left(), s.symbol.right() + 1 + 2);
        QCOMPARE(s.size.width(), s.label.right() + 1 + 4);
    }

    void levelBadges_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QColor>("color");
        QTest::newRow("debug") << 0 << "D" << QColor(0xFF757575);
        QTest::newRow("info") << 1 << "I" << QColor(0xFF2196F3);
        QTest::newRow("warning") << 2 << "W" << QColor(0xFFFB8C00);
        QTest::newRow("error") << 3 << "E" << QColor(0xFFF44336);
        QTest::newRow("fatal") << 4 << "F" << QColor(0xFFB71C1C);
        // An index beyond the known levels must not read past them: it gets a question mark and
        // the colour of debug.
        QTest::newRow("unknown index") << 9 << "?" << QColor(0xFF757575);
    }

    void levelBadges() {
        QFETCH(int, level);
        QFETCH(QString, letter);
        QFETCH(QColor, color);
        // The level is passed as a plain number, which is why a value outside the known levels can
        // arrive here.
        const LevelBadge badge = LogLevelIcon::badge(level);
        QCOMPARE(QString(badge.letter), letter);
        QCOMPARE(badge.color, color);
    }

    // "lines" is the number of lines expected back, "ellipsis" whether the last of them ends in
    // "…".
    void elidedLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("moreFollows");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("ellipsis");
        QTest::newRow("one short line") << "Order shipped" << false << 3 << 1 << false;
        QTest::newRow("three lines fit") << "a\nb\nc" << false << 3 << 3 << false;
        QTest::newRow("four lines, three shown") << "a\nb\nc\nd" << false << 3 << 3 << true;
        // The single letter fits, but moreFollows says that the text was already shortened, so the
        // ellipsis is due all the same.
        QTest::newRow("cut before layout") << "a" << true << 3 << 1 << true;
        // The 200 letters hold no space to wrap at, so the word itself has to be broken to stay
        // within the width.
        QTest::newRow("long paragraph wraps")
            << QString(40, 'w') + " " + QString(200, 'x') << false << 3 << 3 << true;
        QTest::newRow("twelve lines") << QString("l\n").repeated(20) << false << 12 << 12 << true;
        // The second of the two lines allowed is empty, so the ellipsis has to be put on a line
        // without text.
        QTest::newRow("empty last line cut") << "a\n\nb" << false << 2 << 2 << true;
    }

    void elidedLines() {
        QFETCH(QString, text);
        QFETCH(bool, moreFollows);
        QFETCH(int, maxLines);
        QFETCH(int, lines);
        QFETCH(bool, ellipsis);
        const QFont font = Fonts::of(Appearance::light).code.font;
        // The qualified name is needed: inside the class, the plain name would find this test slot
        // and not the function under test.
        const QStringList shown = corvane::elidedLines(text, moreFollows, font, 300, maxLines);
        QCOMPARE(shown.size(), lines);
        // last() needs a list that is not empty; the size check before it ensures that, as each
        // row expects at least one line.
        QCOMPARE(shown.last().endsWith(QChar(0x2026)), ellipsis);
        for (const QString& line : shown) {
            // Measured with the ellipsis included, so adding it must not push the last line over
            // the 300 pixels.
            QVERIFY2(QFontMetrics(font).horizontalAdvance(line) <= 300, qPrintable(line));
        }
    }

    void cutForLines_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("kept"); // empty: only the length is checked
        QTest::newRow("short") << QByteArray("hello") << 3 << false << "hello";
        QTest::newRow("stops after the shown paragraphs")
            << QByteArray("a\nb\nc\nd") << 3 << true << "a\nb\nc";
        // 1,048,576 bytes without a line break: the number of paragraphs alone would not limit
        // this text, so its length has to be limited too.
        QTest::newRow("one paragraph of a megabyte") << QByteArray(1 << 20, 'x') << 3 << true << "";
        // Cut inside a two-byte character: it is dropped rather than garbled.
        QTest::newRow("character boundary") << QString(3000, QChar(0xE9)).toUtf8() << 1 << true << "";
    }

    void cutForLines() {
        QFETCH(QByteArray, text);
        QFETCH(int, maxLines);
        QFETCH(bool, cut);
        QFETCH(QString, kept);
        // Qualified for the same reason as in elidedLines: the slot hides the function.
        const CutText out = corvane::cutForLines(text.toStdString(), maxLines);
        QCOMPARE(out.cut, cut);
        if (!kept.isEmpty()) {
            QCOMPARE(out.text, kept);
        }
        // Allows 400 characters a line, so at most 1200 for three lines. This keeps the cost of
        // the layout independent of the length of the original text.
        QVERIFY(out.text.size() <= maxLines * 400);
        // Half of a two-byte character would be decoded as U+FFFD, the replacement character, so
        // its absence shows that the cut fell between characters.
        QVERIFY(!out.text.contains(QChar::ReplacementCharacter));
    }

    // A row's badge, marks and status label share the middle of its first text line.
    void marksOnTheFirstLine() {
        const EntryRowFonts fonts = rowFonts();
        // The 200 letters are too wide for one line, which makes the row taller than its first
        // line.
        auto entry =
            logEntry(std::string(200, 'w') + " long enough for lines", {}, LogLevel::warning, true, true);
        const EntryRowLayout log = layoutEntryRow(EntryRow::of(*entry, 3), 380, fonts, Appearance::light);
        const int firstLineMiddle = log.text.top() + log.lineHeight / 2;
        // With a single line, the middle of the first line and that of the whole text would be the
        // same, and the checks below would prove nothing.
        QVERIFY(log.lines.size() > 1);
        // One pixel of tolerance for integer halves: a 16-pixel rectangle starting at 8 has its
        // center() at 15, while top plus half the height gives 16.
        QVERIFY(qAbs(log.badge.center().y() - firstLineMiddle) <= 1);
        QVERIFY(qAbs(log.errorMark.center().y() - firstLineMiddle) <= 1);
        QVERIFY(qAbs(log.stackMark.center().y() - firstLineMiddle) <= 1);
        const EntryRowLayout sql =
            layoutEntryRow(EntryRow::of(*query("SELECT 1", 0.02)), 380, fonts, Appearance::light);
        // statusAt is the top left corner of the label, and the size comes from the status, so the
        // middle is put together from both.
        const int statusMiddle = sql.statusAt.y() + sql.status.size.height() / 2;
        QVERIFY(qAbs(statusMiddle - (sql.text.top() + sql.lineHeight / 2)) <= 1);
    }

    void rowHeightFollowsLines() {
        const EntryRowFonts fonts = rowFonts();
        const int lineHeight = QFontMetrics(fonts.code).lineSpacing();
        const EntryRowLayout one =
            layoutEntryRow(EntryRow::of(*logEntry("one"), 3), 380, fonts, Appearance::light);
        const EntryRowLayout three =
            layoutEntryRow(EntryRow::of(*logEntry("1\n2\n3\n4\n5"), 3), 380, fonts, Appearance::light);
        // The text has 32 lines, nearly all empty, of which the limit of 12 keeps 12. The greater
        // width does not matter, because none of them wraps.
        const EntryRowLayout twelve =
            layoutEntryRow(EntryRow::of(*logEntry(std::string(20, 'x') + "\n" + std::string(30, '\n')), 12),
                           780, fonts, Appearance::light);
        QCOMPARE(three.lines.size(), 3);
        QCOMPARE(twelve.lines.size(), 12);
        // Subtracting the row of one line removes the margins, so only the added lines remain: two
        // here, eleven below.
        QCOMPARE(three.height - one.height, 2 * lineHeight);
        QCOMPARE(twelve.height - one.height, 11 * lineHeight);
        // A header is one line however long its name, a 16-pixel badge never shrinks a row.
        QCOMPARE(
            layoutEntryRow(EntryRow::of(*message(1, std::string(500, 'n'))), 380, fonts, Appearance::light)
                .lines.size(),
            1);
        // The 16-pixel badge with 8 pixels above and below makes 32, the least height even when
        // the font's line is lower than the badge.
        QVERIFY(one.height >= 8 + 16 + 8);
    }

    void modelUnderTester() {
        auto info = session();
        info->messages = {message(1, "first", true), message(2, "second")};
        info->logs = {logEntry("a", 1, LogLevel::warning, true, true), logEntry("b", 2)};
        info->queries = {query("SELECT 1", 0.001), query("SELECT 2", 0.5, 0, true)};
        EntryListModel logs(EntryListModel::logEntryItems(*info), 3);
        EntryListModel queries(EntryListModel::queryItems(*info), 3);
        // The tester checks the model's answers for consistency and reports a violation as a
        // failure of this test. It is declared after its model, so it is destroyed before it.
        QAbstractItemModelTester logTester(&logs, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester queryTester(&queries,
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Two headers and two entries. Index 1 is therefore the entry "a", just below the header
        // of its message.
        QCOMPARE(logs.rowCount(), 4);
        QCOMPARE(logs.index(1, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Warning: a, has stack trace, failed"));
        QCOMPARE(queries.index(1, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Query: SELECT 2, 500 ms, failed"));
        // The displayed text of a header lacks the word "Message" that its accessible name starts
        // with.
        QCOMPARE(logs.index(0, 0).data(Qt::DisplayRole).toString(), QStringLiteral("chat.first"));
    }

    // Rows are laid out at the width they are drawn at: when the scroll bar appears and narrows the
    // list, texts that now wrap onto another line make their rows taller instead of running over
    // the next row.
    // The row with the keyboard draws a ring, in both themes; Down moves it.
    void focusedRowShowsIt() {
        auto info = session();
        for (int i = 0; i < 3; ++i) {
            info->queries.push_back(query("SELECT " + std::to_string(i), 0.001));
        }
        // Three short rows fit into the list's height, so moving to the next row does not scroll,
        // and the place of the first row stays valid.
        auto* model = new EntryListModel(EntryListModel::queryItems(*info), 3);
        EntryListView list(model);
        list.resize(400, 200);
        list.show();
        // Keyboard focus is given only in an active window, so waiting for it to be exposed would
        // not be enough.
        QVERIFY(QTest::qWaitForWindowActive(&list));
        list.setFocus(Qt::TabFocusReason);
        list.setCurrentIndex(model->index(0, 0));
        QVERIFY(list.hasFocus());
        // The rectangle is taken once and used for both pictures, so that they show the same row
        // with and without the ring.
        const QRect first = list.visualRect(model->index(0, 0));
        const QImage ringed = list.viewport()->grab(first).toImage();
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(list.currentIndex().row(), 1);
        QTRY_VERIFY(list.viewport()->grab(first).toImage() != ringed);
        const QRect second = list.visualRect(model->index(1, 0));
        // One pixel in from the left edge, at half the height of the row: there the ring passes
        // and no text does.
        QCOMPARE(list.viewport()->grab(second).toImage().pixelColor(1, second.height() / 2),
                 DesktopColors::of(Appearance::light).accent.text);
        // Dark comes first and light last, so the theme is light again for the tests that follow.
        for (Appearance appearance : {Appearance::dark, Appearance::light}) {
            Theme::apply(appearance);
            QVERIFY(saveScreenshot(list, appearance == Appearance::light ? "entry-row-focus-light"
                                                                         : "entry-row-focus-dark"));
        }
    }

    void rowsFitTheNarrowedWidth() {
        auto info = session();
        // Wraps to three lines at the narrower width: the text is sized to the list below.
        const std::string longSql = "SELECT id, name, price FROM product WHERE category = 4 AND "
                                    "price < 10 AND stock > 0 ORDER BY price DESC, name ASC LIMIT 50";
        // Thirty rows are far more than 300 pixels can hold, so the scroll bar has to appear.
        for (int i = 0; i < 30; ++i) {
            info->queries.push_back(query(longSql, 0.001));
        }
        auto* model = new EntryListModel(EntryListModel::queryItems(*info), 3);
        EntryListView list(model);
        const QFont code = Fonts::of(Appearance::light).code.font;
        // A width at which the text's line count differs with and without the scroll bar.
        const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
        // The fonts are taken from the list itself, since the expected heights hold only if the
        // list lays its rows out with the same ones.
        const EntryRowFonts fonts{code, list.font(), LogLevelIcon::letterFont(list.font())};
        const EntryRow row = model->entryRow(0);
        // Looks for a width at which losing the scroll bar's share changes the number of lines. At
        // any other width, rows laid out too wide would have the right height by chance, and the
        // test could not tell.
        int width = 200;
        while (width < 1200 &&
               layoutEntryRow(row, width, fonts, Appearance::light).lines.size() ==
                   layoutEntryRow(row, width - scrollBar, fonts, Appearance::light).lines.size()) {
            ++width;
        }
        // Ending at 1200 would mean that no such width was found, and the rest would test nothing.
        QVERIFY(width < 1200);
        // The frame takes its width on both sides, so without a scroll bar the viewport is exactly
        // as wide as the width just found.
        list.resize(width + 2 * list.frameWidth(), 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTRY_VERIFY(list.verticalScrollBar()->isVisible());
        const int narrowed = list.viewport()->width();
        QCOMPARE(narrowed, width - scrollBar);
        // The list starts at the top, so the second row begins where the first ends: its top
        // equals the height of one row. It is tried repeatedly because the new layout may come
        // only after the scroll bar shows.
        const int expected = layoutEntryRow(row, narrowed, fonts, Appearance::light).height;
        QTRY_COMPARE(list.visualRect(model->index(1, 0)).top(), expected);
        // Goes through five pairs, rows 0 to 5.
        for (int i = 0; i + 1 < 6; ++i) {
            const QRect a = list.visualRect(model->index(i, 0));
            const QRect b = list.visualRect(model->index(i + 1, 0));
            QCOMPARE(a.height(), expected);
            // bottom() is the last pixel of the upper row, so rows that touch pass and rows that
            // share a pixel do not.
            QVERIFY2(b.top() > a.bottom(), "rows overlap");
            QCOMPARE(a.width(), narrowed);
        }
    }

    void emptyInspector() {
        Fixture f;
        AppState& state = f.start();
        // A null session is a valid state: the panel keeps its title, shows a placeholder and has
        // no list of entries.
        SessionLogProperties inspector(state, nullptr);
        inspector.resize(400, 600);
        inspector.show();
        // The content must not force the panel wider than the 400 pixels it was given.
        QCOMPARE(inspector.width(), 400);
        QVERIFY(visibleLabel(&inspector, "Session Log Entry"));
        QVERIFY(visibleLabel(&inspector, "Nothing selected"));
        QVERIFY(!inspector.logEntries());
    }

    // One inspector shows one session after another: each shows what it would have shown made
    // afresh (its own error or none, its rows, its failure lines), none leaves "Nothing selected",
    // and the same session again changes nothing.
    void setSessionUpdatesInPlace() {
        Fixture f;
        AppState& state = f.start();
        auto failed = session(true);
        failed->logs = {logEntry("first"), logEntry("second")};
        failed->queries = {query("SELECT 1", 0.01, 1, true)};
        auto quiet = session(false);
        // An id and an endpoint of its own, so that labels left over from the first session can be
        // told from the new ones.
        quiet->sessionLogEntry->id = 8;
        quiet->sessionLogEntry->endpoint = "cart";
        quiet->logs = {logEntry("only")};
        SessionLogProperties inspector(state, nullptr);
        inspector.resize(400, 900);
        inspector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&inspector));
        QVERIFY(visibleLabel(&inspector, "Nothing selected"));

        // Counts what is visible, not what exists: a replaced error view may live on as a hidden
        // child for a while.
        const auto visibleExceptions = [&inspector] {
            const auto all = inspector.findChildren<ExceptionProperty*>();
            return std::count_if(all.begin(), all.end(), [](const QWidget* w) { return w->isVisible(); });
        };
        inspector.setSession(failed);
        // Kept to compare the pointer after the next session is set: the list has to be the same
        // object, not an equal one.
        EntryListView* logs = inspector.logEntries()->list();
        QVERIFY(logs);
        QCOMPARE(logs->model()->rowCount(), 2);
        QCOMPARE(visibleExceptions(), 1);
        QVERIFY(inspector.errorText());
        // One kind of entry failed, the query, so there is one line. The session's own error is
        // shown separately and does not count here.
        QCOMPARE(inspector.failureSummary().size(), std::size_t(1));
        QVERIFY(!visibleLabel(&inspector, "Nothing selected"));

        inspector.setSession(quiet);
        QCOMPARE(inspector.session(), quiet);
        QVERIFY(visibleLabel(&inspector, "8"));
        QVERIFY(visibleLabel(&inspector, "cart"));
        QVERIFY(!visibleLabel(&inspector, "7"));
        QCOMPARE(inspector.logEntries()->list(), logs); // the same list, with the new rows
        QCOMPARE(logs->model()->rowCount(), 1);
        QTRY_COMPARE(visibleExceptions(), 0);
        QVERIFY(!inspector.errorText());
        QVERIFY(inspector.failureSummary().empty());
        // As with the log entries, an empty list of queries is no list but a text, so queries() is
        // null.
        QVERIFY(!inspector.queries());
        QVERIFY(visibleLabel(&inspector, "No queries were captured for this session."));

        // The same record again keeps what the user did in it (here the list's place).
        logs->setCurrentIndex(logs->model()->index(0, 0));
        inspector.setSession(quiet);
        // Refilling the list would have lost the current row, so its still being 0 shows that
        // nothing was rebuilt.
        QCOMPARE(logs->currentIndex().row(), 0);

        // Going back to null has to undo everything: the placeholder returns, and the lists and
        // the session are gone. Pointers taken from the inspector before, such as logs, must not
        // be used after this.
        inspector.setSession(nullptr);
        QVERIFY(visibleLabel(&inspector, "Nothing selected"));
        QVERIFY(!inspector.logEntries());
        QVERIFY(!inspector.session());
        // Made deferred, the retired error view is gone once the loop turned.
        QTRY_COMPARE(inspector.findChildren<ExceptionProperty*>().size(), 0);
    }

    // A long endpoint or method name ends in "…" at the panel's edge; the whole name is in its
    // tooltip and read by screen readers.
    void longNamesEndInAnEllipsis() {
        Fixture f;
        AppState& state = f.start();
        auto info = session(false);
        // One word of 300 letters, wider than the panel and without a place to wrap.
        const QString endpoint = QString(300, QLatin1Char('e'));
        info->sessionLogEntry->endpoint = endpoint.toStdString();
        SessionLogProperties inspector(state, info);
        inspector.resize(400, 600);
        inspector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&inspector));
        ElidedLabel* shown = nullptr;
        for (ElidedLabel* label : inspector.findChildren<ElidedLabel*>()) {
            // Searched by the full text, since text() may already be the shortened one.
            if (label->fullText() == endpoint) {
                shown = label;
            }
        }
        QVERIFY(shown);
        // How much fits is known only once the label has its width, so the shortened text may come
        // a little after the window shows.
        QTRY_VERIFY(shown->text().endsWith(QChar(0x2026)));
        QVERIFY(shown->text().size() < endpoint.size());
        // Measured against the space inside the label: an ellipsis that is itself cut off would
        // help nobody.
        QVERIFY(shown->fontMetrics().horizontalAdvance(shown->text()) <= shown->contentsRect().width());
        QCOMPARE(shown->toolTip(), endpoint);
        QCOMPARE(QAccessible::queryAccessibleInterface(shown)->text(QAccessible::Name), endpoint);
    }

    void inspectorContent_data() {
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("withQueries");
        QTest::newRow("failed, with queries") << true << true;
        QTest::newRow("no error, no queries") << false << false;
    }

    void inspectorContent() {
        QFETCH(bool, failed);
        QFETCH(bool, withQueries);
        Fixture f;
        AppState& state = f.start();
        auto info = session(failed);
        info->logs = {logEntry("hello")};
        if (withQueries) {
            info->queries = {query("SELECT 1", 0.0125), query("SELECT 2", 0.0004, 0, true)};
        }
        SessionLogProperties inspector(state, info);
        inspector.resize(400, 900);
        inspector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&inspector));
        // Titles and values are checked in one pass; the text given to QVERIFY2 names the one that
        // is missing.
        for (const char* text : {"Session Log Entry", "Session ID", "7", "Endpoint", "order", "Method",
                                 "create", "Log Entries", "Queries"}) {
            QVERIFY2(visibleLabel(&inspector, text), text);
        }
        QCOMPARE(inspector.findChildren<ExceptionProperty*>().size(), failed ? 1 : 0);
        // One divider after the method, the timeline and the log entries; one more after the error
        // and one after the line saying which entries failed (here a query). The inspector keeps
        // its blocks from session to session: what counts is what is shown.
        const QList<Divider*> dividers = inspector.findChildren<Divider*>();
        QCOMPARE(
            std::count_if(dividers.begin(), dividers.end(), [](const Divider* d) { return d->isVisible(); }),
            failed ? 5 : 3);
        // Depends on the failed query and not on the session's error: the lines count failed
        // entries only.
        QCOMPARE(inspector.failureSummary().size(), std::size_t(withQueries ? 1 : 0));
        QCOMPARE(bool(inspector.queries()), withQueries);
        QCOMPARE(bool(visibleLabel(&inspector, "No queries were captured for this session.")), !withQueries);
        QVERIFY(inspector.logEntries()->expandButton());
        QCOMPARE(inspector.logEntries()->expandButton()->text(), QStringLiteral("Expand"));
        if (withQueries) {
            // Both queries are listed, the failed one and the other.
            QCOMPARE(inspector.queries()->model()->rowCount(), 2);
            // What a screen reader reads for the rows.
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(inspector.queries());
            QVERIFY(list);
            QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Queries"));
            QStringList rows;
            // Each row is a child in the accessibility tree, although the list makes no widget for
            // it.
            for (int i = 0; i < list->childCount(); ++i) {
                rows << list->child(i)->text(QAccessible::Name);
            }
            // The second query took 0.4 ms, which reads as 0 ms; the rows found are printed if it
            // is missing.
            QVERIFY2(rows.contains("Query: SELECT 2, 0 ms, failed"), qPrintable(rows.join(" | ")));
        }
    }

    // A session red in the table only through its entries: no error box, but a line per kind of
    // failed entry that opens the first of them; the counts are said in words.
    void failedEntriesSummary_data() {
        QTest::addColumn<int>("messages");
        QTest::addColumn<int>("queries");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one message") << 1 << 0 << QStringList{"1 stream message failed"};
        // Checks the plural and the order: messages come before queries, which also decides which
        // line is the first.
        QTest::newRow("two messages and a query")
            << 2 << 1 << QStringList{"2 stream messages failed", "1 query failed"};
        QTest::newRow("two queries") << 0 << 2 << QStringList{"2 queries failed"};
        QTest::newRow("nothing failed") << 0 << 0 << QStringList{};
    }
    void failedEntriesSummary() {
        QFETCH(int, messages);
        QFETCH(int, queries);
        QFETCH(QStringList, lines);
        Fixture f;
        AppState& state = f.start();
        auto info = session(false);
        // A message that did not fail is always there and must not be counted; in the last row it
        // is the only entry.
        info->messages = {message(1, "fine")};
        for (int i = 0; i < messages; ++i) {
            // The ids start at 2, because 1 is taken by the message above.
            info->messages.push_back(message(2 + i, "Post", true));
        }
        for (int i = 0; i < queries; ++i) {
            info->queries.push_back(query("SELECT " + std::to_string(i), 0.01, 0, true));
        }
        SessionLogProperties inspector(state, info);
        inspector.resize(400, 900);
        inspector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&inspector));
        QVERIFY(inspector.findChildren<ExceptionProperty*>().isEmpty());
        QStringList shown;
        for (QPushButton* line : inspector.failureSummary()) {
            QVERIFY(line->isVisible());
            // A screen reader has to hear the same words that the line shows.
            QCOMPARE(line->accessibleName(), line->text());
            shown << line->text();
        }
        QCOMPARE(shown, lines);
        // Without lines there is nothing to press, and front() on an empty list would be
        // undefined.
        if (lines.isEmpty()) {
            return;
        }
        // Only the row with both kinds of line is worth a picture.
        if (lines.size() == 2) {
            for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
                Theme::apply(appearance);
                // Lets the change of theme reach the widgets before the picture is taken.
                QCoreApplication::processEvents();
                QVERIFY(saveScreenshot(inspector, appearance == Appearance::light
                                                      ? "inspector-failed-entries-light"
                                                      : "inspector-failed-entries-dark"));
            }
            Theme::apply(Appearance::light);
        }
        // Pressed as a screen reader would: the first failed entry's dialog opens.
        QAccessibleInterface* button =
            QAccessible::queryAccessibleInterface(inspector.failureSummary().front());
        QVERIFY(button && button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The first line is about messages whenever one failed, so its dialog is expected then;
        // the one for queries is expected only without failed messages.
        const QString title =
            messages > 0 ? QStringLiteral("Message Error") : QStringLiteral("Query Details");
        const auto opened = [&title] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::any_of(windows.begin(), windows.end(),
                               [&](QWidget* w) { return w->isVisible() && w->windowTitle() == title; });
        };
        QTRY_VERIFY(opened());
        // Closes the dialog before the next row runs. Two rows in succession expect "Message
        // Error", and a dialog left open by the first would satisfy the second even if its button
        // did nothing.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->windowTitle() == title) {
                w->close();
                w->deleteLater();
            }
        }
    }
};

QTEST_MAIN(TestInspector)
#include "tst_views_inspector.moc"
