// A session that runs one query shape again and again: flagged in the inspector above its queries
// and hinted at in its row's tooltip.

#include "inspector_test_data.h"
#include "view_test_support.h"

#include "theme/desktop_colors.h"
#include "theme/fonts.h"
#include "views/logs/entry_list_view.h"
#include "views/logs/entry_row.h"
#include "views/logs/list_property.h"
#include "views/logs/log_entry_list_prop.h"
#include "views/logs/log_level_icon.h"
#include "views/logs/repeated_query_flag.h"
#include "views/logs/session_log_properties.h"
#include "views/logs/session_log_table_model.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QScrollArea>

using namespace corvane;
using namespace views_test;
using namespace inspector_test;

namespace {

// Six product look-ups of 20 ms, five stock updates of 1 ms, and two other queries.
std::shared_ptr<SessionLogInfo> perItemSession() {
    // The tests rely on the positions built here: row 0 is the order_item query, rows 1 to 6 the
    // product look-ups, rows 7 to 11 the stock updates and row 12 "SELECT 1", 13 in all.
    auto info = session();
    info->queries.push_back(query(R"(SELECT * FROM "order_item" WHERE "orderId" = 4711)", 0.002));
    for (int i = 0; i < 6; ++i) {
        info->queries.push_back(
            query(R"(SELECT * FROM "product" WHERE "id" = )" + std::to_string(100 + i), 0.020));
    }
    for (int i = 0; i < 5; ++i) {
        // These five are identical as written and just reach the number needed for a flag, with 5
        // × 0.001 s making 5 ms.
        info->queries.push_back(query("UPDATE stock SET n = n - 1 WHERE id = $1", 0.001));
    }
    info->queries.push_back(query("SELECT 1", 0.001));
    return info;
}

// One repeat short of a flag. At 0.5 s each the four add up to 2 s, far more than the flagged
// shapes in perItemSession, so it also shows that a long total does not make up for a low count.
std::shared_ptr<SessionLogInfo> fourLookUps() {
    auto info = session();
    info->sessionLogEntry->id = 8;
    for (int i = 0; i < 4; ++i) {
        info->queries.push_back(query("SELECT * FROM product WHERE id = " + std::to_string(i), 0.5));
    }
    return info;
}

} // namespace

