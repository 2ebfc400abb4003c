/*
 * Qt Test cases that drive the session log page while it follows a live server. A test waits until
 * the list has loaded, switches following on through the button, and then watches what a user
 * would notice: the chosen session, the scroll position, the inspector and whether the page goes
 * blank. The follower reports the start of a fetch with fetchStarted, the answer arrives in the
 * state's session log cell, and the table is filled from there. Tests compare sessions by id,
 * because newcomers push rows down and an error removes the table. The on/off switch lives in the
 * application state, not in the page, so it outlives a page and differs between projects.
 */
#include "business/session_log_follower.h"
#include "business/session_log_state.h"
#include "views/logs/log_viewer.h"
#include "views/logs/session_log_filter_panel.h"
#include "views/logs/session_log_properties.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"
#include "views/pages/error_page.h"

#include "sample_server_process.h"
#include "seeded_sessions_page.h"
#include "view_test_support.h"

#include <QAccessible>
#include <QDialog>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QUuid>

using namespace corvane;
using namespace views_test;
using namespace std::chrono_literals;

namespace {

// An entry without an id gives -1. The row must exist, because the session is dereferenced without
// a check; idOf below takes null instead.
std::int64_t idOfRow(SessionLogTable* table, int row) {
    return table->sessionModel()->session(row)->sessionLogEntry->id.value_or(-1);
}

std::int64_t idOf(const std::shared_ptr<SessionLogInfo>& session) {
    return session && session->sessionLogEntry ? session->sessionLogEntry->id.value_or(-1) : -1;
}

// Counts the fetches that blank the page (each starts in the loading state): following makes none.
struct LoadingCounter {
    int loadings = 0;
    QMetaObject::Connection connection;
    // Make the counter after the first load, or the page's own initial loading may be counted as
    // well. A change counts when the cell reports loading at that moment; a refresh that keeps the
    // old data adds nothing.
    explicit LoadingCounter(LogViewer& page) {
        auto* cell = &page.sessionLogState().sessionLogProvider;
        connection = QObject::connect(cell, &CellBase::changed,
                                      [this, cell] { loadings += cell->get().isLoading() ? 1 : 0; });
    }
    // The connection has no context object that would end it, and its lambda writes to this
    // counter, so it must be cut before the counter goes away.
    ~LoadingCounter() { QObject::disconnect(connection); }
};

// A page on the served project, shown, loaded, following every `interval`.
struct FollowingPage {
    LogViewer page;
    // The interval is set while following is still off, so the first wait already uses it. The
    // page is shown here because a hidden page pauses the follower.
    explicit FollowingPage(AppState& state, std::chrono::milliseconds interval)
        : page(state) {
        page.resize(1000, 600);
        page.show();
        page.follower()->setInterval(interval);
    }
    // A click toggles, so the switch must be off beforehand. A failing QVERIFY leaves only this
    // helper; the calling test records the failure but runs on.
    void switchOn() {
        QToolButton* follow = page.filterPanel()->followButton();
        QVERIFY(!follow->isChecked());
        follow->click();
        QVERIFY(follow->isChecked());
    }
};

enum class Pause { dialog, minimised, hidden };

} // namespace

// The macro specialises a template at global scope, so it stands outside the unnamed namespace. It
// lets Pause be a column of test data.
Q_DECLARE_METATYPE(Pause)

