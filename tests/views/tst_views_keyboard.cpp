// The window by keyboard alone: one walk through every job, F6 between the panes, and a visible
// focus on each of them.

#include "business/runtime_settings_state.h"
#include "extensions/health_date_range.h"
#include "platforms/platform_helpers_app.h"
#include "views/charts/time_chart.h"
#include "views/dialogs/log_entry_details_dialog.h"
#include "views/dialogs/log_entry_expanded_dialog.h"
#include "views/dialogs/log_settings_dialog.h"
#include "views/dialogs/log_settings_list_view.h"
#include "views/dialogs/log_settings_override_dialog.h"
#include "views/dialogs/message_log_entry_details_dialog.h"
#include "views/dialogs/project_manager_dialog.h"
#include "views/dialogs/query_log_entry_details_dialog.h"
#include "views/exceptions/stack_trace_model.h"
#include "views/exceptions/stack_trace_panel.h"
#include "views/health/connection_info_chart.h"
#include "views/health/health_tile.h"
#include "views/health/health_toolbar.h"
#include "views/health/health_viewer.h"
#include "views/logs/entry_list_view.h"
#include "views/logs/log_viewer.h"
#include "views/logs/session_log_filter_panel.h"
#include "views/logs/session_log_properties.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"
#include "views/navigation/project_selector.h"

#include "keyboard_test_support.h"
#include "seeded_window.h"
#include "sign_in_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <memory>

using namespace corvane;
using namespace views_test;

namespace {

// Starts with w itself, so a widget that already is a W is returned as it stands; otherwise it
// climbs the parent chain. A null w, or a chain without a W, gives null. The walk uses it to get
// from the focused stack trace list to the panel that holds the list.
template <class W> W* ancestorOf(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (auto* found = qobject_cast<W*>(w)) {
            return found;
        }
    }
    return nullptr;
}

