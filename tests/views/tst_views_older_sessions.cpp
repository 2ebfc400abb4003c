// "Load older sessions" at the end of the session table: pages back on the real sample server and
// on a stand-in whose bound takes the asked-for id in, keeps the filter, the search and the sort,
// lets Follow add on top, and keeps what was loaded when a page fails.

#include "business/session_log_follower.h"
#include "business/session_log_state.h"
#include "views/logs/log_viewer.h"
#include "views/logs/older_sessions_bar.h"
#include "views/logs/session_log_filter_panel.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"

#include "sample_server_process.h"
#include "seeded_sessions_page.h"
#include "support/loopback_server.h"
#include "support/project_folder.h"
#include "view_test_support.h"

#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QUuid>

#include <set>

using namespace corvane;
using namespace views_test;
using namespace std::chrono_literals;

namespace {

QList<qint64> shownIds(const SessionLogTable* table) {
    QList<qint64> out;
    const SessionLogTableModel* model = table->sessionModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        out << model->session(row)->sessionLogEntry->id.value_or(-1);
    }
    return out;
}

bool unique(const QList<qint64>& ids) {
    return std::set<qint64>(ids.begin(), ids.end()).size() == std::size_t(ids.size());
}

OlderSessions::Phase phaseOf(LogViewer& page) {
    return page.sessionLogState().olderSessionsProvider.get().phase;
}

// Presses "Load older sessions" in one of the ways a person can, and waits for the page to be in.
enum class Press { mouse, keyboard, accessible };

void press(LogViewer& page, Press how) {
    // Each press makes two changes: the page is on its way, then in (or failed). Both may come
    // between two looks, so they are counted.
    QSignalSpy changes(&page.sessionLogState().olderSessionsProvider, &CellBase::changed);
    QPushButton* button = page.olderSessions()->button();
    QVERIFY(button->isVisible());
    switch (how) {
    case Press::mouse:
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    case Press::keyboard:
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        break;
    case Press::accessible: {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible && accessible->actionInterface());
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Load older sessions"));
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        break;
    }
    }
    QTRY_VERIFY_WITH_TIMEOUT(changes.count() >= 2 && phaseOf(page) != OlderSessions::Phase::loading, 10000);
}

// One session of a stand-in answer.
std::string sessionJson(qint64 id) {
    const std::string time = R"("2024-03-05T14:07:09.100Z")";
    return R"({"sessionLogEntry":{"id":)" + std::to_string(id) + R"(,"serverId":"default","time":)" + time +
           R"(,"endpoint":"order","method":"checkout","duration":0.25,"touched":)" + time +
           R"(},"queries":[],"logs":[],"messages":[]})";
}

// The sessions from `newest` down, at most 100 of them, none below 1.
test_support::LoopbackServer::Answer pageFrom(qint64 newest) {
    std::string list;
    for (qint64 id = newest; id >= 1 && id > newest - 100; --id) {
        list += (list.empty() ? "" : ",") + sessionJson(id);
    }
    return {200, R"({"sessionLog":[)" + list + "]}", 0, 0};
}

void grabEnd(LogViewer& page, const QString& name) {
    SessionLogTable* table = page.table();
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        Theme::apply(appearance);
        QCoreApplication::processEvents();
        QVERIFY(saveScreenshot(*page.olderSessions()->parentWidget(),
                               name + (appearance == Appearance::light ? "-light" : "-dark")));
    }
    Theme::apply(Appearance::light);
}

} // namespace

Q_DECLARE_METATYPE(Press)

