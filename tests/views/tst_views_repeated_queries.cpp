// A session that runs one query shape again and again: flagged in the inspector above its queries
// and hinted at in its row's tooltip.

#include "inspector_test_data.h"
#include "view_test_support.h"

#include "theme/desktop_colors.h"
#include "views/logs/entry_list_view.h"
#include "views/logs/list_property.h"
#include "views/logs/log_entry_list_prop.h"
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
    auto info = session();
    info->queries.push_back(query(R"(SELECT * FROM "order_item" WHERE "orderId" = 4711)", 0.002));
    // The ids 100 to 105 are written into the statements, so the six texts differ and become one
    // group only once literals are ignored: 6 × 20 ms = 120 ms.
    for (int i = 0; i < 6; ++i) {
        info->queries.push_back(
            query(R"(SELECT * FROM "product" WHERE "id" = )" + std::to_string(100 + i), 0.020));
    }
    // Identical texts with a placeholder, and exactly five of them, the smallest count that is
    // flagged: 5 × 1 ms = 5 ms.
    for (int i = 0; i < 5; ++i) {
        info->queries.push_back(query("UPDATE stock SET n = n - 1 WHERE id = $1", 0.001));
    }
    info->queries.push_back(query("SELECT 1", 0.001));
    return info;
}

// One run short of a flag. Each look-up takes 0.5 s, so even a total of 2 s must not raise one:
// the count decides, not the time.
std::shared_ptr<SessionLogInfo> fourLookUps() {
    auto info = session();
    info->sessionLogEntry->id = 8;
    for (int i = 0; i < 4; ++i) {
        info->queries.push_back(query("SELECT * FROM product WHERE id = " + std::to_string(i), 0.5));
    }
    return info;
}

} // namespace

class TestRepeatedQueries : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Theme::apply(Appearance::light); }

    void flagsAboveQueries() {
        Fixture f;
        AppState& state = f.start();
        SessionLogProperties inspector(state, perItemSession());
        inspector.resize(400, 900);
        inspector.show();
        // The positions compared further down are settled only once the window has been shown and
        // laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&inspector));

        const auto& flags = inspector.repeatedFlags();
        QCOMPARE(flags.size(), std::size_t{2});
        // The product group leads in count, in total time and in order of appearance, so this data
        // does not tell which of them sorts the flags.
        QCOMPARE(flags[0]->title()->text(), QStringLiteral("Repeated query ×6 · 120 ms total"));
        // In the shape the keywords are lower case, the literal has become a question mark and
        // quoted names keep their quotes.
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
        // The inspector can hold several list blocks; the wanted one is known by the list it
        // contains, compared as plain widget pointers.
        for (ListProperty* block : inspector.findChildren<ListProperty*>()) {
            if (block->list() == static_cast<QWidget*>(inspector.queries())) {
                queries = block;
            }
        }
        QVERIFY(queries);
        const QWidget* column = queries->parentWidget();
        // geometry() is relative to the parent widget, so comparing tops and bottoms means
        // something only for widgets in the same column.
        QCOMPARE(flags[1]->parentWidget(), column);
        QVERIFY(flags[0]->geometry().bottom() < flags[1]->geometry().top());
        QVERIFY(flags[1]->geometry().bottom() < queries->geometry().top());
        QVERIFY(inspector.logEntries()->geometry().bottom() < flags[0]->geometry().top());
        // 1 order look-up + 6 product look-ups + 5 updates + 1 other query = 13.
        QCOMPARE(inspector.queries()->model()->rowCount(), 13); // every query is still listed

        // The warning colour follows the appearance.
        QCOMPARE(flags[0]->title()->palette().color(QPalette::WindowText), QColor(0xFFD36E1A));
        QVERIFY(saveScreenshot(inspector, "inspector_repeated_query-light"));
        Theme::apply(Appearance::dark);
        // Lets pending events from the change of appearance reach the labels before their palette
        // is read.
        QCoreApplication::processEvents();
        QCOMPARE(flags[0]->title()->palette().color(QPalette::WindowText), QColor(0xFFEDA367));
        QVERIFY(saveScreenshot(inspector, "inspector_repeated_query-dark"));
        Theme::apply(Appearance::light);
        QCoreApplication::processEvents();
    }

    void noFlagBelowFive() {
        Fixture f;
        AppState& state = f.start();
        SessionLogProperties inspector(state, fourLookUps());
        QVERIFY(inspector.repeatedFlags().empty());
        // Not even a hidden flag widget may exist, while the list of queries is still there.
        QVERIFY(inspector.findChildren<RepeatedQueryFlag*>().isEmpty());
        QVERIFY(inspector.queries());
    }

    void rowTooltip() {
        SessionLogTableModel model({perItemSession(), fourLookUps()});
        // The tester checks the model's answers for consistency and reports a violation as a
        // failure of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first group is spelled out and the others are only counted: two groups give "and 1
        // more".
        const QString hint = QStringLiteral("Repeated query ×6 · 120 ms total (and 1 more)");
        QCOMPARE(SessionLogTableModel::repeatedQueryHint(*model.session(0)), hint);
        QCOMPARE(SessionLogTableModel::repeatedQueryHint(*model.session(1)), QString());
        auto quiet = perItemSession();
        // The first four queries are the order look-up and three product look-ups, so no shape
        // reaches five. What this model shows as a tooltip is therefore the cell's own text, to
        // compare with the flagged row.
        quiet->queries.resize(4);
        const SessionLogTableModel unflagged({quiet});
        // Row 1 holds the session with four look-ups.
        QVERIFY(!model.index(1, 0).data(Qt::ToolTipRole).toString().contains(QStringLiteral("Repeated")));
        for (int column = 0; column < model.columnCount(); ++column) {
            const QString flagged = model.index(0, column).data(Qt::ToolTipRole).toString();
            QVERIFY2(flagged.endsWith(hint), qPrintable(flagged));
            // A cell's own tooltip (the state, a long text) comes first, on its own line.
            const QString own = unflagged.index(0, column).data(Qt::ToolTipRole).toString();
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