// The dialog on top once it is open and has the keyboard, or null.
template <class D = QDialog> D* dialogOnTop() {
    D* dialog = nullptr;
    // The lambda stores its cast, so the wait ends only once the active modal widget is a D; a
    // dialog of another kind on top keeps the pointer null until qWaitFor gives up after its
    // default five seconds. The "or" then stops early, so reactivate is reached only with a real
    // dialog.
    if (!QTest::qWaitFor([&] { return (dialog = qobject_cast<D*>(QApplication::activeModalWidget())); }) ||
        !reactivate(dialog)) {
        return nullptr;
    }
    return dialog;
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

    QTemporaryDir bin_;
    // PATH as it was before bin_ was put in front; cleanupTestCase restores it.
    QByteArray originalPath_;

    QString editorRecord() const { return bin_.filePath("code-arguments"); }

private Q_SLOTS:
    void initTestCase() {
        // A stand-in for the editor's launcher: it writes down its arguments and where it ran.
        QVERIFY(bin_.isValid());
        QFile script(bin_.filePath("code"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The braces put both commands behind one redirect: one argument per line, then the
        // working folder. pwd -P resolves symbolic links, which is why the walk compares the last
        // line with a canonical path.
        script.write("#!/bin/sh\n{ printf '%s\\n' \"$@\"; pwd -P; } > \"" + editorRecord().toUtf8() + "\"\n");
        // Closing flushes the script to disk before it can be run.
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        originalPath_ = qgetenv("PATH");
        qputenv("PATH", bin_.path().toUtf8() + ':' + originalPath_);
    }

    void cleanupTestCase() { qputenv("PATH", originalPath_); }

    // Qt Test runs this after each test function and each data row, also when a check failed
    // halfway. A dark theme or an open modal dialog left by a failed run would otherwise carry
    // over and upset the next one.
    void cleanup() {
        Theme::apply(Appearance::light);
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(w) && w->isVisible()) {
                w->close();
            }
        }
        // Even a wait of zero runs the event loop once, so pending events and deferred deletions
        // are dealt with before the next test starts.
        QTest::qWait(0);
    }

    // Every job of the tool, with key presses only, each step's result checked where it lands.
    void keyboardOnlyWalk() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString password = randomPassword();
        // The server process gets the password through its environment, so it does not show up in
        // the argument list below.
        environment.insert("CORVANE_SAMPLE_DEMO_PASSWORD", password);
        QTemporaryDir folder;
        SampleServerProcess server({"--write-project", folder.path(), "--service-secret",
                                    QUuid::createUuid().toString(QUuid::Id128), "--seed", "7"},
                                   environment);
        QVERIFY(server.port() > 0);
        // Of the text returned for this line only the part before the first space is kept; what
        // the server prints after the address is dropped.
        const QString email = server.waitForLine("Demo account: ").section(u' ', 0, 0);
        QVERIFY(!email.isEmpty());
        const QString projectPath = folder.path() + "/shop_server";

        // Known to the tool but not current: the project manager opens once signed in.
        PlatformHelpersApp helpers;
        Fixture f;
        AppState& state = f.start({projectPath}, {}, &helpers);
        AccountFixture account(f.dir.path() + "/prefs.ini", server.host().toStdString());
        account.initialize();
        CorvaneGuiApp window(state, *account.session, *account.client, Appearance::light);
        window.resize(1300, 800);
        window.show();
        QVERIFY(reactivate(&window));

        // Sign in.
        auto* signIn = qobject_cast<SignInPage*>(window.currentPage());
        QVERIFY(signIn);
        SignInWithEmail* form = signIn->form();
        // The form may get the focus a little after the window is active. Tab counts from the
        // focused control, so the key walk must not start earlier.
        QTRY_VERIFY(focusWithin(form));
        QVERIFY(tabTo(named<QPushButton>("I Have An Account Already")));
        QVERIFY(press(Qt::Key_Space));
        QCOMPARE(formState(form), "signIn");
        QVERIFY(tabTo(named<QLineEdit>("Email")));
        QVERIFY(typeText(email));
        QVERIFY(tabTo(named<QLineEdit>("Password")));
        QVERIFY(typeText(password));
        QVERIFY(press(Qt::Key_Return));
        // The page changes only after a round trip to the server, hence the longer limit than the
        // usual five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<Home*>(window.currentPage()), 15000);
        QVERIFY(account.session->isSignedIn());
        QCOMPARE(state.userInfoProvider.get()->email, std::optional<std::string>(email.toStdString()));
        // Blocks on the coroutine and reads the store afresh on each call. The same lambda can
        // therefore show that the key is there after signing in and gone after signing out.
        const auto storedKey = [&] {
            return QCoro::waitFor(credential_store::read(
                account.credentialService, QStringLiteral("corvane_authentication_key_production")));
        };
        QCOMPARE(storedKey().status, credential_store::Status::ok);

        // Choose the project in the project manager, which has the keyboard as it opens.
        ProjectManagerDialog* manager = dialogOnTop<ProjectManagerDialog>();
        QVERIFY(manager);
        QTRY_COMPARE(QApplication::focusWidget(), manager->projectList());
        // One Down is enough to highlight the project, the only one handed to the fixture. The
        // check below makes sure that Return has something to choose.
        QVERIFY(press(Qt::Key_Down));
        QVERIFY(manager->highlightedProject());
        QVERIFY(press(Qt::Key_Return));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(state.projectProvider.get());
        QCOMPARE(QString::fromStdString(state.projectProvider.get()->path), projectPath);
        QVERIFY(reactivate(&window));
        LogViewer* page = nullptr;
        // The assignment sits inside the condition, so page is looked up again on each try. While
        // it is still null, the "and" keeps loaded from being called on it.
        QTRY_VERIFY_WITH_TIMEOUT((page = sessionsPage(window)) && loaded(*page), 15000);
        QTRY_COMPARE(QApplication::focusWidget(), page->table());

        // Filter by Error: Shift+F6 back to the filter bar, Tab to the box, Space.
        QVERIFY(press(Qt::Key_F6, Qt::ShiftModifier));
        QVERIFY(focusWithin(page->filterPanel()));
        // Taken before the box is ticked. The old rows already count as loaded, so only a higher
        // generation shows that the filter led to a new fetch.
        const std::uint64_t before = page->sessionLogState().sessionLogProvider.generation();
        QVERIFY(tabTo(named<QCheckBox>("Error")));
        QVERIFY(press(Qt::Key_Space));
        QVERIFY(state.sessionLogFilter.error());
        QTRY_VERIFY_WITH_TIMEOUT(
            page->sessionLogState().sessionLogProvider.generation() > before && loaded(*page), 15000);
        SessionLogTableModel* rows = page->table()->sessionModel();
        // Without this check an empty table would pass the loop below without a single session
        // having been looked at.
        QVERIFY(rows->rowCount() > 0);
        for (int row = 0; row < rows->rowCount(); ++row) {
            QVERIFY2(rows->session(row)->sessionLogEntry->error, "the Error filter keeps failed sessions");
        }

        // Through the sessions: F6 to the table, Down and Down, the inspector following.
        QVERIFY(press(Qt::Key_F6));
        QCOMPARE(QApplication::focusWidget(), page->table());
        // No row is chosen in the freshly filtered table, so the first Down lands on row 0 and the
        // second on row 1. The checks follow the choice from the table through the provider to the
        // inspector.
        QVERIFY(press(Qt::Key_Down));
        QCOMPARE(page->sessionLogState().selectedLogEntryProvider.get(), rows->session(0));
        QVERIFY(press(Qt::Key_Down));
        QCOMPARE(page->table()->currentIndex().row(), 1);
        QCOMPARE(page->inspector()->session(), rows->session(1));
        // Goes on from row 1 until the inspector shows a session with everything the later steps
        // need. The row bound ends the search in a table without one, and the check after the loop
        // then reports it.
        for (int row = 1; row < rows->rowCount() && !showsEverything(*page->inspector()->session()); ++row) {
            QVERIFY(press(Qt::Key_Down));
        }
        const std::shared_ptr<SessionLogInfo> session = page->inspector()->session();
        QVERIFY2(showsEverything(*session), "a failed session with log entries and queries");
        // The panel is looked up again on each try, since the inspector may still be building its
        // content for the session just chosen.
        QTRY_VERIFY(page->inspector()->findChild<StackTracePanel*>() &&
                    page->inspector()->findChild<StackTracePanel*>()->isVisible());

        // Into the inspector.
        QVERIFY(press(Qt::Key_F6));
        QVERIFY(focusWithin(page->inspector()));

        // A log entry: Enter on its row opens its details.
        auto* logEntries = qobject_cast<EntryListView*>(tabTo(named<EntryListView>("Log Entries")));
        QVERIFY(logEntries && focusWithin(page->inspector()));
        // Steps down to the first row marked as tappable, the kind whose details Enter is expected
        // to open. The loop presses Down at most once per row, so a list without such a row cannot
        // keep it going.
        for (int i = 0; i < logEntries->model()->rowCount() &&
                        !logEntries->entries()->entryRow(logEntries->currentIndex().row()).tappable;
             ++i) {
            QVERIFY(press(Qt::Key_Down));
        }
        QVERIFY(press(Qt::Key_Return));
        // Asked for as a plain dialog, because a log entry may open either of the two kinds
        // checked next. If none opened, both casts give null and the check fails.
        QDialog* details = dialogOnTop();
        QVERIFY(qobject_cast<LogEntryDetailsDialog*>(details) ||
                qobject_cast<MessageLogEntryDetailsDialog*>(details));
        QVERIFY(press(Qt::Key_Escape));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(reactivate(&window));
        // The focus must be back on the list that opened the dialog: the next Tab walk sets out
        // from there.
        QTRY_COMPARE(QApplication::focusWidget(), logEntries);

        // The expanded list: Enter on "Expand" as on the rows.
        QVERIFY(tabTo(named<QPushButton>("Expand")));
        QVERIFY(press(Qt::Key_Return));
        QVERIFY(dialogOnTop<LogEntryExpandedDialog>());
        QVERIFY(press(Qt::Key_Escape));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(reactivate(&window));

        // A query.
        QWidget* queries = tabTo(named<EntryListView>("Queries"));
        QVERIFY(queries && focusWithin(page->inspector()));
        QVERIFY(press(Qt::Key_Return));
        QVERIFY(dialogOnTop<QueryLogEntryDetailsDialog>());
        QVERIFY(press(Qt::Key_Escape));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(reactivate(&window));

        // A frame of the project's own code, in the editor.
        QWidget* frames = tabTo([&](QWidget* w) {
            return named<QListView>("Stack trace")(w) && page->inspector()->isAncestorOf(w);
        });
        QVERIFY(frames);
        StackTracePanel* panel = ancestorOf<StackTracePanel>(frames);
        QVERIFY(panel);
        // Reads the row anew on each call, so the loop and the checks after it see the effect of
        // the last key press.
        const auto currentRow = [panel] { return panel->list()->currentIndex().row(); };
        for (int i = 0; i < panel->model()->rowCount() && !panel->model()->isLink(currentRow()); ++i) {
            QVERIFY(press(Qt::Key_Down));
        }
        QVERIFY2(panel->model()->isLink(currentRow()), "the trace has a frame of the project");
        const StackFrame& frame = panel->model()->frame(currentRow());
        QString target = QString::fromStdString(panel->model()->sourceLink()->filePath(frame));
        for (const std::optional<int>& part : {frame.line(), frame.column()}) {
            if (part) {
                target += u':' + QString::number(*part);
            }
        }
        // A record left from an earlier start would satisfy the wait below before the editor had
        // run.
        QFile::remove(editorRecord());
        QVERIFY(press(Qt::Key_Return));
        // The shell creates the file as soon as it sets up the redirect, before printf has written
        // to it, so existing is not enough: the wait also asks for content.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(editorRecord()) && QFileInfo(editorRecord()).size() > 0,
                                 10000);
        QFile record(editorRecord());
        QVERIFY(record.open(QIODevice::ReadOnly));
        // The whole record is compared, so a further argument or another working folder fails as
        // well. Expected are "-g", the target and the project root with its links resolved, each
        // on a line of its own.
        QCOMPARE(QString::fromUtf8(record.readAll()),
                 "-g\n" + target + "\n" + QDir(QString::fromStdString(state.projectRoot())).canonicalPath() +
                     "\n");

        // Log Settings: a level, a box, an override added and deleted, saved.
        QVERIFY(press(Qt::Key_Comma, Qt::ControlModifier));
        LogSettingsDialog* dialog = dialogOnTop<LogSettingsDialog>();
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->loadedSettings(), 10000);
        // The object the dialog itself edits, not a copy. A key press therefore shows here at
        // once, long before anything is saved, and the values to compare with later have to be
        // copied out first.
        const std::shared_ptr<RuntimeSettings> edited = dialog->loadedSettings();
        const LogLevel levelBefore = edited->logSettings->logLevel;
        const bool slowQueriesBefore = edited->logSettings->logSlowQueries;
        const std::size_t overridesBefore = edited->logSettingsOverrides.size();
        QVERIFY(tabTo(named<QComboBox>("Log level")));
        // Down has nowhere to go from the last level, fatal, so there the walk goes up. Either way
        // the level changes, and that change is what the server is asked about later.
        QVERIFY(press(levelBefore == LogLevel::fatal ? Qt::Key_Up : Qt::Key_Down));
        const LogLevel levelAfter = edited->logSettings->logLevel;
        QVERIFY(levelAfter != levelBefore);
        QVERIFY(tabTo(named<QCheckBox>("Log slow queries")));
        QVERIFY(press(Qt::Key_Space));
        QCOMPARE(edited->logSettings->logSlowQueries, !slowQueriesBefore);

        QVERIFY(tabTo(named<QPushButton>("Add Override")));
        QVERIFY(press(Qt::Key_Space));
        QVERIFY(dialogOnTop<LogSettingsOverrideDialog>());
        auto* endpoint = qobject_cast<QComboBox*>(tabTo(named<QComboBox>("Endpoint")));
        QVERIFY(endpoint);
        QTRY_VERIFY(endpoint->count() > 1); // the catalogue
        // Down to an endpoint without an override of its own (one that has one would be selected).
        const auto hasOverride = [&](const std::string& name) {
            return std::any_of(edited->logSettingsOverrides.begin(), edited->logSettingsOverrides.end(),
                               [&](const auto& o) { return o->endpoint == name && !o->method; });
        };
        // At least one Down, to leave the entry the box opens with. If "order" comes first and has
        // an override, the condition asks for another Down to the next endpoint. The loop also
        // stops at the last entry, and the check after it catches the case where that one is taken
        // too.
        do {
            QVERIFY(press(Qt::Key_Down));
        } while (endpoint->currentIndex() + 1 < endpoint->count() &&
                 hasOverride(endpoint->currentText().toStdString()));
        const std::string chosenEndpoint = endpoint->currentText().toStdString();
        QVERIFY(!hasOverride(chosenEndpoint));
        QVERIFY(press(Qt::Key_Return)); // "Add", the default
        // The editor has closed and the settings dialog is the active modal widget again; only
        // then is the list of overrides compared.
        QTRY_VERIFY(QApplication::activeModalWidget() == dialog);
        QCOMPARE(edited->logSettingsOverrides.size(), overridesBefore + 1);
        QVERIFY(dialog->selectedOverride());
        QCOMPARE(dialog->selectedOverride()->endpoint, chosenEndpoint);
        QVERIFY(reactivate(dialog));
        QVERIFY(tabTo(named<LogSettingsListView>("Settings to edit")));
        QVERIFY(press(Qt::Key_Delete));
        QCOMPARE(edited->logSettingsOverrides.size(), overridesBefore);
        // No selected override means that the global settings are being edited again.
        QCOMPARE(dialog->selectedOverride(), nullptr);

        // Saving closes and deletes the dialog. The QPointer turns null at that moment, whereas
        // the plain pointer could not tell and must not be used from here on.
        const QPointer<LogSettingsDialog> saving(dialog);
        QVERIFY(tabTo(named<QPushButton>("Save")));
        QVERIFY(press(Qt::Key_Space));
        QTRY_VERIFY_WITH_TIMEOUT(!saving, 10000);
        // What the server holds now, read afresh.
        RuntimeSettingsState onServer(state);
        QTRY_VERIFY_WITH_TIMEOUT(onServer.runtimeSettingsProvider.get().hasData(), 10000);
        const RuntimeSettings& saved = *onServer.runtimeSettingsProvider.get().value();
        QCOMPARE(saved.logSettings->logLevel, levelAfter);
        QCOMPARE(saved.logSettings->logSlowQueries, !slowQueriesBefore);
        QCOMPARE(saved.logSettingsOverrides.size(), overridesBefore);
        QVERIFY(reactivate(&window));

        // Health, and another span from the span button's menu.
        QVERIFY(press(Qt::Key_2, Qt::ControlModifier));
        HealthViewer* health = nullptr;
        QTRY_VERIFY((health = window.findChild<HealthViewer*>()) && health->isVisible());
        QVERIFY2(focusWithin(health), "the keyboard goes with the page it chose");
        // The button's spoken name ends with the span in use, so only its fixed beginning is
        // matched.
        QVERIFY(tabTo(
            [](QWidget* w) { return qobject_cast<QPushButton*>(w) && spokenName(w).startsWith("Span: "); }));
        QVERIFY(press(Qt::Key_Space));
        QTRY_VERIFY(health->toolbar()->spanMenu() && health->toolbar()->spanMenu()->isVisible());
        QMenu* spans = health->toolbar()->spanMenu();
        const HealthDateRange wanted = HealthDateRange::presets().at(1);
        // If the wanted span were already set, the comparison at the end would pass without the
        // menu having done a thing.
        QVERIFY(state.healthDateRangeProvider.get() != wanted);
        // There may be no active entry when the menu opens, hence the null check in the condition.
        // Ten presses are the limit; if the entry is not reached, Return picks something else or
        // nothing and the comparison below fails.
        for (int i = 0; i < 10 && !(spans->activeAction() &&
                                    spans->activeAction()->text() == QString::fromStdString(wanted.name));
             ++i) {
            QVERIFY(press(Qt::Key_Down));
        }
        QVERIFY(press(Qt::Key_Return));
        QTRY_VERIFY(!spans->isVisible());
        QCOMPARE(state.healthDateRangeProvider.get(), wanted);

        // Sign out from the status bar.
        ProjectSelector* bar = statusBar(window);
        QVERIFY(bar);
        // F6 moves one pane at a time, so it is pressed until the status bar has the focus. The
        // limit of four keeps a broken cycle from looping without end.
        for (int i = 0; i < 4 && !focusWithin(bar); ++i) {
            QVERIFY(press(Qt::Key_F6));
        }
        QVERIFY(focusWithin(bar));
        QVERIFY(tabTo(named<QToolButton>("Sign out")));
        QVERIFY(press(Qt::Key_Space));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<SignInPage*>(window.currentPage()), 10000);
        QVERIFY(!account.session->isSignedIn());
        // Signing out must also remove the stored key, not merely change the page.
        QCOMPARE(storedKey().status, credential_store::Status::notFound);
    }

    // F6 goes on to the next pane and Shift+F6 back, around filter bar, table, inspector and status
    // bar; an inspector with nothing to focus ("Nothing selected") is passed over.
    void panesCycle_data() {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QStringList>("panes"); // where the keyboard is after each press, from the table
        QTest::newRow("F6") << true << true << QStringList{"inspector", "status bar", "filter bar", "table"};
        QTest::newRow("Shift+F6") << true << false
                                  << QStringList{"filter bar", "status bar", "inspector", "table"};
        QTest::newRow("F6, nothing chosen")
            << false << true << QStringList{"status bar", "filter bar", "table", "status bar"};
    }
    void panesCycle() {
        QFETCH(bool, chosen);
        QFETCH(bool, forward);
        QFETCH(QStringList, panes);
        SeededWindow seeded;
        QVERIFY(reactivate(seeded.window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(seeded.loaded(), 15000);
        LogViewer* page = seeded.page();
        if (chosen) {
            QVERIFY(seeded.chooseFullSession());
        }
        // The expected routes start at the table, so the focus is set there whatever was done
        // before to choose a session.
        page->table()->setFocus(Qt::TabFocusReason);
        const auto paneOfFocus = [&]() -> QString {
            if (focusWithin(page->filterPanel())) {
                return "filter bar";
            }
            if (focusWithin(page->table())) {
                return "table";
            }
            if (focusWithin(page->inspector())) {
                return "inspector";
            }
            if (focusWithin(statusBar(*seeded.window))) {
                return "status bar";
            }
            // Focus outside the four panes is reported by class name, so a failed comparison shows
            // where the keyboard went.
            return QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                               : QStringLiteral("nothing");
        };
        QCOMPARE(paneOfFocus(), QStringLiteral("table"));
        // The route is collected first and compared as a whole, so a failure is judged on the full
        // round and not on the first wrong stop alone.
        QStringList visited;
        for (qsizetype i = 0; i < panes.size(); ++i) {
            QVERIFY(press(Qt::Key_F6, forward ? Qt::NoModifier : Qt::ShiftModifier));
            visited << paneOfFocus();
        }
        QCOMPARE(visited, panes);
        if (chosen) {
            QVERIFY2(page->sessionLogState().selectedLogEntryProvider.get(), "F6 leaves the chosen session");
        }
    }

    // Each pane's focused control draws its focus, in light and in dark: the pane looks different
    // with the keyboard on the control than with the keyboard elsewhere. The grabs are kept for a look.
    void focusIsVisible_data() {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("control"); // its spoken name
        QTest::newRow("filter bar: Error") << "filter bar"
                                           << "Error";
        QTest::newRow("filter bar: Follow") << "filter bar"
                                            << "Follow";
        QTest::newRow("filter bar: search") << "filter bar"
                                            << "Search sessions";
        QTest::newRow("filter bar: Log Settings") << "filter bar"
                                                  << "Log Settings";
        QTest::newRow("table") << "table"
                               << "Sessions";
        QTest::newRow("inspector: log entries") << "inspector"
                                                << "Log Entries";
        QTest::newRow("inspector: stack trace") << "inspector"
                                                << "Stack trace";
        QTest::newRow("inspector: Expand") << "inspector"
                                           << "Expand";
        QTest::newRow("status bar: run mode") << "status bar"
                                              << "Run mode";
        QTest::newRow("status bar: Sign out") << "status bar"
                                              << "Sign out";
        // The span is part of the spoken name, so this row relies on the window opening with the
        // last hour selected.
        QTest::newRow("health toolbar: span") << "health toolbar"
                                              << "Span: Last hour";
        QTest::newRow("health charts: connections") << "health charts"
                                                    << "Open connections";
        // The keyboard enters the rail at the page shown; Up and Down move between destinations.
        QTest::newRow("rail: Sessions") << "rail"
                                        << "Sessions";
    }
    void focusIsVisible() {
        QFETCH(QString, pane);
        QFETCH(QString, control);
        SeededWindow seeded;
        QVERIFY(reactivate(seeded.window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(seeded.loaded(), 15000);
        // A session with everything in it gives the inspector its log entries and stack trace,
        // which several rows look for.
        QVERIFY(seeded.chooseFullSession());
        LogViewer* page = seeded.page();
        // The status bar is the fallback for names not matched here. For the health and rail rows
        // it is only a placeholder, replaced further down.
        QWidget* area = pane == "filter bar"  ? static_cast<QWidget*>(page->filterPanel())
                        : pane == "table"     ? static_cast<QWidget*>(page->table())
                        : pane == "inspector" ? static_cast<QWidget*>(page->inspector())
                                              : static_cast<QWidget*>(statusBar(*seeded.window));
        if (pane.startsWith("health")) {
            QVERIFY(press(Qt::Key_2, Qt::ControlModifier));
            QTRY_VERIFY(seeded.window->findChild<HealthViewer*>() &&
                        seeded.window->findChild<HealthViewer*>()->isVisible());
            HealthViewer* health = seeded.window->findChild<HealthViewer*>();
            area = health->toolbar();
            if (pane == "health charts") {
                // The chart belongs to a tile, so the content area is no use for the Tab walk
                // until the tiles have been made.
                QTRY_VERIFY_WITH_TIMEOUT(!health->tiles().isEmpty(), 15000);
                area = health->content();
            }
        }
        if (pane == "rail") {
            // Set to null first, so a rail without a matching button fails the check below instead
            // of leaving the status bar as the area. The loop takes the parent of a visible button
            // with the right text; with several matches the last one counts.
            area = nullptr;
            for (QAbstractButton* b : seeded.window->findChildren<QAbstractButton*>()) {
                area = b->text() == control && b->isVisible() ? b->parentWidget() : area;
            }
        }
        QVERIFY(area);
        // The match is limited to the pane, because a control with the same spoken name may exist
        // elsewhere in the window.
        QVERIFY(tabTo(
            [&](QWidget* w) { return (w == area || area->isAncestorOf(w)) && named<QWidget>(control)(w); }));
        QWidget* focused = QApplication::focusWidget();
        // Makes a file name from the row's tag: "filter bar: Error" becomes
        // "focus-filter_bar-Error". The ": " has to be replaced first; once the blanks are
        // underscores it would no longer be found.
        const QString name = "focus-" + QString(QTest::currentDataTag()).replace(": ", "-").replace(' ', '_');
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            Theme::apply(appearance);
            QTest::qWait(0);
            if (pane == "health charts") {
                // A new theme makes the tiles anew: the same chart of the new ones.
                HealthViewer* health = seeded.window->findChild<HealthViewer*>();
                QTRY_VERIFY(!health->tiles().isEmpty());
                area = health->content();
                focused = health->tiles()[0]->connectionChart()->chart();
            }
            const QString theme = appearance == Appearance::light ? "light" : "dark";
            // Needed in both rounds: the light round ends with the focus elsewhere. The Tab reason
            // makes it count as keyboard focus, which a style may draw differently from focus by
            // mouse.
            focused->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(focused->hasFocus());
            QVERIFY(saveScreenshot(*area, name + "-" + theme));
            const QImage withFocus = area->grab().toImage();
            // Elsewhere: the search field of the filter bar, the table when that is the pane, the
            // status bar's Sign out on the health page.
            QWidget* elsewhere = pane == "filter bar" ? static_cast<QWidget*>(page->table())
                                 : pane.startsWith("health")
                                     ? static_cast<QWidget*>(statusBar(*seeded.window)->signOutButton())
                                     : page->filterPanel()->searchField();
            elsewhere->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(!focused->hasFocus());
            // Both pictures are taken in the same theme and differ only in where the focus is, so
            // equal pixels mean that the focus is not drawn.
            QVERIFY2(area->grab().toImage() != withFocus, qPrintable(control + " in " + theme));
        }
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_views_keyboard.moc"