class TestOlderSessions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pages back twice, by mouse, keyboard and accessible action alike, to the end of the sample
    // server's sessions; the chosen session, the sort and the search stay as they were.
    void pagesBackToTheEnd_data() {
        QTest::addColumn<Press>("how");
        QTest::newRow("mouse") << Press::mouse;
        QTest::newRow("keyboard") << Press::keyboard;
        QTest::newRow("accessible action") << Press::accessible;
    }
    void pagesBackToTheEnd() {
        QFETCH(Press, how);
        SeededProject served;
        LogViewer page(served.state());
        page.resize(1100, 700);
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        SessionLogTable* table = page.table();
        QCOMPARE(shownIds(table).size(), 100);
        QCOMPARE(shownIds(table).front(), 320);
        QVERIFY(page.olderSessions()->button()->isVisible());
        QVERIFY(!page.olderSessions()->line()->isVisible());
        table->selectRow(40);
        const std::int64_t chosen = shownIds(table)[40];
        QTRY_VERIFY(page.sessionLogState().selectedLogEntryProvider.get());

        press(page, how);
        QCOMPARE(phaseOf(page), OlderSessions::Phase::more);
        QList<qint64> ids = shownIds(table);
        QCOMPARE(ids.size(), 200);
        QCOMPARE(ids.front(), 320);
        QCOMPARE(ids.back(), 121);
        QVERIFY(unique(ids));
        QCOMPARE(page.olderSessions()->line()->text(), QStringLiteral("200 sessions loaded"));
        QCOMPARE(page.sessionLogState().selectedLogEntryProvider.get()->sessionLogEntry->id, chosen);
        QCOMPARE(shownIds(table)[table->currentIndex().row()], chosen);

        // Sorted by duration, longest first: the next page is sorted in.
        table->sortByColumn(SessionLogTableModel::duration, Qt::DescendingOrder);
        press(page, how);
        ids = shownIds(table);
        QCOMPARE(ids.size(), 300);
        QVERIFY(unique(ids));
        const SessionLogTableModel* model = table->sessionModel();
        for (int row = 1; row < model->rowCount(); ++row) {
            const auto& above = model->session(row - 1)->sessionLogEntry->duration;
            const auto& below = model->session(row)->sessionLogEntry->duration;
            QVERIFY(!below || (above && *above >= *below));
        }
        QCOMPARE(table->horizontalHeader()->sortIndicatorSection(), int(SessionLogTableModel::duration));
        QCOMPARE(shownIds(table)[table->currentIndex().row()], chosen);

        press(page, how);
        QCOMPARE(shownIds(table).size(), 320);
        QCOMPARE(phaseOf(page), OlderSessions::Phase::more);
        press(page, how);
        QCOMPARE(phaseOf(page), OlderSessions::Phase::none);
        QCOMPARE(shownIds(table).size(), 320);
        QVERIFY(!page.olderSessions()->button()->isVisible());
        QCOMPARE(page.olderSessions()->line()->text(), QStringLiteral("No older sessions (320 loaded)"));
        QAccessibleInterface* line = QAccessible::queryAccessibleInterface(page.olderSessions()->line());
        QCOMPARE(line->text(QAccessible::Name), QStringLiteral("No older sessions (320 loaded)"));
        if (how == Press::keyboard) {
            QVERIFY(table->hasFocus()); // the button went; the focus went back to the rows
            grabEnd(page, "sessions-older-end");
        }

        // A search looks through every loaded session.
        page.filterPanel()->searchField()->setText(QStringLiteral("id:5"));
        QTRY_COMPARE(shownIds(table), QList<qint64>{5});
    }

    // Tab goes from the rows to the button; the button says what it does.
    void reachedByTab() {
        SeededProject served;
        LogViewer page(served.state());
        page.resize(1100, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        page.table()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(page.table(), Qt::Key_Tab);
        QTRY_VERIFY(page.olderSessions()->button()->hasFocus());
        QTest::keyClick(page.olderSessions()->button(), Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(page.table()->sessionModel()->rowCount(), 200, 10000);
        QVERIFY(page.olderSessions()->button()->hasFocus()); // the next page is one more key away
        grabEnd(page, "sessions-older");
    }

    // The filter goes with every page: with "Error" ticked, every session loaded failed itself.
    void keepsTheFilter() {
        SeededProject served;
        AppState& state = served.state();
        state.sessionLogFilter.setError(true);
        LogViewer page(state);
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        const int first = page.table()->sessionModel()->rowCount();
        QVERIFY(first > 0);
        do {
            press(page, Press::mouse);
        } while (phaseOf(page) == OlderSessions::Phase::more);
        QCOMPARE(phaseOf(page), OlderSessions::Phase::none);
        const SessionLogList& sessions = page.sessionLogState().loadedSessions();
        QCOMPARE(page.table()->sessionModel()->rowCount(), int(sessions.size()));
        for (const std::shared_ptr<SessionLogInfo>& session : sessions) {
            QVERIFY2(session->sessionLogEntry->error,
                     qPrintable(QString::number(session->sessionLogEntry->id.value_or(-1))));
        }
        QVERIFY(unique(shownIds(page.table())));
        // A new filter starts afresh: the older pages go, the end is forgotten.
        state.sessionLogFilter.setError(false);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        QCOMPARE(page.table()->sessionModel()->rowCount(), 100);
        QCOMPARE(phaseOf(page), OlderSessions::Phase::more);
        QVERIFY(page.olderSessions()->button()->isVisible());
    }

    // A server whose bound takes the asked-for id in sends that session again at the top of every
    // page: it is shown once. The stand-in answers by the lastSessionLogId asked for.
    void inclusiveBound() {
        test_support::LoopbackServer server({500, "", 0, 0});
        server.answerWhen("getSessionLog", R"("filter":null)", pageFrom(300));
        for (const qint64 bound : {201, 102, 3, 1}) {
            server.answerWhen("getSessionLog", "\"lastSessionLogId\":" + std::to_string(bound) + "}",
                              pageFrom(bound));
        }
        QTemporaryDir folder;
        const QString path = test_support::writeProjectFolder(
            folder.path(), "shop_server",
            test_support::ProjectFolder::named("shop_server", {"development"}, server.port())
                .with("passwords.yaml", "shared:\n  serviceSecret: older-test-secret\n"));
        Fixture fixture;
        LogViewer page(fixture.start({path}, path));
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        const QList<int> expected{199, 298, 300};
        for (const int rows : expected) {
            press(page, Press::mouse);
            QCOMPARE(phaseOf(page), OlderSessions::Phase::more);
            QCOMPARE(page.table()->sessionModel()->rowCount(), rows);
            QVERIFY(unique(shownIds(page.table())));
        }
        press(page, Press::mouse); // only session 1 again: nothing new
        QCOMPARE(phaseOf(page), OlderSessions::Phase::none);
        QList<qint64> all;
        for (qint64 id = 300; id >= 1; --id) {
            all << id;
        }
        QCOMPARE(shownIds(page.table()), all);
    }

    // Following live goes on at the top while the older pages stay below.
    void followAddsOnTop() {
        SeededProject served({"--add-session-every", "0.2"});
        LogViewer page(served.state());
        page.resize(1100, 700);
        page.show();
        page.follower()->setInterval(100ms);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        press(page, Press::mouse);
        press(page, Press::mouse);
        SessionLogTable* table = page.table();
        const QList<qint64> before = shownIds(table);
        QCOMPARE(before.size(), 300);
        table->selectRow(250);
        const std::int64_t chosen = before[250];
        QTRY_VERIFY(page.sessionLogState().selectedLogEntryProvider.get());

        page.filterPanel()->followButton()->click();
        QVERIFY(page.filterPanel()->followButton()->isChecked());
        QTRY_VERIFY_WITH_TIMEOUT(shownIds(table).front() >= before.front() + 3, 10000);
        const QList<qint64> after = shownIds(table);
        QVERIFY(unique(after));
        QCOMPARE(after.back(), before.back());
        QVERIFY(after.size() >= before.size() + 3);
        // Newest first and no hole: every id from the oldest loaded to the newest.
        QCOMPARE(after.size(), int(after.front() - after.back() + 1));
        QCOMPARE(page.sessionLogState().selectedLogEntryProvider.get()->sessionLogEntry->id, chosen);
        QCOMPARE(phaseOf(page), OlderSessions::Phase::more);
        press(page, Press::mouse);
        QVERIFY(shownIds(table).back() < before.back());
        QVERIFY(unique(shownIds(table)));
    }

    // A page that cannot be fetched leaves every loaded row and says why; pressing again retries.
    void failedPageKeepsTheRows() {
        SeededProject served;
        LogViewer page(served.state());
        page.resize(1100, 700);
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        const int port = served.server->port();
        served.server.reset(); // gone: the next call is refused
        press(page, Press::mouse);
        QCOMPARE(phaseOf(page), OlderSessions::Phase::failed);
        QCOMPARE(page.table()->sessionModel()->rowCount(), 100);
        QVERIFY(page.table()->isVisible());
        QLabel* line = page.olderSessions()->line();
        QVERIFY(line->isVisible());
        QCOMPARE(line->text(), QStringLiteral("Older sessions could not be loaded: Failed to connect. Press "
                                              "\u201cLoad older sessions\u201d to try again."));
        QVERIFY(page.olderSessions()->button()->isVisible());
        grabEnd(page, "sessions-older-failed");

        served.start({}, port);
        press(page, Press::keyboard);
        QCOMPARE(phaseOf(page), OlderSessions::Phase::more);
        QCOMPARE(page.table()->sessionModel()->rowCount(), 200);
        QVERIFY(!line->isVisible() || !line->text().contains(QStringLiteral("could not")));
    }
};

QTEST_MAIN(TestOlderSessions)
#include "tst_views_older_sessions.moc"
