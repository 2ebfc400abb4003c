/*
 * Runs Qt tests of the session log view, from the column width rule and the state marks up to a
 * whole LogViewer page talking to a sample server. The lower tests build sessions from JSON text
 * with session() and entry(), hand them to SessionLogTableModel or SessionLogTable, and check
 * texts, geometry or pixels. The page tests start a SeededProject, build a LogViewer on its
 * AppState, and wait for loaded() before they read rows, because answers arrive through the event
 * loop. Two things are shared across the process: the time zone, set once in initTestCase(), and
 * the theme, which tests that turn it dark set back to light at their end.
 */
#include "business/session_log_state.h"
#include "extensions/session_log_info_extension.h"
#include "protocol/service/protocol.h"
#include "views/logs/log_viewer.h"
#include "views/logs/session_log_filter_panel.h"
#include "views/logs/session_log_properties.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"
#include "views/logs/session_state_indicator.h"
#include "views/pages/error_page.h"

#include "sample_server_process.h"
#include "seeded_sessions_page.h"
#include "view_test_support.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <ctime>

using namespace corvane;
using namespace views_test;

namespace {

using Mark = SessionStateIndicator::Mark;

// The style's own drawing of a cell, without the focus frame of the current cell.
class NoCellFocusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The view passes in the state flags, with the focus flag set on the current cell. Masking
        // that one bit leaves the selected and enabled flags alone, so the rest of the cell is
        // drawn as usual.
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};
using Tone = SessionStateIndicator::Tone;

// Splices the three JSON texts into one record and decodes it with the protocol's own decoder, so
// a test session passes through the same parsing as the decoder gives any other text. Nothing is
// escaped here: entryJson must be a complete JSON object, and the other two complete arrays.
std::shared_ptr<SessionLogInfo> session(const std::string& entryJson, const std::string& messagesJson = "[]",
                                        const std::string& logsJson = "[]") {
    return service::Protocol::instance().decode<std::shared_ptr<SessionLogInfo>>(
        R"({"sessionLogEntry":)" + entryJson + R"(,"queries":[],"logs":)" + logsJson + R"(,"messages":)" +
        messagesJson + "}");
}

// A minimal session record with the given extra fields.
std::string entry(const std::string& fields = {}) {
    // The fields come without a leading comma, which is added only when there are some, since a
    // trailing comma would not be valid JSON. For example, "slow":true ends the record with
    // ,"slow":true} and an empty argument ends it with a plain closing brace.
    return R"({"serverId":"0","time":"2024-01-31T23:30:00.000Z","touched":"2024-01-31T23:30:00.000Z")" +
           (fields.empty() ? std::string() : "," + fields) + "}";
}

// A whole JSON array holding one message, ready to be passed as messagesJson.
const std::string failedMessage =
    R"([{"sessionLogId":1,"serverId":"0","messageId":1,"endpoint":"chat","messageName":"Post",)"
    R"("duration":0.1,"error":"boom","slow":false,"order":0}])";
// Cutting the first and last character strips the array's brackets, so the two copies join as
// [{...},{...}]. Both copies carry the same messageId. This constant has to stay below
// failedMessage, because globals of one source file are initialised in the order they are written.
const std::string twoFailedMessages = "[" + failedMessage.substr(1, failedMessage.size() - 2) + "," +
                                      failedMessage.substr(1, failedMessage.size() - 2) + "]";
// Goes in as logsJson, not messagesJson. The indicator rows use it to show that an error in a log
// entry leaves the session's state unchanged.
const std::string failedLog =
    R"([{"sessionLogId":1,"serverId":"0","time":"2024-01-31T23:30:00.000Z","logLevel":3,)"
    R"("message":"m","error":"bad","order":0}])";

// Blocks in a local event loop until the coroutine has finished, which gives a list that never
// went through a page and can serve as the expected value for one.
SessionLogList fetchDirectly(AppState& state) {
    return QCoro::waitFor(fetchSessionLog(state.projectConfigProvider.get(), nullptr));
}

// Searches the whole tree below root by accessible name, so a lookup also proves that the name is
// set for screen readers. Returns null when nothing matches, and callers must check that before
// using the result.
QComboBox* comboNamed(QWidget* root, const QString& name) {
    for (QComboBox* box : root->findChildren<QComboBox*>()) {
        if (box->accessibleName() == name) {
            return box;
        }
    }
    return nullptr;
}