// Follows one session's repeated queries through the inspector's flags, the marks on its query
// rows and the tooltip in the session table. All three must agree on which shapes count as
// repeated and how often.
class TestRepeatedQueries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the other slots. The colours expected below are those of the light
    // appearance, so a test that switches to dark must switch back.
    void initTestCase() { Theme::apply(Appearance::light); }

    void flagsAboveQueries() {
        Fixture f;
        AppState& state = f.start();
        SessionLogProperties inspector(state, perItemSession());
        inspector.resize(400, 900);
        inspector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&inspector));

        const auto& flags = inspector.repeatedFlags();
        // One flag per repeated shape, not per query; the two queries that occur once get none.
        QCOMPARE(flags.size(), std::size_t{2});
        QCOMPARE(flags[0]->title()->text(), QStringLiteral("Repeated query ×6 · 120 ms total"));
        // The shape is the normalised text: keywords in lower case, quoted names kept as they are
        // and the literal replaced by "?".
        QCOMPARE(flags[0]->shape()->text(), QStringLiteral(R"(select * from "product" where "id" = ?)"));
        QCOMPARE(flags[1]->title()->text(), QStringLiteral("Repeated query ×5 · 5 ms total"));
        QVERIFY(flags[0]->isVisible() && flags[1]->isVisible());

        QAccessibleInterface* flag = QAccessible::queryAccessibleInterface(flags[0]);
        QVERIFY(flag);
        QCOMPARE(
            flag->text(QAccessible::Name),
            QStringLiteral(R"(Repeated query ×6 · 120 ms total: select * from "product" where "id" = ?)"));

        // Between the log entries and the "Queries" block, in the same column.
        ListProperty* queries = nullptr;
        // The inspector can hold several such blocks, so the right one is recognised by the list
        // it wraps and not by its title.
        for (ListProperty* block : inspector.findChildren<ListProperty*>()) {
            if (block->list() == static_cast<QWidget*>(inspector.queries())) {
                queries = block;
            }
        }
        QVERIFY(queries);
        const QWidget* column = queries->parentWidget();
        QCOMPARE(flags[1]->parentWidget(), column);
        // geometry() is relative to the parent widget, so these positions can be compared only
        // because the flags and the block share a column, as checked just above.
        QVERIFY(flags[0]->geometry().bottom() < flags[1]->geometry().top());
        QVERIFY(flags[1]->geometry().bottom() < queries->geometry().top());
        QVERIFY(inspector.logEntries()->geometry().bottom() < flags[0]->geometry().top());
        QCOMPARE(inspector.queries()->model()->rowCount(), 13); // every query is still listed

        // The warning colour follows the appearance.
        QCOMPARE(flags[0]->title()->palette().color(QPalette::WindowText), QColor(0xFFD36E1A));
        QVERIFY(saveScreenshot(inspector, "inspector_repeated_query-light"));
        Theme::apply(Appearance::dark);
        // Lets events posted by the theme change be delivered before the colour is read.
        QCoreApplication::processEvents();
        QCOMPARE(flags[0]->title()->palette().color(QPalette::WindowText), QColor(0xFFEDA367));
        QVERIFY(saveScreenshot(inspector, "inspector_repeated_query-dark"));
        Theme::apply(Appearance::light);
        QCoreApplication::processEvents();
    }

    // The rows of a repeated shape carry its mark and say so; activating its line, by any means,
    // selects exactly those rows and brings the first into sight as the current one.
    void rowsMarkedAndSelected_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("keyboard") << "keyboard";
        QTest::newRow("accessible press") << "accessible";
    }
    void rowsMarkedAndSelected() {
        QFETCH(QString, how);
        Fixture f;
        AppState& state = f.start();
        SessionLogProperties inspector(state, perItemSession());
        inspector.resize(400, 700);
        inspector.show();
        QVERIFY(QTest::qWaitForWindowExposed(&inspector));
        EntryListView* list = inspector.queries();
        QVERIFY(list);

        // Rows 1-6 are the product look-ups, 7-11 the stock updates.
        const QFont base = QApplication::font();
        const EntryRowFonts fonts{Fonts::of(Appearance::light).code.font, base,
                                  LogLevelIcon::letterFont(base)};
        QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            // The expected count for each row: 6 for rows 1 to 6, 5 for rows 7 to 11, and 0 for
            // rows 0 and 12, which must show no mark.
            const int repeats = row >= 1 && row <= 6 ? 6 : row >= 7 && row <= 11 ? 5 : 0;
            const EntryRow shown = list->entries()->entryRow(row);
            QCOMPARE(shown.repeats, repeats);
            // The layout is computed directly at a fixed width of 360, so these checks do not
            // depend on the size the list has on screen.
            const EntryRowLayout layout = layoutEntryRow(shown, 360, fonts, Appearance::light);
            QCOMPARE(layout.showRepeatMark, repeats > 0);
            const QString name = rows->child(row)->text(QAccessible::Name);
            if (repeats > 0) {
                QCOMPARE(layout.repeatLabel, QStringLiteral("×%1").arg(repeats));
                // The count under the status label, inside the row; the stripe along its left edge.
                QVERIFY(layout.repeatText.top() > layout.statusAt.y() + layout.status.size.height());
                QVERIFY(layout.repeatText.bottom() < layout.height);
                QCOMPARE(layout.repeatStripe.left(), 0);
                QVERIFY2(name.endsWith(QStringLiteral(", repeated %1 times").arg(repeats)), qPrintable(name));
            } else {
                QVERIFY2(!name.contains(QStringLiteral("repeated")), qPrintable(name));
            }
        }

        RepeatedQueryFlag* stock = inspector.repeatedFlags()[1];
        QCOMPARE(stock->focusPolicy(), Qt::StrongFocus);
        if (how == "mouse") {
            QTest::mouseClick(stock, Qt::LeftButton);
        } else if (how == "keyboard") {
            // A widget receives the keyboard focus only in an active window, so the window is
            // activated before the flag is focused.
            inspector.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&inspector));
            stock->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(stock->hasFocus());
            QTest::keyClick(stock, Qt::Key_Return);
        } else {
            QAccessibleInterface* flag = QAccessible::queryAccessibleInterface(stock);
            QCOMPARE(flag->role(), QAccessible::Button);
            QVERIFY(flag->actionInterface());
            // Presses the flag through the accessibility interface, as assistive software would,
            // with no mouse or key event involved.
            flag->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        // selectedIndexes() promises no order, so the rows are sorted before they are compared.
        const auto selectedRows = [list] {
            QList<int> out;
            for (const QModelIndex& index : list->selectionModel()->selectedIndexes()) {
                out << index.row();
            }
            std::sort(out.begin(), out.end());
            return out;
        };
        QCOMPARE(selectedRows(), (QList<int>{7, 8, 9, 10, 11}));
        QCOMPARE(list->currentIndex().row(), 7);
        // Being partly visible is enough: the row's rectangle only has to overlap the viewport.
        QVERIFY(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
        QVERIFY(rows->child(7)->state().selected);
        // Row 6 is the last product look-up, directly before the selected block, so a range
        // starting one row early would be caught here.
        QVERIFY(!rows->child(6)->state().selected);
        if (how == "mouse") {
            QVERIFY(saveScreenshot(inspector, "inspector-repeated-selected-light"));
            Theme::apply(Appearance::dark);
            QCoreApplication::processEvents();
            QVERIFY(saveScreenshot(inspector, "inspector-repeated-selected-dark"));
            Theme::apply(Appearance::light);
            QCoreApplication::processEvents();
        }

        // Another shape's line takes the selection over.
        inspector.repeatedFlags()[0]->activate();
        // The exact list shows that rows 7 to 11 were deselected and that the new rows were not
        // just added to them.
        QCOMPARE(selectedRows(), (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(list->currentIndex().row(), 1);
    }

    void noFlagBelowFive() {
        Fixture f;
        AppState& state = f.start();
        SessionLogProperties inspector(state, fourLookUps());
        QVERIFY(inspector.repeatedFlags().empty());
        // No flag widget may exist at all, not even a hidden one.
        QVERIFY(inspector.findChildren<RepeatedQueryFlag*>().isEmpty());
        QVERIFY(inspector.queries());
    }

    void rowTooltip() {
        SessionLogTableModel model({perItemSession(), fourLookUps()});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The tooltip names only the product shape; the stock updates are the "1 more".
        const QString hint = QStringLiteral("Repeated query ×6 · 120 ms total (and 1 more)");
        QCOMPARE(SessionLogTableModel::repeatedQueryHint(*model.session(0)), hint);
        QCOMPARE(SessionLogTableModel::repeatedQueryHint(*model.session(1)), QString());
        auto quiet = perItemSession();
        // Keeps the order_item query and three product look-ups, too few for a hint. Otherwise the
        // session is built like the flagged one, so its tooltips show what each cell says on its
        // own.
        quiet->queries.resize(4);
        const SessionLogTableModel unflagged({quiet});
        QVERIFY(!model.index(1, 0).data(Qt::ToolTipRole).toString().contains(QStringLiteral("Repeated")));
        for (int column = 0; column < model.columnCount(); ++column) {
            const QString flagged = model.index(0, column).data(Qt::ToolTipRole).toString();
            QVERIFY2(flagged.endsWith(hint), qPrintable(flagged));
            // A cell's own tooltip (the state, a long text) comes first, on its own line.
            const QString own = unflagged.index(0, column).data(Qt::ToolTipRole).toString();
            // A cell with no tooltip of its own shows the hint alone, without an empty line before
            // it.
            QCOMPARE(flagged, own.isEmpty() ? hint : own + u'\n' + hint);
            QVERIFY(!own.contains(QStringLiteral("Repeated")));
        }
        // The hint is for the tooltip only: the cells and what a screen reader reads keep their text.
        QCOMPARE(model.index(0, SessionLogTableModel::endpoint).data().toString(), QStringLiteral("order"));
        QVERIFY(!model.index(0, SessionLogTableModel::state)
                     .data(Qt::AccessibleTextRole)
                     .toString()
                     .contains(QStringLiteral("Repeated")));
    }
};

QTEST_MAIN(TestRepeatedQueries)
#include "tst_views_repeated_queries.moc"
