// Sorting the session table by a header click: the model's order under the model tester, the
// header's clicks, the chosen session kept, and the order kept for the next list; the same sort by
// keyboard and by accessible action through "Sort" above the table.

#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"
#include "views/logs/session_sort_button.h"

#include "seeded_sessions_page.h"
#include "view_test_support.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QHeaderView>
#include <QMenu>
#include <QToolButton>

using namespace corvane;
using namespace views_test;

namespace {

// Checks that sorting the sessions gives the same result by whichever way it is asked for. The
// helpers build five records with ties and gaps in their values, and ids() flattens the model's
// rows, so one comparison shows both which sessions are there and in what order. The early tests
// use a bare model and a bare table, nextOrder() checks the menu's choice without any widget, and
// sortWithoutAMouse() drives the whole page, where each step starts from the sort, selection and
// menu that the step before left. The theme is shared by the whole process, so a test that
// switches it sets light again.
std::shared_ptr<SessionLogInfo> session(std::int64_t id, const char* endpoint, std::optional<double> duration,
                                        std::optional<std::int64_t> queries, bool failed = false) {
    auto info = std::make_shared<SessionLogInfo>();
    info->sessionLogEntry = std::make_shared<SessionLogEntry>();
    info->sessionLogEntry->id = id;
    info->sessionLogEntry->endpoint = endpoint;
    // An absent duration or query count stays absent and does not become 0, so the tests can tell
    // "no value" from a small one.
    info->sessionLogEntry->duration = duration;
    info->sessionLogEntry->numQueries = queries;
    // Odd ids get "s1" and even ids "s0", so a sort by server has ties to keep: 4, 2 and then 5,
    // 3, 1.
    info->sessionLogEntry->serverId = "s" + std::to_string(id % 2);
    // One second per id after a fixed base, so ascending time and ascending id must give the same
    // rows.
    info->sessionLogEntry->time =
        DateTime::fromMicrosecondsSinceEpoch(1'700'000'000'000'000 + id * 1'000'000);
    if (failed) {
        info->sessionLogEntry->error = "x";
    }
    return info;
}

// In the server's order: newest first.
SessionLogList fixture() {
    // Sessions 5 and 2 tie at 0.5 s, and 5 and 1 at 3 queries; session 4 has no duration and
    // session 2 no query count. A sort that reorders ties, or takes an absent value for 0, changes
    // at least one of the expected lists.
    return {session(5, "order", 0.5, 3), session(4, "cart", std::nullopt, 9, true),
            session(3, "order", 2.0, 1), session(2, "product", 0.5, std::nullopt),
            session(1, "cart", 0.1, 3)};
}

QList<qint64> ids(const SessionLogTableModel& model) {
    QList<qint64> out;
    for (int row = 0; row < model.rowCount(); ++row) {
        // A row without an id gives -1, which no expected list contains, so it shows up as a
        // mismatch.
        out << model.session(row)->sessionLogEntry->id.value_or(-1);
    }
    return out;
}

// The menu item of "Sort" with this text, for accessibility.
QAccessibleInterface* menuItem(QMenu* menu, const QString& name) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
    // A null list ends the loop before its first pass, so a menu without an interface gives
    // nullptr just as an unknown name does; callers check the result before using it.
    for (int i = 0; list && i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        if (item && item->text(QAccessible::Name) == name) {
            return item;
        }
    }
    return nullptr;
}

// The rows, as ids, are in the order of the durations, longest first (absent ones last).
bool longestFirst(const SessionLogTableModel& model) {
    for (int row = 1; row < model.rowCount(); ++row) {
        const auto& above = model.session(row - 1)->sessionLogEntry->duration;
        const auto& below = model.session(row)->sessionLogEntry->duration;
        // A pair is wrong only when the lower row has a duration and the upper one has none or a
        // smaller one. 2.0 above 0.5, equal values and 0.1 above an absent value pass; an absent
        // value above 0.1 fails. Both optionals are tested before they are dereferenced.
        if (below && (!above || *above < *below)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Lets Order be the type of a column in nextOrder_data(). The macro specializes a Qt template, so
// it must stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(SessionSortButton::Order)

class TestSessionSort : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Ties keep the server's order; absent values come last in both directions.
    void order_data() {
        // Column and direction travel as plain ints and order() casts the direction back; column
        // -1 means that no column sorts.
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<qint64>>("expected");
        using M = SessionLogTableModel;
        QTest::newRow("server's order") << -1 << int(Qt::AscendingOrder) << QList<qint64>{5, 4, 3, 2, 1};
        // Session 3 took 2.0 s, 5 and 2 took 0.5 s, 1 took 0.1 s and 4 has no duration. 5 stays
        // above 2 because the server listed it first.
        QTest::newRow("duration, longest first")
            << int(M::duration) << int(Qt::DescendingOrder) << QList<qint64>{3, 5, 2, 1, 4};
        // Not the mirror image of the case before: the tied 5 and 2 keep their places, and 4 is
        // still last.
        QTest::newRow("duration, shortest first")
            << int(M::duration) << int(Qt::AscendingOrder) << QList<qint64>{1, 5, 2, 3, 4};
        QTest::newRow("queries, most first")
            << int(M::queries) << int(Qt::DescendingOrder) << QList<qint64>{4, 5, 1, 3, 2};
        QTest::newRow("id ascending")
            << int(M::id) << int(Qt::AscendingOrder) << QList<qint64>{1, 2, 3, 4, 5};
        QTest::newRow("time, oldest first")
            << int(M::time) << int(Qt::AscendingOrder) << QList<qint64>{1, 2, 3, 4, 5};
        // Grouped as cart (4, 1), order (5, 3) and product (2).
        QTest::newRow("endpoint by text")
            << int(M::endpoint) << int(Qt::AscendingOrder) << QList<qint64>{4, 1, 5, 3, 2};
        // Only session 4 failed, so it alone moves to the front.
        QTest::newRow("state, failed first")
            << int(M::state) << int(Qt::DescendingOrder) << QList<qint64>{4, 5, 3, 2, 1};
        QTest::newRow("server") << int(M::server) << int(Qt::AscendingOrder) << QList<qint64>{4, 2, 5, 3, 1};
    }
    void order() {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QList<qint64>, expected);
        SessionLogTableModel model(fixture());
        // Attached before the first sort, so the signals of both the sort and the search below are
        // checked for consistency, and a violation fails the test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.sort(column, Qt::SortOrder(order));
        QCOMPARE(ids(model), expected);
        // A search keeps the order among what it leaves.
        model.setSearch(parseSearchQuery("-product"));
        // Session 2 is the only one with the endpoint "product". removeAll() takes a value, not an
        // index: {3, 5, 2, 1, 4} becomes {3, 5, 1, 4}.
        QList<qint64> left = expected;
        left.removeAll(2);
        QCOMPARE(ids(model), left);
    }

    // Clicking a header sorts (newest, longest and most first for the figures), clicking it again
    // reverses; the chosen session stays chosen; the next list, also one followed live, comes in the
    // same order.
    void headerClicks() {
        SessionLogTable table(fixture(), {});
        table.resize(900, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        SessionLogTableModel& model = *table.sessionModel();
        QCOMPARE(ids(model), (QList<qint64>{5, 4, 3, 2, 1}));
        QHeaderView* header = table.horizontalHeader();
        QCOMPARE(header->sortIndicatorSection(), -1);
        table.selectRow(0); // session 5
        const auto click = [&](int column) {
            // The middle of the section keeps the click off the section's edges, where a header
            // takes the mouse for resizing. The viewport position already allows for horizontal
            // scrolling.
            const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
            // Mouse events of a header arrive at its viewport, so the click is sent there.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        };
        click(SessionLogTableModel::duration);
        QCOMPARE(ids(model), (QList<qint64>{3, 5, 2, 1, 4}));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // The row is mapped back to an id, because the sort has moved session 5 from row 0 to row
        // 1 and only the id shows that the selection went with it.
        QCOMPARE(model.session(table.currentIndex().row())->sessionLogEntry->id, 5);
        click(SessionLogTableModel::duration);
        QCOMPARE(ids(model), (QList<qint64>{1, 5, 2, 3, 4}));
        click(SessionLogTableModel::endpoint);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(ids(model), (QList<qint64>{4, 1, 5, 3, 2}));
        QCOMPARE(model.session(table.currentIndex().row())->sessionLogEntry->id, 5);

        SessionLogList next = fixture();
        // "basket" sorts before "cart", so the new session has to land in row 0 because of the
        // endpoint sort, not because it was inserted first. Session 5 moves from row 2 to row 3.
        next.insert(next.begin(), session(6, "basket", 1.0, 2));
        table.setSessions(next, true);
        QCOMPARE(ids(model), (QList<qint64>{6, 4, 1, 5, 3, 2}));
        QCOMPARE(model.session(table.currentIndex().row())->sessionLogEntry->id, 5);
        // The same check with the other value of the second argument, and with session 6 gone
        // again.
        table.setSessions(fixture(), false);
        QCOMPARE(ids(model), (QList<qint64>{4, 1, 5, 3, 2}));
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            Theme::apply(appearance);
            QCoreApplication::processEvents();
            QVERIFY(saveScreenshot(table, appearance == Appearance::light ? "sessions-sorted-light"
                                                                          : "sessions-sorted-dark"));
        }
        Theme::apply(Appearance::light);
    }

    // The menu follows the header: a new column starts in its first order, the current one
    // reverses, "Server's order" leaves the columns.
    void nextOrder_data() {
        QTest::addColumn<SessionSortButton::Order>("current");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("initial");
        QTest::addColumn<SessionSortButton::Order>("expected");
        using O = SessionSortButton::Order;
        QTest::newRow("first choice")
            << O{-1, Qt::AscendingOrder} << 4 << int(Qt::DescendingOrder) << O{4, Qt::DescendingOrder};
        // The direction chosen depends on the current one: although the initial order is
        // descending, choosing column 4 a second time gives ascending.
        QTest::newRow("again reverses")
            << O{4, Qt::DescendingOrder} << 4 << int(Qt::DescendingOrder) << O{4, Qt::AscendingOrder};
        QTest::newRow("and back") << O{4, Qt::AscendingOrder} << 4 << int(Qt::DescendingOrder)
                                  << O{4, Qt::DescendingOrder};
        QTest::newRow("another column starts afresh")
            << O{4, Qt::AscendingOrder} << 2 << int(Qt::AscendingOrder) << O{2, Qt::AscendingOrder};
        // Choosing -1 gives exactly {-1, ascending}, whatever direction the column before it had.
        QTest::newRow("server's order")
            << O{4, Qt::DescendingOrder} << -1 << int(Qt::AscendingOrder) << O{-1, Qt::AscendingOrder};
    }
    void nextOrder() {
        QFETCH(SessionSortButton::Order, current);
        QFETCH(int, chosen);
        QFETCH(int, initial);
        QFETCH(SessionSortButton::Order, expected);
        QCOMPARE(SessionSortButton::next(current, chosen, Qt::SortOrder(initial)), expected);
    }

    // "Sort" is reached by Tab from the strip above the table, opens by Space, and its menu is
    // walked by the arrows; the same menu works through accessible actions. The header shows the
    // order chosen, the chosen session stays chosen, and a refresh keeps the order.
    void sortWithoutAMouse() {
        SeededProject project;
        LogViewer page(project.state());
        page.resize(1200, 700);
        page.show();
        // Key events and focus need an active window; being exposed would not be enough here.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        SessionLogTable* table = page.table();
        SessionLogTableModel& model = *table->sessionModel();
        SessionSortButton* sort = page.sortButton();
        QCOMPARE(sort->text(), QStringLiteral("Sort: Server's order"));
        table->selectRow(10);
        // The id is kept instead of the row, since row 10 holds another session once the table is
        // sorted.
        const std::optional<std::int64_t> chosen = model.session(10)->sessionLogEntry->id;
        // Waits until the choice has reached the page's state, so the sort below starts from a
        // settled selection.
        QTRY_VERIFY(page.sessionLogState().selectedLogEntryProvider.get());

        page.failuresButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(page.failuresButton(), Qt::Key_Tab);
        QTRY_VERIFY(sort->hasFocus());
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            Theme::apply(appearance);
            QCoreApplication::processEvents();
            QVERIFY(saveScreenshot(*sort->parentWidget(), appearance == Appearance::light
                                                              ? "sessions-sort-focus-light"
                                                              : "sessions-sort-focus-dark"));
        }
        Theme::apply(Appearance::light);
        QTest::keyClick(sort, Qt::Key_Space);
        QTRY_VERIFY(sort->menu() && sort->menu()->isVisible());
        QMenu* menu = sort->menu();
        // Server's order, then State, Session ID, Endpoint, Method, Duration.
        for (int i = 0; i < 6; ++i) {
            // The first Down lands on the first entry, so the sixth reaches Duration. An entry
            // added before Duration changes this count.
            QTest::keyClick(menu, Qt::Key_Down);
        }
        QCOMPARE(menu->activeAction()->text(), QStringLiteral("Duration"));
        QTest::keyClick(menu, Qt::Key_Return);
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(model.sortColumn(), int(SessionLogTableModel::duration));
        QCOMPARE(model.sortOrder(), Qt::DescendingOrder);
        QVERIFY(longestFirst(model));
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), int(SessionLogTableModel::duration));
        QCOMPARE(model.session(table->currentIndex().row())->sessionLogEntry->id, chosen);
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(sort);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Sort: Duration, descending"));

        // A refresh brings a new list in the same order.
        page.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        // Read through the reference taken before the refresh, so this also relies on the page
        // keeping the same table model.
        QCOMPARE(model.sortColumn(), int(SessionLogTableModel::duration));
        QVERIFY(longestFirst(model));

        // By accessible actions: Press opens the menu, Press on an item chooses it.
        QVERIFY(button->actionInterface());
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(menu->isVisible());
        QAccessibleInterface* duration = menuItem(menu, QStringLiteral("Duration"));
        QVERIFY(duration && duration->actionInterface());
        // The item of the column that sorts now is the checked one.
        QVERIFY(duration->state().checked);
        duration->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(model.sortOrder(), Qt::AscendingOrder); // again reverses
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Sort: Duration, ascending"));
        table->selectRow(3);
        // A second session is remembered, so the return to the server's order is tested with a
        // selection made under the ascending sort.
        const std::optional<std::int64_t> next = model.session(3)->sessionLogEntry->id;

        sort->click();
        QTRY_VERIFY(menu->isVisible());
        QAccessibleInterface* server = menuItem(menu, QStringLiteral("Server's order"));
        QVERIFY(server && server->actionInterface());
        server->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(model.sortColumn(), -1);
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), -1);
        for (int row = 1; row < model.rowCount(); ++row) {
            // In the server's order the ids fall strictly from row to row, so a repeated id fails
            // as well.
            QVERIFY(model.session(row - 1)->sessionLogEntry->id > model.session(row)->sessionLogEntry->id);
        }
        QCOMPARE(sort->text(), QStringLiteral("Sort: Server's order"));
        QCOMPARE(model.session(table->currentIndex().row())->sessionLogEntry->id, next);
    }
};

// Makes the application object and runs the private slots, pairing each _data slot with the test
// of the same name. The .moc include has to follow because the Q_OBJECT class is defined in this
// source file.
QTEST_MAIN(TestSessionSort)
#include "tst_views_session_sort.moc"