class TestFollowLive : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The switch is a checkable button that screen readers name.
    void switchIsNamed() {
        SeededProject served;
        LogViewer page(served.state());
        QToolButton* follow = page.filterPanel()->followButton();
        QVERIFY(follow->isCheckable());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(follow);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Follow"));
        QVERIFY(accessible->state().checkable);
    }

    void keepsTheUsersPlace_data() {
        QTest::addColumn<bool>("scrolled");
        QTest::newRow("scrolled down") << true;
        QTest::newRow("at the top") << false;
    }
    // While new sessions arrive on top, the chosen session stays chosen (by id) and the inspector
    // is not rebuilt under the user; a view scrolled down keeps its rows where they were, one
    // resting at the top shows the newcomers. Nothing blanks the page in between.
    void keepsTheUsersPlace() {
        QFETCH(bool, scrolled);
        SeededProject served({"--add-session-every", "0.2"});
        FollowingPage following(served.state(), 100ms);
        LogViewer& page = following.page;
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        SessionLogTable* table = page.table();
        table->selectRow(30);
        QTRY_VERIFY(page.inspector()->session());
        const std::int64_t chosen = idOfRow(table, 30);
        QCOMPARE(idOf(page.inspector()->session()), chosen);
        // A QPointer turns null when its object is deleted. A raw pointer could still compare
        // equal if a rebuilt inspector got the same address.
        const QPointer<SessionLogProperties> inspector(page.inspector());
        // The extra 7 pixels put the view between two row borders, so the later check on the row's
        // position would notice a table that snaps to whole rows.
        table->verticalScrollBar()->setValue(scrolled ? 25 * SessionLogTable::kRowHeight + 7 : 0);
        const int topRow = table->rowAt(0);
        const std::int64_t topId = idOfRow(table, topRow);
        const int topY = table->rowViewportPosition(topRow);
        const std::int64_t newest = idOfRow(table, 0);

        LoadingCounter counter(page);
        following.switchOn();
        // Ids grow with time and the newest is on top: if row 0 held id 100, this waits until it
        // holds 102 or more.
        QTRY_VERIFY_WITH_TIMEOUT(idOfRow(table, 0) >= newest + 2, 10000);

        QCOMPARE(counter.loadings, 0);
        QCOMPARE(page.table(), table);
        // The list stays at 100 rows, so newcomers push the oldest off its end. After two arrivals
        // the chosen session has moved from row 30 to row 32, which is why the checks below go by
        // id.
        QCOMPARE(table->sessionModel()->rowCount(), 100);
        const QModelIndexList selected = table->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(idOfRow(table, selected.front().row()), chosen);
        QCOMPARE(idOfRow(table, table->currentIndex().row()), chosen);
        QCOMPARE(idOf(page.sessionLogState().selectedLogEntryProvider.get()), chosen);
        QCOMPARE(page.inspector(), inspector.data());
        if (scrolled) {
            const int row = table->rowAt(0);
            QCOMPARE(idOfRow(table, row), topId);
            QCOMPARE(table->rowViewportPosition(row), topY);
        } else {
            QCOMPARE(table->verticalScrollBar()->value(), 0);
            QCOMPARE(table->rowAt(0), 0);
        }
    }

    // A slow server holds the next fetch back until it answered; the list stays on screen meanwhile.
    void neverOverlapsTwoFetches() {
        SeededProject served({"--delay-ms", "300"});
        // 10 ms is far below the 300 ms the server takes, so a timer that ignored the outstanding
        // answer would start many fetches at once.
        FollowingPage following(served.state(), 10ms);
        LogViewer& page = following.page;
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        auto& cell = page.sessionLogState().sessionLogProvider;
        int started = 0;
        int answered = 0;
        int overlaps = 0;
        // Between fetches both counts are equal. A start while they differ, such as 2 started and
        // 1 answered, means the earlier fetch is still out.
        connect(page.follower(), &SessionLogFollower::fetchStarted, this, [&] {
            overlaps += started != answered ? 1 : 0;
            ++started;
        });
        // A change that leaves the cell busy is not an answer, so only changes to an idle cell
        // count.
        connect(&cell, &CellBase::changed, this, [&] { answered += cell.busy() ? 0 : 1; });
        LoadingCounter counter(page);
        following.switchOn();
        QTRY_VERIFY_WITH_TIMEOUT(answered >= 4, 15000);
        QCOMPARE(overlaps, 0);
        // When the wait ends, the next fetch may or may not have started, so one more start than
        // answers is allowed.
        QVERIFY(started <= answered + 1);
        QCOMPARE(counter.loadings, 0);
        QVERIFY(loaded(page));
    }

    void pausesWhileUnseen_data() {
        QTest::addColumn<Pause>("pause");
        QTest::newRow("a dialog in front") << Pause::dialog;
        QTest::newRow("window minimised") << Pause::minimised;
        QTest::newRow("window hidden") << Pause::hidden;
    }
    // Nothing is fetched while the list cannot be seen; following goes on once it can.
    void pausesWhileUnseen() {
        QFETCH(Pause, pause);
        SeededProject served;
        FollowingPage following(served.state(), 50ms);
        LogViewer& page = following.page;
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        following.switchOn();
        QSignalSpy fetches(page.follower(), &SessionLogFollower::fetchStarted);
        QVERIFY(fetches.wait(5000));

        QPointer<QDialog> dialog;
        switch (pause) {
        case Pause::dialog:
            // The call has to return with the dialog open, since the next line looks for it as the
            // active modal widget.
            page.openLogSettings();
            dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            break;
        case Pause::minimised:
            page.showMinimized();
            break;
        case Pause::hidden:
            page.hide();
            break;
        }
        QTRY_VERIFY(page.follower()->isPaused());
        // The answer still on its way may come; after it nothing is due.
        QTRY_VERIFY_WITH_TIMEOUT(!page.sessionLogState().sessionLogProvider.busy(), 10000);
        // Paused alone is not enough: a timer left running would still fire behind the dialog or
        // the hidden window.
        QVERIFY(!page.follower()->isWaiting());
        fetches.clear();

        switch (pause) {
        case Pause::dialog:
            dialog->reject();
            break;
        case Pause::minimised:
            page.showNormal();
            break;
        case Pause::hidden:
            page.show();
            break;
        }
        QTRY_VERIFY(!page.follower()->isPaused());
        QVERIFY(fetches.wait(5000));
    }

    // A failure shows the error page as any fetch does; following goes on, and the next answer
    // brings the list back with the same session chosen.
    void errorsShowAndFollowingGoesOn() {
        SeededProject served;
        // Read before the server goes, because the project names this port and the later server
        // must listen on it again.
        const int port = served.server->port();
        FollowingPage following(served.state(), 50ms);
        LogViewer& page = following.page;
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        page.table()->selectRow(3);
        const std::int64_t chosen = idOfRow(page.table(), 3);
        following.switchOn();

        served.server.reset(); // gone
        QTRY_VERIFY_WITH_TIMEOUT(page.sessionLogState().sessionLogProvider.get().hasError(), 10000);
        QTRY_VERIFY(visibleLabel(&page, "Failed to connect"));
        // The table is gone while the error shows, so the checks after recovery ask the page for
        // its new table, and the choice is remembered by id.
        QVERIFY(!page.table());
        QSignalSpy fetches(page.follower(), &SessionLogFollower::fetchStarted);
        QVERIFY(fetches.wait(5000)); // still following

        served.start({}, port);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
        // Passes whether the error page was deleted or merely hidden.
        QVERIFY(!page.findChild<ErrorPage*>() || !page.findChild<ErrorPage*>()->isVisible());
        QCOMPARE(idOfRow(page.table(), page.table()->currentIndex().row()), chosen);
        QCOMPARE(idOf(page.inspector()->session()), chosen);
    }

    // The switch is kept per project: another project starts with its own, and a new page shows it.
    void switchIsRememberedPerProject() {
        SeededProject first;
        SeededProject second;
        // Two projects with the first one chosen; in the list, front is the first and back is the
        // second.
        AppState& state = first.fixture.start({first.path(), second.path()}, first.path());
        {
            LogViewer page(state);
            page.filterPanel()->followButton()->click();
            QVERIFY(state.sessionFollowProvider.get());
        }
        // The page that was clicked is already destroyed, so a checked button here can only come
        // from the kept state.
        LogViewer page(state);
        QVERIFY(page.filterPanel()->followButton()->isChecked());
        state.projectProvider.set(state.projectListProvider.get().back());
        QVERIFY(!state.sessionFollowProvider.get());
        QVERIFY(!page.filterPanel()->followButton()->isChecked());
        state.projectProvider.set(state.projectListProvider.get().front());
        QVERIFY(state.sessionFollowProvider.get());
        QVERIFY(page.filterPanel()->followButton()->isChecked());
    }

    // Grabs of the page following live, light and dark.
    void screenshots() {
        SeededProject served({"--add-session-every", "0.5"});
        AppState& state = served.state();
        for (Appearance appearance : {Appearance::light, Appearance::dark}) {
            Theme::apply(appearance);
            LogViewer page(state);
            page.resize(1280, 720);
            page.show();
            QTRY_VERIFY_WITH_TIMEOUT(loaded(page), 10000);
            // Both rounds share one state, so the second page comes up with following already on,
            // and a click would turn it off.
            if (!state.sessionFollowProvider.get()) {
                page.filterPanel()->followButton()->click();
            }
            page.table()->selectRow(2);
            QTRY_VERIFY(page.inspector()->session());
            const QString suffix = appearance == Appearance::light ? "light" : "dark";
            QVERIFY(saveScreenshot(page, "sessions-following-" + suffix));
        }
        // Theme and switch are put back, as the theme applies beyond this test.
        state.sessionFollowProvider.set(false);
        Theme::apply(Appearance::light);
    }
};

// QTEST_MAIN creates the application object that widgets need and runs the slots. The moc file
// follows because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFollowLive)
#include "tst_views_follow_live.moc"