// Finds a check box by its exact visible text at any depth below root, or returns null.
QCheckBox* box(QWidget* root, const QString& text) {
    for (QCheckBox* b : root->findChildren<QCheckBox*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

QStringList items(QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) {
        out << combo->itemText(i);
    }
    return out;
}

// Acts as a user picking an entry. setCurrentIndex() alone does not emit activated(), which Qt
// keeps for user choices, so the signal is sent by hand after the index is in place. A text that
// is not in the list fails the test, but the check returns only from this helper and the caller
// runs on.
void choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// Counts the fetches of the page's session cell (each one starts in the loading state).
struct FetchCounter {
    // Goes up by one for each change signal that finds the cell loading; the change that brings
    // the answer or an error adds zero.
    int fetches = 0;
    QMetaObject::Connection connection;
    explicit FetchCounter(LogViewer& page) {
        auto* cell = &page.sessionLogState().sessionLogProvider;
        connection =
            QObject::connect(cell, &CellBase::changed, [this, cell] { fetches += cell->get().isLoading(); });
    }
    // The connected lambda holds a pointer to this counter, so the connection must end with it.
    // Tests put the counter in a block of its own to limit the count to one action.
    ~FetchCounter() { QObject::disconnect(connection); }
};

} // namespace

// QtTest runs the private slots in the order they are declared, and calls a slot once per row of
// the matching _data slot where there is one. initTestCase() is the exception: it runs first
// wherever it stands.
class TestSessionsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Column widths for a table whose widths the user never set.
    void fittedColumnWidths_data() {
        QTest::addColumn<int>("available");
        QTest::addColumn<QList<int>>("expected");
        // The widths add up to exactly 1000. The other columns take 549 at their initial widths,
        // and the remaining 451 is split between endpoint and method as 225 and 226, so the odd
        // pixel is not lost.
        QTest::newRow("room to spare: wider names") << 1000 << QList<int>{39, 90, 225, 226, 80, 80, 180, 80};
        QTest::newRow("names at their limits") << 3000 << QList<int>{39, 90, 400, 400, 80, 80, 180, 80};
        // 39 + 90 + 150 + 150 + 80 + 80 + 180 + 80 = 849, the point where columns neither grow nor
        // shrink.
        QTest::newRow("exactly the initial widths") << 849 << QList<int>{39, 90, 150, 150, 80, 80, 180, 80};
        // The 1200 x 800 window's table: every column narrower alike, the row within the table.
        QTest::newRow("the default window") << 732 << QList<int>{39, 75, 121, 121, 72, 69, 165, 65};
        QTest::newRow("narrower than the usual texts")
            << 500 << QList<int>{39, 70, 110, 110, 70, 65, 160, 60};
    }

    void fittedColumnWidths() {
        QFETCH(int, available);
        QFETCH(QList<int>, expected);
        const QList<int> widths = SessionLogTable::fittedColumnWidths(available);
        QCOMPARE(widths, expected);
        int total = 0;
        for (int column = 0; column < widths.size(); ++column) {
            total += widths[column];
            QVERIFY(widths[column] >= SessionLogTable::columnWidths(column).minimum);
            QVERIFY(widths[column] <= SessionLogTable::columnWidths(column).maximum);
        }
        // 684 is the sum of the narrowest expected row. Below it the columns stop shrinking, so at
        // 500 the total is allowed to exceed the space.
        QVERIFY(total <= std::max(available, 684));
        // Within the rounding of each column.
        QVERIFY(total >= std::min(available, 1349) - widths.size());
    }

    // What the first column shows, for every combination of failed, slow and open.
    void indicator_data() {
        QTest::addColumn<std::shared_ptr<SessionLogInfo>>("session");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("spoken");
        // Marks and tone are stored as int, the form to which indicator() casts its results before
        // comparing.
        auto row = [](const char* name, std::shared_ptr<SessionLogInfo> s, Mark a, Mark b, Tone tone,
                      const char* spoken) {
            QTest::newRow(name) << s << int(a) << int(b) << int(tone) << QString::fromLatin1(spoken);
        };
        // The rows below fix an order of precedence for the first mark: the session's own error,
        // then a failed message, then slow, then open, then the plain dot. The second mark is used
        // only for slow beside a red first mark.
        row("completed: green dot", session(entry()), Mark::dot, Mark::none, Tone::green,
            "Session state: completed");
        row("slow and failed: two red icons", session(entry(R"("slow":true,"error":"x")")), Mark::errorIcon,
            Mark::slowIcon, Tone::red, "Session state: failed, slow");
        // Red as the mark means, but not the session's own failure (which the Error filter asks for).
        row("only a failed message: the entry's ringed icon", session(entry(), failedMessage),
            Mark::entryErrorIcon, Mark::none, Tone::red, "Session state: 1 stream message failed");
        // The two messages share one messageId and still count as two, so the count is of
        // messages, not of distinct ids.
        row("two failed messages, slow", session(entry(R"("slow":true)"), twoFailedMessages),
            Mark::entryErrorIcon, Mark::slowIcon, Tone::red, "Session state: 2 stream messages failed, slow");
        // With an error of its own the session no longer mentions its messages, neither in the
        // mark nor in the spoken text.
        row("own error and a failed message: the session's icon",
            session(entry(R"("error":"x")"), failedMessage), Mark::errorIcon, Mark::none, Tone::red,
            "Session state: failed");
        row("failed log entry does not count", session(entry(), "[]", failedLog), Mark::dot, Mark::none,
            Tone::green, "Session state: completed");
        row("failed log entry, slow: orange slow icon", session(entry(R"("slow":true)"), "[]", failedLog),
            Mark::slowIcon, Mark::none, Tone::orange, "Session state: slow");
        row("open: half-opacity open mark with a green dot", session(entry(R"("isOpen":true)")),
            Mark::openIconWithDot, Mark::none, Tone::green, "Session state: open");
        // The open mark gives way to failed and slow, but the spoken text still ends in "open", so
        // a screen reader gets a fact that the marks leave out.
        row("open and failed: no open mark", session(entry(R"("isOpen":true,"error":"x")")), Mark::errorIcon,
            Mark::none, Tone::red, "Session state: failed, open");
        row("open and slow: no open mark", session(entry(R"("isOpen":true,"slow":true)")), Mark::slowIcon,
            Mark::none, Tone::orange, "Session state: slow, open");
    }
    void indicator() {
        // From here on this local hides the session() helper of the same name, so the helper
        // cannot be called further down in this function.
        QFETCH(std::shared_ptr<SessionLogInfo>, session);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, tone);
        QFETCH(QString, spoken);
        const SessionStateIndicator indicator = SessionStateIndicator::of(*session);
        QCOMPARE(int(indicator.marks[0]), first);
        QCOMPARE(int(indicator.marks[1]), second);
        QCOMPARE(int(indicator.tone), tone);
        QCOMPARE(SessionStateIndicator::accessibleText(*session), spoken);
        // The model hands the same description to the delegate and the same words to screen readers.
        SessionLogTableModel model({session});
        QCOMPARE(model.index(0, 0).data(SessionLogTableModel::IndicatorRole).value<SessionStateIndicator>(),
                 indicator);
        QCOMPARE(model.index(0, 0).data(Qt::AccessibleTextRole).toString(), spoken);
    }

    void indicatorColoursAndPlaces() {
        SessionStateIndicator red = SessionStateIndicator::of(*session(entry(R"("error":"x")")));
        SessionStateIndicator orange = SessionStateIndicator::of(*session(entry(R"("slow":true)")));
        SessionStateIndicator green = SessionStateIndicator::of(*session(entry()));
        QCOMPARE(red.color(Appearance::light), QColor(0xFFB1312F));
        QCOMPARE(red.color(Appearance::dark), QColor(0xFFF18C8B));
        QCOMPARE(orange.color(Appearance::light), QColor(0xFFD36E1A));
        QCOMPARE(orange.color(Appearance::dark), QColor(0xFFEDA367));
        QCOMPARE(green.color(Appearance::light), QColor(0xFF609A41));
        QCOMPARE(green.color(Appearance::dark), QColor(0xFF95C77A));
        // Two 18-pixel marks side by side fit the 39-wide column, centred in the 24-pixel row.
        const QRectF cell(0, 48, 39, 24);
        // Two marks take 36 of the 39 pixels, which leaves a margin of 1.5 on each side;
        // vertically (24 - 18) / 2 = 3 is added to the row's top at 48. The second mark starts at
        // 1.5 + 18 = 19.5 and ends at 37.5, still inside the cell.
        QCOMPARE(SessionStateIndicator::markRect(0, cell), QRectF(1.5, 51, 18, 18));
        QCOMPARE(SessionStateIndicator::markRect(1, cell), QRectF(19.5, 51, 18, 18));
        QVERIFY(cell.contains(SessionStateIndicator::markRect(1, cell)));
        // The 8-pixel dot is centred in the 18-pixel mark: (18 - 8) / 2 = 5 is added to both
        // coordinates.
        QCOMPARE(SessionStateIndicator::dotRect(QRectF(1.5, 51, 18, 18)), QRectF(6.5, 56, 8, 8));
        // An entry's failure: a 10-pixel icon centred in a ring drawn just inside the mark.
        QCOMPARE(SessionStateIndicator::entryIconRect(QRectF(1.5, 51, 18, 18)), QRectF(5.5, 55, 10, 10));
        // The ring's rectangle is inset by 1.75 on every side, so 1.5 becomes 3.25 and the width
        // is 18 - 3.5 = 14.5.
        QCOMPARE(SessionStateIndicator::entryRingRect(QRectF(1.5, 51, 18, 18)),
                 QRectF(3.25, 52.75, 14.5, 14.5));
    }

    // The text cells, with absent values empty and the time in local time under a fixed zone.
    void cells_data() {
        QTest::addColumn<std::shared_ptr<SessionLogInfo>>("session");
        QTest::addColumn<QStringList>("texts");
        // The texts are in column order from the id to the server. 23:30 UTC on 31 January becomes
        // 00:30 on 1 February, so this row also checks that the date moves along with the hour.
        QTest::newRow("all present, one hour ahead of UTC")
            << session(entry(R"("id":7,"endpoint":"order","method":"create","duration":1.5,"numQueries":3)"))
            << QStringList{"7", "order", "create", "1.50", "3", "2024-02-01 00:30:00", "0"};
        QTest::newRow("absent values are empty cells")
            << session(entry()) << QStringList{"", "", "", "", "", "2024-02-01 00:30:00", "0"};
        // A duration that is present but tiny shows as 0.00, which keeps it apart from an absent
        // one, whose cell is empty.
        QTest::newRow("durations round to two decimals")
            << session(entry(R"("duration":0.004)"))
            << QStringList{"", "", "", "0.00", "", "2024-02-01 00:30:00", "0"};
        // The \n, \r and \t are escapes for the JSON decoder, since the raw string leaves them as
        // they are. Every control character is replaced by one space, so \r\n turns into two. The
        // record is written out in full because entry() fixes the serverId.
        QTest::newRow("line breaks and tabs become spaces")
            << session(
                   R"({"serverId":"a\tb","time":"2024-01-31T23:30:00.000Z","touched":"2024-01-31T23:30:00.000Z",)"
                   R"("endpoint":"two\nlines","method":"r\r\nn"})")
            << QStringList{"", "two lines", "r  n", "", "", "2024-02-01 00:30:00", "a b"};
        // Years outside four digits are written with a sign and six digits. The zone's hour is
        // still added here, so midnight shows as 01:00:00.
        QTest::newRow("far ends of the date range")
            << session(
                   R"({"serverId":"0","time":"-271821-04-20T00:00:00.000Z","touched":"1970-01-01T00:00:00.000Z"})")
            << QStringList{"", "", "", "", "", "-271821-04-20 01:00:00", "0"};
    }
    void cells() {
        QFETCH(std::shared_ptr<SessionLogInfo>, session);
        QFETCH(QStringList, texts);
        SessionLogTableModel model({session});
        QStringList shown;
        // Starts at the id column, because column 0 carries the state mark, which indicator()
        // covers.
        for (int column = SessionLogTableModel::id; column < model.columnCount(); ++column) {
            shown << model.index(0, column).data().toString();
        }
        QCOMPARE(shown, texts);
    }

    void modelAndColumns() {
        SessionLogList sessions;
        for (int i = 0; i < 30; ++i) {
            sessions.push_back(session(entry(R"("id":)" + std::to_string(i))));
        }
        SessionLogTableModel model(sessions);
        // Watches the model for as long as it lives and reports a broken model rule as a failure
        // of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 30);
        QCOMPARE(model.columnCount(), 8);
        QStringList headers;
        for (int c = 0; c < model.columnCount(); ++c) {
            headers << model.headerData(c, Qt::Horizontal).toString();
        }
        QCOMPARE(headers, (QStringList{"", "Session ID", "Endpoint", "Method", "Duration", "Queries", "Time",
                                       "Server"}));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("State"));

        // Declared before the table, whose connection holds a reference to it, so that it is
        // destroyed after the table.
        std::shared_ptr<SessionLogInfo> picked;
        SessionLogTable table(sessions);
        connect(&table, &SessionLogTable::sessionChosen, &table,
                [&](const std::shared_ptr<SessionLogInfo>& s) { picked = s; });
        table.resize(1000, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QHeaderView* header = table.horizontalHeader();
        // Fitted to the table's width while the user has set none.
        const QList<int> fitted = SessionLogTable::fittedColumnWidths(table.viewport()->width());
        // Waits on one column until the fitting has happened; after that the others can be
        // compared without waiting.
        QTRY_COMPARE(header->sectionSize(2), fitted[2]);
        for (int c = 0; c < 8; ++c) {
            QCOMPARE(header->sectionSize(c), fitted[c]);
        }
        QCOMPARE(header->sectionResizeMode(0), QHeaderView::Fixed);
        // Dragging past a limit stops at the limit.
        header->resizeSection(2, 1000);
        QCOMPARE(header->sectionSize(2), 400);
        // A drag can go down to 50, below the 60 at which fitting stops for this column in the
        // narrowest row of the width test.
        header->resizeSection(7, 10);
        QCOMPARE(header->sectionSize(7), 50);
        header->resizeSection(1, 500);
        QCOMPARE(header->sectionSize(1), 90);
        QCOMPARE(table.rowHeight(0), 24);
        QCOMPARE(table.rowHeight(29), 24);
        // Wider than the view: the table scrolls sideways, header and rows together.
        QTRY_VERIFY(table.horizontalScrollBar()->maximum() > 0);
        QCOMPARE(table.selectionMode(), QAbstractItemView::SingleSelection);

        // Item views take mouse events on their viewport, and visualRect() gives viewport
        // coordinates, so the click must be sent there and not to the table.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {},
                          table.visualRect(table.model()->index(3, 2)).center());
        // Compares pointers: the signal must hand out the very session object that the table was
        // given, not an equal copy.
        QCOMPARE(picked, sessions[3]);
        QCOMPARE(table.selectionModel()->selectedRows().size(), 1);
        QTest::keyClick(table.viewport(), Qt::Key_Down);
        QCOMPARE(picked, sessions[4]);
    }

    // Tab and Shift+Tab move between the table and the controls around it, leaving the chosen session
    // as it is; the arrows move inside.
    void tabLeavesTheTable() {
        SessionLogList sessions;
        for (int i = 0; i < 5; ++i) {
            sessions.push_back(session(entry(R"("id":)" + std::to_string(i))));
        }
        std::shared_ptr<SessionLogInfo> picked;
        QWidget window;
        auto* before = new QLineEdit;
        auto* table = new SessionLogTable(sessions);
        connect(table, &SessionLogTable::sessionChosen, table,
                [&](const std::shared_ptr<SessionLogInfo>& s) { picked = s; });
        auto* after = new QLineEdit;
        before->setAccessibleName(QStringLiteral("Before"));
        after->setAccessibleName(QStringLiteral("After"));
        auto* column = new QVBoxLayout(&window);
        // Adding to the layout makes the window the owner of each widget, and the order of adding
        // is also the order in which Tab visits them.
        column->addWidget(before);
        column->addWidget(table);
        column->addWidget(after);
        window.resize(500, 400);
        window.show();
        // An exposed window is not enough here, because hasFocus() is true only in the active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        table->setFocus();
        table->selectRow(0);
        QCOMPARE(picked, sessions[0]);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(picked, sessions[1]);

        QTest::keyClick(table, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        QCOMPARE(picked, sessions[1]);
        QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(table->hasFocus());
        QTest::keyClick(table, Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(before->hasFocus());
        // Coming back into the table with Shift+Tab and leaving it again must not choose another
        // row or clear the choice: row 1 stays selected.
        QCOMPARE(picked, sessions[1]);
        QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(table->selectionModel()->selectedRows().first().row(), 1);
    }

    // A table scrolled sideways (columns the user widened) starts a new list at its first column; a
    // refresh of the same list keeps the place.
    void newListStartsAtTheFirstColumn() {
        SessionLogList sessions;
        for (int i = 0; i < 30; ++i) {
            sessions.push_back(session(entry(R"("id":)" + std::to_string(100 - i))));
        }
        SessionLogTable table(sessions, {});
        table.resize(500, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // These widths add up to 1469 in a 500-pixel table, so there is plenty to scroll.
        table.setColumnWidthList({39, 90, 400, 400, 80, 80, 180, 200});
        QTRY_VERIFY(table.horizontalScrollBar()->maximum() > 0);
        const int scrolled = table.horizontalScrollBar()->maximum();
        table.horizontalScrollBar()->setValue(scrolled);
        // The same list is passed both times, so only the flag can make the difference: true keeps
        // the scroll position, false returns to column 0.
        table.setSessions(sessions, true);
        QCOMPARE(table.horizontalScrollBar()->value(), scrolled);
        table.setSessions(sessions, false);
        QCOMPARE(table.horizontalScrollBar()->value(), 0);
    }

    // Hostile texts keep every row one line of 24 pixels and every column within its limits.
    void badInputKeepsTheLayout() {
        // The second session mixes right-to-left letters with Latin ones and has a direction
        // override character in its method; the third has a date at the far end of the range.
        const std::string longEndpoint(10000, 'e');
        SessionLogList sessions{
            session(entry(R"("endpoint":")" + longEndpoint + R"(","method":"a\nb\nc")")),
            session(entry(R"("endpoint":"\u05e9\u05dc\u05d5\u05dd world","method":"\u202eevil")")),
            session(
                R"({"serverId":"0","time":"+275760-09-13T00:00:00.000Z","touched":"1970-01-01T00:00:00.000Z"})"),
        };
        Theme::apply(Appearance::light);
        SessionLogTable table(sessions, {});
        table.resize(700, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        for (int r = 0; r < 3; ++r) {
            QCOMPARE(table.rowHeight(r), 24);
        }
        // The width depends on the viewport alone, so 10000 characters of text do not widen the
        // column.
        QCOMPARE(table.horizontalHeader()->sectionSize(2),
                 SessionLogTable::fittedColumnWidths(table.viewport()->width())[2]);
        QCOMPARE(table.model()->index(0, 2).data().toString().size(), 10000);
        // The cell's data keeps the full text while the tooltip is cut, which stops a tooltip from
        // growing with its input.
        QVERIFY(table.model()->index(0, 2).data(Qt::ToolTipRole).toString().size() <= 1001);
        QVERIFY(!table.model()->index(2, 6).data().toString().isEmpty());
        QVERIFY(saveScreenshot(table, "sessions-table-bad-input"));

        // The table draws its text itself (for speed); it must look as the style draws it, cut
        // texts, right-to-left ones and the selected row included (rows are chosen whole: no cell
        // draws a focus frame).
        table.setFocus();
        table.selectRow(1);
        // Taken before the delegate is replaced. Everything else stays the same between the two
        // grabs, so a difference can only come from how the cells are drawn.
        const QImage own = table.grab().toImage();
        // The table does not take ownership of a delegate set this way, so the delegate gets the
        // table as its parent.
        table.setItemDelegate(new NoCellFocusDelegate(&table));
        QCOMPARE(table.grab().toImage(), own);
    }

    // The chosen row: its state mark keeps its contrast on a disc of the window's colour, and no cell
    // of it draws a frame of its own.
    void chosenRowMarks_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void chosenRowMarks() {
        QFETCH(bool, dark);
        Theme::apply(dark ? Appearance::dark : Appearance::light);
        SessionLogTable table({session(entry(R"("id":1,"error":"x")")), session(entry(R"("id":2)"))}, {});
        table.resize(900, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.setFocus();
        table.setCurrentIndex(table.model()->index(0, 1));
        // A focus frame would be drawn only while the table has the focus, so without this wait
        // the checks for a missing frame would prove nothing.
        QTRY_VERIFY(table.hasFocus());
        const QImage image = table.grab().toImage();
        // The grab covers the whole table with its header, while visualRect() counts from the
        // viewport's corner. This offset turns one into the other.
        const QPoint viewport = table.viewport()->mapTo(&table, QPoint(0, 0));
        const QColor base = table.palette().color(QPalette::Base);
        const QColor highlight = table.palette().color(QPalette::Highlight);
        // Inside the error mark's circle, beside its stroke.
        const QRectF mark = SessionStateIndicator::markRect(0, table.visualRect(table.model()->index(0, 0)));
        // In a 39 by 24 cell at the origin the mark's centre is at 10.5, 12, so the pixel looked
        // at is 6, 12: off the middle, yet inside the circle.
        const QPoint inside = viewport + QPoint(int(mark.center().x()) - 4, int(mark.center().y()));
        QCOMPARE(image.pixelColor(inside), base);
        // The clicked cell's left edge is the row's highlight, not a frame.
        const QRect cell = table.visualRect(table.model()->index(0, 1));
        QCOMPARE(image.pixelColor(viewport + QPoint(cell.left(), cell.center().y())), highlight);
        QCOMPARE(image.pixelColor(viewport + QPoint(cell.left() + 1, cell.top() + 1)), highlight);
        // The theme outlives this test, so it is put back for the ones that follow.
        Theme::apply(Appearance::light);
    }

    void initTestCase() {
        // Times are shown in local time: one hour ahead of UTC for every test here.
        qputenv("TZ", "CET-1");
        tzset();
    }

    // The page against the sample server: the latest 100 sessions in the server's order, the filter
    // bar's drop-downs and boxes, refresh and selection.
    void pageAgainstSampleServer() {
        SeededProject served;
        QVERIFY(served.server->port() > 0);
        AppState& state = served.state();
        QVERIFY(state.projectConfigProvider.get());
        // Fetched apart from the page, to give the order of ids that its rows must follow.
        const SessionLogList expected = fetchDirectly(state);

        LogViewer page(state);
        page.resize(1200, 700);
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        SessionLogTableModel* model = page.table()->sessionModel();
        QCOMPARE(model->rowCount(), 100);
        QCOMPARE(int(expected.size()), 100);
        for (int row = 0; row < 100; ++row) {
            QCOMPARE(model->session(row)->sessionLogEntry->id, expected[row]->sessionLogEntry->id);
        }
        QVERIFY(visibleLabel(page.inspector(), "Nothing selected"));

        // The catalogue fills the endpoint drop-down; an endpoint fills the method drop-down and
        // fetches once.
        QComboBox* endpoint = comboNamed(&page, "Endpoint");
        QComboBox* method = comboNamed(&page, "Method");
        QVERIFY(endpoint && method);
        QCOMPARE(endpoint->width(), 150);
        // The catalogue arrives separately from the sessions, so a loaded page may still have only
        // "Any" in this list.
        QTRY_VERIFY(endpoint->count() > 1);
        QCOMPARE(endpoint->itemText(0), QStringLiteral("Any"));
        QCOMPARE(items(method), QStringList{"Any"});
        const ProtocolInfo& catalogue = state.protocolInfoProvider().get().value();
        const QString first = QString::fromStdString(catalogue.endpoints.front());
        {
            FetchCounter counter(page);
            choose(endpoint, first);
            QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
            // Choosing an endpoint also changes the method list, and that must not set off a
            // second fetch.
            QCOMPARE(counter.fetches, 1);
        }
        QStringList methods{"Any"};
        for (const std::string& m : catalogue.methodsOf(catalogue.endpoints.front())) {
            methods << QString::fromStdString(m);
        }
        QCOMPARE(items(method), methods);
        for (int row = 0; row < page.table()->sessionModel()->rowCount(); ++row) {
            // A session without an endpoint gives an empty text and so fails the comparison
            // instead of raising an exception.
            QCOMPARE(page.table()->sessionModel()->session(row)->sessionLogEntry->endpoint.value_or(""),
                     catalogue.endpoints.front());
        }
        // Entry 0 is "Any", so entry 1 is the endpoint's first real method.
        choose(method, methods.at(1));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        QCOMPARE(state.sessionLogFilter.method(), methods.at(1).toStdString());
        // Back to any endpoint resets the method.
        choose(endpoint, "Any");
        QCOMPARE(method->currentText(), QStringLiteral("Any"));
        // "Any" is held in the filter as an empty string, not as the word on screen.
        QCOMPARE(state.sessionLogFilter.method(), std::string());
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);

        // Slow, then Error: every row passes the condition.
        QCheckBox* open = box(&page, "Open");
        QCheckBox* slow = box(&page, "Slow");
        QCheckBox* error = box(&page, "Error");
        slow->click();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        // Without this check an empty answer would let the loop below pass without looking at a
        // single row.
        QVERIFY(page.table()->sessionModel()->rowCount() > 0);
        for (int row = 0; row < page.table()->sessionModel()->rowCount(); ++row) {
            QVERIFY(page.table()->sessionModel()->session(row)->sessionLogEntry->slow.value_or(false));
        }
        // Slow is taken off before Error is ticked, so the next answer is tested against one
        // condition only.
        slow->click();
        error->click();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        QVERIFY(page.table()->sessionModel()->rowCount() > 0);
        for (int row = 0; row < page.table()->sessionModel()->rowCount(); ++row) {
            QVERIFY(page.table()->sessionModel()->session(row)->sessionLogEntry->error.has_value());
        }
        // Open wins: Error stays ticked but greyed and is ignored.
        open->click();
        QVERIFY(error->isChecked());
        QVERIFY(!error->isEnabled());
        QVERIFY(!slow->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        for (int row = 0; row < page.table()->sessionModel()->rowCount(); ++row) {
            QVERIFY(page.table()->sessionModel()->session(row)->sessionLogEntry->isOpen.value_or(false));
        }
        // Open has to be unticked first: a click on a disabled box does nothing, and Error is
        // enabled again only once Open is off. With all conditions gone the filter is null, not an
        // empty object.
        open->click();
        error->click();
        QVERIFY(!state.sessionLogFilter.sessionLogFilterProvider.get());
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);

        // Selecting a row fills the inspector; refresh fetches again and selects nothing.
        SessionLogTable* table = page.table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(2, 3)).center());
        // The selection is set during the click itself, while the inspector may follow later and
        // is therefore waited for.
        QCOMPARE(page.sessionLogState().selectedLogEntryProvider.get(), table->sessionModel()->session(2));
        QTRY_COMPARE(page.inspector()->session(), table->sessionModel()->session(2));
        // One inspector for the page: given each choice, not made anew for it or for a fetch.
        const QPointer<SessionLogProperties> inspector(page.inspector());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(3, 3)).center());
        QTRY_COMPARE(page.inspector()->session(), table->sessionModel()->session(3));
        QCOMPARE(page.inspector(), inspector.data());
        {
            FetchCounter counter(page);
            auto* refresh = page.filterPanel()->findChild<QToolButton*>();
            QCOMPARE(refresh->accessibleName(), QStringLiteral("Refresh"));
            refresh->click();
            // Checked before waiting: the refresh drops the selection at once, not when the answer
            // comes.
            QVERIFY(!page.sessionLogState().selectedLogEntryProvider.get());
            QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
            QCOMPARE(counter.fetches, 1);
        }
        QVERIFY(!page.inspector()->session());
        QCOMPARE(page.inspector(), inspector.data());
        QVERIFY(visibleLabel(page.inspector(), "Nothing selected"));
        QVERIFY(page.table()->selectionModel()->selectedRows().isEmpty());
    }

    // Sessions that arrive before the page is first shown appear with it.
    void answerBeforeThePageIsShown() {
        SeededProject served;
        LogViewer page(served.state());
        page.resize(900, 600);
        // The page is still hidden here, so the fetch must start and finish without a show event.
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(page.table()->isVisible());
        QVERIFY(page.inspector()->isVisible());
    }

    // A server answering 500, or one that is gone, shows the error page; refresh recovers once the
    // server is back.
    void failuresShowTheErrorPageAndRefreshRecovers() {
        {
            SeededProject failing({"--fail-status", "500"});
            LogViewer page(failing.state());
            page.resize(900, 600);
            page.show();
            QTRY_VERIFY_WITH_TIMEOUT(page.sessionLogState().sessionLogProvider.get().hasError(), 10000);
            QTRY_VERIFY(page.findChild<ErrorPage*>());
            QVERIFY(visibleLabel(&page, "Failed to connect"));
            QVERIFY(QString::fromStdString(errorText(page.sessionLogState().sessionLogProvider.get().error()))
                        .contains("statusCode = 500"));
            // The filter bar has to survive an error, since it holds the refresh button that leads
            // out of it.
            QVERIFY(page.filterPanel()->isVisible());
        }

        SeededProject served;
        // Read now, because the server object is gone once it has been reset, and the restart
        // needs the same port for the page's existing settings to reach it.
        const int port = served.server->port();
        AppState& state = served.state();
        LogViewer page(state);
        page.resize(900, 600);
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);

        served.server.reset(); // stopped
        page.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(page.sessionLogState().sessionLogProvider.get().hasError(), 10000);
        QTRY_VERIFY(visibleLabel(&page, "Failed to connect"));
        // In the error state the page has no table at all, so code that keeps a table pointer
        // across a refresh must fetch it again.
        QVERIFY(!page.table());

        served.start({}, port); // back, on the same address and with the same secret
        QCOMPARE(served.server->port(), port);
        page.filterPanel()->findChild<QToolButton*>()->click();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        QCOMPARE(page.table()->sessionModel()->rowCount(), 100);
        // The error page may be deleted or merely hidden after recovery; either passes.
        QVERIFY(!page.findChild<ErrorPage*>() || !page.findChild<ErrorPage*>()->isVisible());
    }

    // Grabs of the page with the demo data, light and dark, with and without a selected row.
    void screenshots() {
        SeededProject served;
        AppState& state = served.state();
        for (Appearance appearance : {Appearance::light, Appearance::dark}) {
            // Set before the page is built, so that the page starts out in the appearance being
            // pictured.
            Theme::apply(appearance);
            LogViewer page(state);
            page.resize(1280, 720);
            page.show();
            QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
            // Keeps the picture from being taken before the endpoint list has been filled.
            QTRY_VERIFY(comboNamed(&page, "Endpoint")->count() > 1);
            const QString suffix = appearance == Appearance::light ? "light" : "dark";
            QVERIFY(saveScreenshot(page, "sessions-page-" + suffix));
            SessionLogTable* table = page.table();
            table->selectRow(1);
            QTRY_VERIFY(page.inspector()->session());
            // Laid out for the new session, as the next frame on screen would be.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QVERIFY(saveScreenshot(page, "sessions-page-selected-" + suffix));
        }
        Theme::apply(Appearance::light);
    }
};

// Supplies main() with an application object and runs the class. Because the class is declared in
// a .cpp file, its generated meta-object code has to be included after it.
QTEST_MAIN(TestSessionsPage)
#include "tst_views_sessions_page.moc"
