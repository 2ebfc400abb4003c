// The Failures mode of the sessions page: the group model under the model tester, and the page
// against the sample server (turning the mode on by any means, choosing a group by keyboard, the
// table following the choice and a refresh), with PNG grabs in light and dark.

#include "business/session_log_state.h"
#include "extensions/failure_groups.h"
#include "views/common/error_container.h"
#include "views/logs/failure_group_model.h"
#include "views/logs/failures_panel.h"
#include "views/logs/log_viewer.h"
#include "views/logs/session_log_filter_panel.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"

#include "seeded_sessions_page.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QUuid>

#include <set>

using namespace corvane;
using namespace views_test;

namespace {

// Builds a session with just the fields these tests use. A null error leaves the field unset,
// which makes a session that did not fail. The id is also added to the time in microseconds, so a
// higher id is a later session.
std::shared_ptr<SessionLogInfo> failedSession(std::int64_t id, const char* error, const char* endpoint) {
    auto info = std::make_shared<SessionLogInfo>();
    info->sessionLogEntry = std::make_shared<SessionLogEntry>();
    info->sessionLogEntry->id = id;
    info->sessionLogEntry->endpoint = endpoint;
    info->sessionLogEntry->method = "get";
    info->sessionLogEntry->time =
        DateTime::fromMicrosecondsSinceEpoch(std::int64_t(1'700'000'000'000'000) + id);
    if (error) {
        info->sessionLogEntry->error = error;
    }
    return info;
}

// Collects the ids of the rows now shown. A set makes the comparison independent of the table's
// sort order, and a session without an id counts as -1.
std::set<std::int64_t> shownIds(const SessionLogTableModel& model) {
    std::set<std::int64_t> ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        ids.insert(model.session(row)->sessionLogEntry->id.value_or(-1));
    }
    return ids;
}

} // namespace

// The first test needs neither window nor server. The second is one long sequence in which each
// step starts from the state the one before it left, so its steps can't be reordered freely.
class TestFailuresView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groupModel() {
        FailureGroupModel model;
        // The tester follows the model's signals from here on, so the change made by setSessions()
        // is checked too. Declared after the model, it is destroyed before it.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        // The two errors differ only in their number. With 7 and 12 both replaced by <n> they fall
        // into one group, and the session without an error is left out, which makes one row with a
        // count of 2.
        model.setSessions({failedSession(3, "StateError: Order 7 not found", "order"),
                           failedSession(2, nullptr, "order"),
                           failedSession(1, "StateError: Order 12 not found", "cart")},
                          "shop_server");
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), int(FailureGroupModel::columnCount_));
        const auto cell = [&](int column, int role = Qt::DisplayRole) {
            return model.data(model.index(0, column), role).toString();
        };
        QCOMPARE(cell(FailureGroupModel::count), QStringLiteral("2"));
        QCOMPARE(cell(FailureGroupModel::count, Qt::AccessibleTextRole), QStringLiteral("2 sessions"));
        QCOMPARE(cell(FailureGroupModel::failure), QStringLiteral("StateError: Order <n> not found"));
        // The tooltip keeps the wording of a real session, here the newest one, id 3, instead of
        // the text with the placeholder.
        QCOMPARE(cell(FailureGroupModel::failure, Qt::ToolTipRole),
                 QStringLiteral("StateError: Order 7 not found"));
        QCOMPARE(cell(FailureGroupModel::callers), QStringLiteral("cart.get, order.get"));
        QCOMPARE(model.headerData(FailureGroupModel::lastSeen, Qt::Horizontal).toString(),
                 QStringLiteral("Last seen"));
        QCOMPARE(model.sessionIds(0), (std::vector<std::int64_t>{3, 1}));
        // Row -1 stands for no chosen group and gives the ids of all failed sessions. With a
        // single group that is the same list as for row 0.
        QCOMPARE(model.sessionIds(-1), (std::vector<std::int64_t>{3, 1}));
    }

    void pageAgainstSampleServer() {
        SeededProject served;
        QVERIFY(served.server->port() > 0);
        LogViewer page(served.state());
        page.resize(1500, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        SessionLogTableModel* model = page.table()->sessionModel();
        QCOMPARE(model->rowCount(), 100);
        QVERIFY(!page.failures());

        // Turned on as an accessible action would: no click, only the state.
        QToolButton* button = page.failuresButton();
        QVERIFY(button);
        QCOMPARE(button->accessibleName(), QStringLiteral("Failures"));
        // setChecked() emits toggled() but not clicked(), so the page has to react to the former
        // for the mode to turn on here.
        button->setChecked(true);
        FailuresPanel* panel = page.failures();
        QVERIFY(panel && panel->isVisible());
        const std::vector<FailureGroup> expected = groupFailures(model->sessions(), "shop_server");
        // More than one group is needed by the steps below, which move between rows and read
        // expected[1].
        QVERIFY(expected.size() > 1);
        QCOMPARE(panel->model()->rowCount(), int(expected.size()));
        std::size_t failed = 0;
        std::set<std::int64_t> allFailed;
        for (const FailureGroup& group : expected) {
            failed += group.sessions.size();
            for (std::size_t position : group.sessions) {
                allFailed.insert(*model->sessions()[position]->sessionLogEntry->id);
            }
        }
        QCOMPARE(panel->title()->text(),
                 QStringLiteral("%1 failed sessions in %2 groups").arg(failed).arg(expected.size()));
        // No group chosen: every failed session, each under the mark or a failed query.
        QCOMPARE(shownIds(*model), allFailed);
        QCOMPARE(page.filterPanel()->searchCount()->text(), QStringLiteral("%1 of 100").arg(failed));
        QVERIFY(panel->representative());

        // Choosing by keyboard: the group's sessions, its representative beside the groups.
        QTableView* groups = panel->groupView();
        QCOMPARE(groups->accessibleName(), QStringLiteral("Failure groups"));
        groups->setFocus();
        // Going to the last row first makes the following Ctrl+Home a real move to row 0, not a
        // key press on a row that may already be current.
        QTest::keyClick(groups, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(panel->chosenRow(), int(expected.size()) - 1);
        QTest::keyClick(groups, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(panel->chosenRow(), 0);
        std::set<std::int64_t> first;
        for (std::size_t position : expected[0].sessions) {
            // The positions were taken from sessions() before a group was chosen. They still fit
            // because that list keeps the sessions the table is hiding; only the rows shrink.
            first.insert(*model->sessions()[position]->sessionLogEntry->id);
        }
        QCOMPARE(shownIds(*model), first);
        auto* box = panel->representative()->findChild<ErrorContainer*>();
        QVERIFY(box);
        QCOMPARE(box->text(), QString::fromStdString(expected[0].failure.error));

        // A chosen session outside the next group is let go.
        page.table()->selectRow(0);
        QVERIFY(page.sessionLogState().selectedLogEntryProvider.get());
        QTest::keyClick(groups, Qt::Key_Down);
        QCOMPARE(panel->chosenRow(), 1);
        QTRY_VERIFY(!page.sessionLogState().selectedLogEntryProvider.get());
        QCOMPARE(int(shownIds(*model).size()), int(expected[1].sessions.size()));

        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            Theme::apply(appearance);
            // Lets events posted by the theme change be handled before the picture is taken.
            QCoreApplication::processEvents();
            QVERIFY(saveScreenshot(page, appearance == Appearance::light ? "sessions-failures-light"
                                                                         : "sessions-failures-dark"));
        }
        Theme::apply(Appearance::light);

        // A refresh regroups and keeps the chosen group.
        const FailureSignature chosen = expected[1].signature;
        page.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        QVERIFY(page.failures());
        QCOMPARE(panel->model()->group(panel->chosenRow()).signature, chosen);
        QCOMPARE(int(page.table()->sessionModel()->rowCount()), int(expected[1].sessions.size()));

        // Off: every session again.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!page.failures());
        QCOMPARE(page.table()->sessionModel()->rowCount(), 100);
        // isHidden() asks whether the label itself was hidden, so a hidden parent alone would not
        // satisfy this.
        QVERIFY(page.filterPanel()->searchCount()->isHidden());
    }
};

QTEST_MAIN(TestFailuresView)
#include "tst_views_failures.moc"
