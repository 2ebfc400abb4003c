// The window as a desktop program: its keyboard, what it remembers across restarts, and following
// the system's appearance and scale.

#include "business/health_state.h"
#include "business/session_log_state.h"
#include "extensions/health_date_range.h"
#include "theme/fonts.h"
#include "views/dialogs/done_dialog.h"
#include "views/dialogs/editor_settings_dialog.h"
#include "views/dialogs/log_settings_dialog.h"
#include "views/health/health_viewer.h"
#include "views/logs/entry_list_view.h"
#include "views/logs/log_entry_list_prop.h"
#include "views/logs/log_viewer.h"
#include "views/logs/session_log_filter_panel.h"
#include "views/logs/session_log_properties.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"
#include "views/navigation/corvane_gui_app.h"
#include "views/navigation/main_shortcuts.h"
#include "views/navigation/shortcut_list_model.h"
#include "views/navigation/system_appearance_watcher.h"

#include "account_test_support.h"
#include "sample_server_process.h"
#include "view_test_support.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QUuid>
#include <QWindow>

#include <optional>

using namespace corvane;
using namespace views_test;

namespace {

// A project folder written by a sample server started here.
struct ServedProject {
    // Declared before the server, so it is destroyed after it: the process ends first, then the
    // folder it wrote to is removed.
    QTemporaryDir folder;
    std::unique_ptr<SampleServerProcess> server;

    // The secret is a fresh UUID in its plain 32-digit hex form. The server writes the project
    // into the temporary folder, which goes away with this object.
    ServedProject() {
        const QString secret = QUuid::createUuid().toString(QUuid::Id128);
        server = std::make_unique<SampleServerProcess>(
            QStringList{"--write-project", folder.path(), "--service-secret", secret, "--seed", "7"});
    }
    // The shop_server folder name comes from the sample server, so this must match what it writes.
    QString path() const { return folder.path() + "/shop_server"; }
};

// One run of the program: the preferences file, the state started from it, the window.
struct Run {
    // The state keeps using these preferences, so they are declared first and destroyed last.
    corvane::Preferences prefs;
    std::unique_ptr<AppState> state;
    std::unique_ptr<SignedInAccount> account;
    std::unique_ptr<CorvaneGuiApp> window;

    // Starts the program on one preferences file, with a signed-in account on the same file. The
    // watcher is not owned: a test that passes one declares it before the Run so that it outlives
    // the window. With null the window runs without following the system.
    explicit Run(const QString& prefsFile, SystemAppearanceWatcher* watcher = nullptr)
        : prefs(prefsFile) {
        // The theme belongs to the whole application, so an earlier test that stopped halfway
        // could have left it dark.
        Theme::apply(Appearance::light);
        std::ostringstream out;
        // Startup messages go to a local stream and are dropped when the constructor returns.
        state = std::make_unique<AppState>(prefs, loadStartupState(prefs, {}, out, {}), nullptr);
        account = std::make_unique<SignedInAccount>(prefsFile);
        window = std::make_unique<CorvaneGuiApp>(*state, *account->session, *account->client,
                                                 Appearance::light, watcher);
    }
    ~Run() {
        // Members would be destroyed in this order anyway; spelling it out keeps it right if the
        // fields are ever reordered.
        window.reset(); // before the state it shows
        account.reset();
        state.reset();
    }

    // Looks the page up anew on each call and gives null while there is none. A refresh or a
    // change of page can replace the page, so call this again afterwards instead of keeping the
    // pointer.
    LogViewer* sessions() const { return window->findChild<LogViewer*>(); }
    HealthViewer* health() const { return window->findChild<HealthViewer*>(); }
    // The condition tests poll after a start, a refresh or a change of page. It checks each step
    // before using it, so it simply stays false while the page or its table does not exist yet.
    bool sessionsLoaded() const {
        LogViewer* page = sessions();
        return page && page->isVisible() && page->table() &&
               page->sessionLogState().sessionLogProvider.get().hasData();
    }
    // Key events and focus checks need an active window, so tests call this before sending keys. A
    // failed wait is recorded as a test failure, but the macro returns only from this method, not
    // from the calling test.
    void showActive() {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
};

// The prefs file as another process would find it on disk: QSettings caches what it wrote.
QString copyOnDisk(const QString& prefsFile, const QString& to) {
    // QFile::copy refuses to overwrite, so a copy left from before has to go first. Callers make
    // the copy after the Run that wrote the preferences has been destroyed, when its settings have
    // reached the disk.
    QFile::remove(to);
    return QFile::copy(prefsFile, to) ? to : QString();
}

// Null when nothing modal is open, and also when the modal widget is not a QDialog, so tests can
// use it both to wait for a dialog and to check that none came up.
QDialog* modalDialog() {
    return qobject_cast<QDialog*>(QApplication::activeModalWidget());
}

// Esc closes the modal dialog on top. The dialog has the keyboard while open and the window behind
// it afterwards, as a desktop hands it over: the offscreen platform may leave the activation (and
// with it the page's own Esc) in the window behind, and gives it back to no window.
void escapeCloses(QDialog* dialog) {
    QPointer<QDialog> guard(dialog);
    const QPointer<QWidget> behind = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    dialog->activateWindow();
    QVERIFY(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }));
    QTest::keyClick(dialog, Qt::Key_Escape);
    QTRY_VERIFY(!guard || !guard->isVisible());
    if (behind) {
        behind->activateWindow();
        QVERIFY(QTest::qWaitFor([behind] { return QApplication::activeWindow() == behind; }));
    }
}

// Only the Window colour is set here and in lightPlatform, so that colour, 0x20 against 0xF0 per
// channel, is what tells the two palettes apart.
QPalette darkPlatform() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    return palette;
}

QPalette lightPlatform() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    return palette;
}

} // namespace

class TestDesktop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // Started once because the tests share it. If the check below fails, Qt Test runs none of
        // the tests.
        served_.emplace();
        QVERIFY(served_->server->port() > 0);
    }

    void init() {
        QVERIFY(dir_.isValid());
        // The counter goes up before each use, so the first test gets prefs-1.ini, the next
        // prefs-2.ini, and no test sees settings stored by another.
        prefsFile_ = dir_.filePath(QStringLiteral("prefs-%1.ini").arg(++runs_));
        // This local object is gone before the test body starts, so the Run opens a file that
        // already names the project.
        corvane::Preferences prefs(prefsFile_);
        prefs.setProjects({served_->path()});
        prefs.setCurrentProjectPath(served_->path());
    }

    // Runs after failed tests too. A dialog that survived a failure could stay modal and block the
    // keys sent to the next test's window.
    void cleanup() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget)) {
                widget->close();
            }
        }
        // Even a zero wait runs the pending events once, so the closed dialogs are dealt with
        // before the next test starts.
        QTest::qWait(0);
    }

    void shortcutKeys_data() {
        QTest::addColumn<int>("shortcut");
        QTest::addColumn<QKeySequence>("key");
        QTest::newRow("refresh F5") << int(MainShortcut::refresh) << QKeySequence(Qt::Key_F5);
        QTest::newRow("refresh Ctrl+R") << int(MainShortcut::refresh) << QKeySequence(Qt::CTRL | Qt::Key_R);
        QTest::newRow("sessions") << int(MainShortcut::showSessions) << QKeySequence(Qt::CTRL | Qt::Key_1);
        QTest::newRow("health") << int(MainShortcut::showHealth) << QKeySequence(Qt::CTRL | Qt::Key_2);
        QTest::newRow("log settings")
            << int(MainShortcut::logSettings) << QKeySequence(Qt::CTRL | Qt::Key_Comma);
        QTest::newRow("editor settings")
            << int(MainShortcut::editorSettings) << QKeySequence(Qt::CTRL | Qt::Key_E);
        QTest::newRow("sheet F1") << int(MainShortcut::shortcutSheet) << QKeySequence(Qt::Key_F1);
        QTest::newRow("sheet ?") << int(MainShortcut::shortcutSheet) << QKeySequence(Qt::Key_Question);
        QTest::newRow("export Ctrl+S")
            << int(MainShortcut::exportSession) << QKeySequence(Qt::CTRL | Qt::Key_S);
        QTest::newRow("export Ctrl+Shift+E")
            << int(MainShortcut::exportSession) << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
        QTest::newRow("follow") << int(MainShortcut::follow) << QKeySequence(Qt::CTRL | Qt::Key_L);
        QTest::newRow("search") << int(MainShortcut::search) << QKeySequence(Qt::CTRL | Qt::Key_F);
        QTest::newRow("next pane") << int(MainShortcut::nextPane) << QKeySequence(Qt::Key_F6);
        QTest::newRow("previous pane")
            << int(MainShortcut::previousPane) << QKeySequence(Qt::SHIFT | Qt::Key_F6);
    }
    // Each command has its keys (the platform's standard binding among them where Qt has one), and
    // no key is claimed twice.
    void shortcutKeys() {
        QFETCH(int, shortcut);
        QFETCH(QKeySequence, key);
        const auto which = MainShortcut(shortcut);
        QVERIFY(mainShortcutKeys(which).contains(key));
        for (MainShortcut other :
             {MainShortcut::refresh, MainShortcut::showSessions, MainShortcut::showHealth,
              MainShortcut::logSettings, MainShortcut::editorSettings, MainShortcut::shortcutSheet,
              MainShortcut::exportSession, MainShortcut::follow, MainShortcut::search,
              MainShortcut::appearance, MainShortcut::nextPane, MainShortcut::previousPane}) {
            if (other != which) {
                QVERIFY(!mainShortcutKeys(other).contains(key));
            }
        }
        if (which == MainShortcut::refresh) {
            for (const QKeySequence& standard : QKeySequence::keyBindings(QKeySequence::Refresh)) {
                QVERIFY(mainShortcutKeys(which).contains(standard));
            }
        }
        if (which == MainShortcut::shortcutSheet) {
            for (const QKeySequence& standard : QKeySequence::keyBindings(QKeySequence::HelpContents)) {
                QVERIFY(mainShortcutKeys(which).contains(standard));
            }
        }
    }

    // The sheet lists every command and the keys the lists and dialogs handle, as an accessible table.
    void shortcutSheetModel() {
        ShortcutListModel model(shortcutSheetEntries());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Action"));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Keys"));
        QStringList lines;
        for (int row = 0; row < model.rowCount(); ++row) {
            lines << model.index(row, 0).data().toString() + " = " + model.index(row, 1).data().toString();
            QCOMPARE(model.index(row, 1).data(Qt::AccessibleTextRole), model.index(row, 1).data());
        }
        QCOMPARE(lines,
                 (QStringList{
                     "Refresh the current page = F5, Ctrl+R",
                     "Follow new sessions live (on or off) = Ctrl+L",
                     "Show Sessions = Ctrl+1",
                     "Show Health = Ctrl+2",
                     "Open Log Settings = Ctrl+,",
                     "Choose the editor that opens source links = Ctrl+E",
                     "Export the selected session = Ctrl+S, Ctrl+Shift+E",
                     "Search the sessions = Ctrl+F",
                     "Clear the search = Esc",
                     "Select the previous or next session = Up, Down",
                     "Move to the next pane: filter bar, table, inspector, status bar; on the health page: "
                     "toolbar, charts, status bar = F6",
                     "Move to the previous pane = Shift+F6",
                     "Open the chosen row of the inspector = Return",
                     "Open the focused stack frame in the editor = Return",
                     "Show or hide the code beside a stack frame = Right, Left",
                     "Move the cursor of the focused health chart = Left, Right, PgUp, PgDown, Home, End",
                     "Hide the health chart's cursor = Esc",
                     "Zoom the health chart in around its cursor, out, or back to the full range = +, -, 0",
                     "Copy the selected session's summary = Ctrl+C, Ctrl+Ins",
                     "Close a dialog = Esc",
                     "Choose the appearance: System, Light or Dark = Ctrl+Shift+T",
                     "Show the keyboard shortcuts = F1, ?"}));
    }

    // The whole keyboard on the real window against the sample server.
    void keyboard() {
        Run run(prefsFile_);
        run.window->resize(1200, 800);
        run.showActive();
        QTRY_VERIFY_WITH_TIMEOUT(run.sessionsLoaded(), 15000);
        LogViewer* page = run.sessions();
        SessionLogTable* table = page->table();
        QVERIFY(table->hasFocus());

        // Down and Up walk the sessions; the inspector follows.
        QVERIFY(!page->sessionLogState().selectedLogEntryProvider.get());
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentIndex().row(), 0);
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentIndex().row(), 1);
        QCOMPARE(page->inspector()->session(), table->sessionModel()->session(1));
        QTest::keyClick(table, Qt::Key_Up);
        QCOMPARE(page->inspector()->session(), table->sessionModel()->session(0));

        // Enter on an inspector row opens its dialog; Esc closes it.
        int withLogs = -1;
        for (int row = 0; row < table->sessionModel()->rowCount() && withLogs < 0; ++row) {
            if (!table->sessionModel()->session(row)->logs.empty()) {
                withLogs = row;
            }
        }
        QVERIFY(withLogs >= 0);
        table->setCurrentIndex(table->sessionModel()->index(withLogs, 1));
        QTRY_VERIFY(page->inspector()->logEntries() && page->inspector()->logEntries()->list());
        EntryListView* list = page->inspector()->logEntries()->list();
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(modalDialog());
        QVERIFY(qobject_cast<DoneDialog*>(modalDialog()));
        escapeCloses(modalDialog());

        // F5 and Ctrl+R fetch the sessions again.
        for (const QKeySequence& key : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
            const std::uint64_t before = run.sessions()->sessionLogState().sessionLogProvider.generation();
            // The offscreen platform drops the window's activation when the focused widget goes
            // with the old content; a desktop keeps it.
            run.showActive();
            QTest::keySequence(run.window.get(), key);
            QVERIFY2(run.sessions()->sessionLogState().sessionLogProvider.generation() > before,
                     qPrintable(key.toString()));
            QTRY_VERIFY_WITH_TIMEOUT(run.sessionsLoaded(), 15000);
        }

        // Ctrl+L switches following live on and off, and the Follow button shows it.
        for (const bool on : {true, false}) {
            QTest::keySequence(run.window.get(), QKeySequence(Qt::CTRL | Qt::Key_L));
            QCOMPARE(run.state->sessionFollowProvider.get(), on);
            QCOMPARE(run.sessions()->filterPanel()->followButton()->isChecked(), on);
        }

        // Ctrl+, opens Log Settings; Esc closes it.
        QTest::keySequence(run.window.get(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QTRY_VERIFY(qobject_cast<LogSettingsDialog*>(modalDialog()));
        escapeCloses(modalDialog());

        // Ctrl+E opens the Editor settings; Esc closes them.
        QTest::keySequence(run.window.get(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QTRY_VERIFY(qobject_cast<EditorSettingsDialog*>(modalDialog()));
        escapeCloses(modalDialog());

        // Ctrl+2 shows Health, where F5 fetches the health data again; Ctrl+1 comes back.
        QTest::keySequence(run.window.get(), QKeySequence(Qt::CTRL | Qt::Key_2));
        QCOMPARE(run.state->mainNavigationProvider.get(), MainNavigation::health);
        QTRY_VERIFY(run.health() && run.health()->isVisible());
        run.showActive(); // as after a refresh above
        const std::uint64_t before = run.health()->health().healthDataProvider.generation();
        QTest::keyClick(run.window.get(), Qt::Key_F5);
        QVERIFY(run.health()->health().healthDataProvider.generation() > before);
        QTest::keySequence(run.window.get(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QTRY_VERIFY(qobject_cast<LogSettingsDialog*>(modalDialog()));
        escapeCloses(modalDialog());
        QTest::keySequence(run.window.get(), QKeySequence(Qt::CTRL | Qt::Key_1));
        QCOMPARE(run.state->mainNavigationProvider.get(), MainNavigation::sessions);
        QTRY_VERIFY_WITH_TIMEOUT(run.sessionsLoaded(), 15000);
        run.showActive();

        // Ctrl+F puts the cursor in the search, where '?' is a character, not the sheet; Esc empties it.
        QTest::keySequence(run.window.get(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QLineEdit* search = run.sessions()->filterPanel()->searchField();
        QVERIFY(search->hasFocus());
        QTest::keyClicks(search, "x?");
        QCOMPARE(search->text(), QStringLiteral("x?"));
        QVERIFY(!modalDialog());
        QTest::keyClick(search, Qt::Key_Escape);
        QCOMPARE(search->text(), QString());
        // From Health, Ctrl+F comes back to the sessions' search.
        QTest::keySequence(run.window.get(), QKeySequence(Qt::CTRL | Qt::Key_2));
        QTRY_VERIFY(run.health() && run.health()->isVisible());
        QTest::keySequence(run.window.get(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QCOMPARE(run.state->mainNavigationProvider.get(), MainNavigation::sessions);
        QTRY_VERIFY(run.sessions() && run.sessions()->filterPanel()->searchField()->hasFocus());
        QTRY_VERIFY_WITH_TIMEOUT(run.sessionsLoaded(), 15000);
        run.showActive();

        // F1 and ? show the sheet of shortcuts, a table screen readers can name; Esc closes it.
        for (int key : {int(Qt::Key_F1), int(Qt::Key_Question)}) {
            run.showActive(); // offscreen does not hand activation back when a dialog closes
            QTest::keyClick(run.window.get(), Qt::Key(key));
            QTRY_VERIFY(modalDialog() && modalDialog()->objectName() == QStringLiteral("shortcutSheet"));
            QDialog* sheet = modalDialog();
            auto* sheetTable = sheet->findChild<QTableView*>();
            QVERIFY(sheetTable);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(sheetTable);
            QVERIFY(accessible);
            QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Keyboard shortcuts"));
            QCOMPARE(sheetTable->model()->rowCount(), int(shortcutSheetEntries().size()));
            // Every action and every key reads whole: a column narrower than its texts on one line
            // (a narrow screen) wraps them onto rows tall enough, and the sheet fits the screen.
            const QAbstractItemView& sheetView = *sheetTable; // its size hints are public there
            const int actionOnOneLine = [&] {
                QTableView probe;
                probe.setModel(sheetTable->model());
                probe.setWordWrap(false);
                return static_cast<const QAbstractItemView&>(probe).sizeHintForColumn(0);
            }();
            QVERIFY(sheetTable->columnWidth(0) >= actionOnOneLine || sheetTable->wordWrap());
            QVERIFY(sheetTable->columnWidth(1) >= sheetView.sizeHintForColumn(1));
            for (int row = 0; row < sheetTable->model()->rowCount(); ++row) {
                QVERIFY2(sheetTable->rowHeight(row) >= sheetView.sizeHintForRow(row),
                         qPrintable(QString::number(row)));
            }
            QVERIFY(sheet->width() <= sheet->screen()->availableGeometry().width());
            if (key == Qt::Key_F1) {
                QVERIFY(QTest::qWaitForWindowExposed(sheet));
                grabBoth(*sheet, QStringLiteral("shortcut_sheet"));
            }
            escapeCloses(sheet);
        }
    }

    // Without a connection the page commands do nothing (and break nothing); the sheet still opens.
    void keyboardWithoutProject() {
        corvane::Preferences prefs(prefsFile_);
        // init stored a current project; this clears it before the Run reads the preferences. The
        // project stays in the list.
        prefs.setCurrentProjectPath(std::nullopt);
        Run run(prefsFile_);
        // Done before the window is shown, because the checks below count on no dialog being open.
        run.state->clearShouldShowProjectManager();
        run.showActive();
        QVERIFY(visibleLabel(run.window.get(), "No project configured"));
        QTest::keyClick(run.window.get(), Qt::Key_F5);
        QTest::keySequence(run.window.get(), QKeySequence(Qt::CTRL | Qt::Key_2));
        QCOMPARE(run.state->mainNavigationProvider.get(), MainNavigation::sessions);
        QTest::keySequence(run.window.get(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        // A dialog could appear a moment after the key press, so the check for its absence gives
        // it 50 ms to show up.
        QTest::qWait(50);
        QVERIFY(!modalDialog());
        QTest::keyClick(run.window.get(), Qt::Key_F1);
        QTRY_VERIFY(modalDialog());
        escapeCloses(modalDialog());
    }

    // Size, place, splitter, column widths, health span and the filter's choices come back on the
    // next start, read from the file on disk.
    void remembersAcrossRestarts() {
        const QRect placed(70, 60, 1000, 700);
        QList<int> splitterSizes;
        int shownWidth1 = 0;
        {
            Run run(prefsFile_);
            QCOMPARE(run.window->size(), CorvaneGuiApp::kDefaultSize);
            run.window->setGeometry(placed);
            run.showActive();
            QTRY_VERIFY_WITH_TIMEOUT(run.sessionsLoaded(), 15000);
            QSplitter* splitter = run.sessions()->splitter();
            QTRY_COMPARE(splitter->sizes().value(1), SessionLogProperties::kWidth);
            // The user drags the splitter 80 pixels to the left.
            QSplitterHandle* handle = splitter->handle(1);
            const QPoint grip = handle->rect().center();
            QTest::mousePress(handle, Qt::LeftButton, {}, grip);
            QTest::mouseMove(handle, grip - QPoint(80, 0));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(80, 0));
            splitterSizes = splitter->sizes();
            QVERIFY2(qAbs(splitterSizes.value(1) - (SessionLogProperties::kWidth + 80)) <= 1,
                     qPrintable(QString::number(splitterSizes.value(1))));
            // Two columns resized, one beyond its limit; the others keep the widths they were shown
            // at (fitted to the table's width).
            QHeaderView* header = run.sessions()->table()->horizontalHeader();
            shownWidth1 = header->sectionSize(1);
            header->resizeSection(2, 250);
            header->resizeSection(7, 900);
            QCOMPARE(header->sectionSize(7), SessionLogTable::columnWidths(7).maximum);
            run.state->healthDateRangeProvider.set(HealthDateRange::lastFiveDays());
            run.state->sessionLogFilter.setSlow(true);
            QTRY_VERIFY_WITH_TIMEOUT(run.sessionsLoaded(), 15000);
            run.window->close();
        }

        Run again(copyOnDisk(prefsFile_, prefsFile_ + ".disk"));
        QCOMPARE(again.window->size(), placed.size());
        again.showActive();
        QCOMPARE(again.window->geometry(), placed);
        QCOMPARE(again.state->healthDateRangeProvider.get(), HealthDateRange::lastFiveDays());
        QVERIFY(again.state->sessionLogFilter.slow());
        QVERIFY(!again.state->sessionLogFilter.open() && !again.state->sessionLogFilter.error());
        QTRY_VERIFY_WITH_TIMEOUT(again.sessionsLoaded(), 15000);
        QCOMPARE(again.sessions()->splitter()->sizes(), splitterSizes);
        QHeaderView* header = again.sessions()->table()->horizontalHeader();
        QCOMPARE(header->sectionSize(2), 250);
        QCOMPARE(header->sectionSize(7), SessionLogTable::columnWidths(7).maximum);
        QCOMPARE(header->sectionSize(1), shownWidth1);
    }

    void remembersMaximised() {
        {
            Run run(prefsFile_);
            run.window->showMaximized();
            QTRY_VERIFY(run.window->isMaximized());
            run.window->close();
        }
        Run again(copyOnDisk(prefsFile_, prefsFile_ + ".disk"));
        // A plain show, so the maximised state can come only from the stored preferences.
        again.window->show();
        QTRY_VERIFY(again.window->isMaximized());
    }

    // Stored widths are brought within each column's limits; a damaged list is ignored.
    void storedColumnWidths_data() {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QList<int>>("expected"); // columns 1, 2, 6
        QTest::newRow("within limits") << QStringList{"39", "60", "300"} << QList<int>{60, 300, 180};
        QTest::newRow("beyond both ends")
            << QStringList{"39", "5", "5000", "20", "20", "20", "9999"} << QList<int>{50, 400, 180};
        // Ignored: the widths are fitted to the table as if none were stored (an empty expectation).
        QTest::newRow("not numbers") << QStringList{"39", "wide", "300"} << QList<int>{};
        QTest::newRow("negative") << QStringList{"39", "-60", "300"} << QList<int>{};
    }
    void storedColumnWidths() {
        QFETCH(QStringList, stored);
        QFETCH(QList<int>, expected);
        {
            QSettings settings(prefsFile_, QSettings::IniFormat);
            settings.setValue(QStringLiteral("sessions/column_widths"), stored);
        }
        Run run(prefsFile_);
        run.showActive();
        QTRY_VERIFY_WITH_TIMEOUT(run.sessionsLoaded(), 15000);
        SessionLogTable* table = run.sessions()->table();
        QHeaderView* header = table->horizontalHeader();
        if (expected.isEmpty()) {
            const QList<int> fitted = SessionLogTable::fittedColumnWidths(table->viewport()->width());
            expected = {fitted[1], fitted[2], fitted[6]};
        }
        QCOMPARE((QList<int>{header->sectionSize(1), header->sectionSize(2), header->sectionSize(6)}),
                 expected);
    }

    // The Open / Slow / Error choices belong to a project: switching projects brings each one's back;
    // a project never filtered keeps the choices in effect.
    void filterChoicesPerProject() {
        const QString second =
            writeProject(dir_.path(), QStringLiteral("second_server"), QStringLiteral("second"));
        {
            Run run(prefsFile_);
            run.state->sessionLogFilter.setOpen(true);
            const ProjectPtr first = run.state->projectProvider.get();
            const ProjectPtr secondProject = run.state->projectListProvider.addProject(second.toStdString());
            QVERIFY(secondProject);
            run.state->projectProvider.set(secondProject);
            // The second project has no stored choices yet, so Open, set while the first was
            // current, stays in effect.
            QVERIFY(run.state->sessionLogFilter.open());
            // The arguments are open, slow and error, so the second project now has Error alone.
            // Going back to the first must bring back Open alone, which shows that the two sets
            // are kept apart.
            run.state->sessionLogFilter.setOpenSlowError(false, false, true);
            run.state->projectProvider.set(first);
            QVERIFY(run.state->sessionLogFilter.open());
            QVERIFY(!run.state->sessionLogFilter.error());
            run.state->projectProvider.set(secondProject);
            QVERIFY(!run.state->sessionLogFilter.open());
            QVERIFY(run.state->sessionLogFilter.error());
        }
        corvane::Preferences onDisk(copyOnDisk(prefsFile_, prefsFile_ + ".disk"));
        QCOMPARE(onDisk.sessionFilterChoices(served_->path()),
                 (corvane::Preferences::SessionFilterChoices{true, false, false}));
        QCOMPARE(onDisk.sessionFilterChoices(second),
                 (corvane::Preferences::SessionFilterChoices{false, false, true}));
        // A project without stored choices gives nullopt, which differs from three choices that
        // are all off.
        QCOMPARE(onDisk.sessionFilterChoices(dir_.path() + "/unknown_server"), std::nullopt);
    }

    // The window follows the system between light and dark while it runs, unless an appearance is
    // pinned by CORVANE_THEME or the theme mode.
    void followsSystemAppearance() {
        QPalette platform = lightPlatform();
        // The lambda reads the local palette by reference, so assigning to platform changes what
        // the watcher sees. The palette therefore has to outlive the watcher, and the watcher the
        // Run. The empty second argument pins no appearance.
        SystemAppearanceWatcher watcher(Appearance::light, {}, [&platform] { return platform; });
        Run run(prefsFile_, &watcher);
        run.showActive();
        QCOMPARE(Theme::appearanceOf(*run.window), Appearance::light);

        platform = darkPlatform();
        QEvent themeChange(QEvent::ThemeChange);
        // Assigning the palette announces nothing by itself; this event is what makes the watcher
        // look again. The native window exists only because the Run has been shown.
        QCoreApplication::sendEvent(run.window->windowHandle(), &themeChange);
        QTRY_COMPARE(Theme::appearanceOf(*run.window), Appearance::dark);
        QCOMPARE(Theme::appearanceOf(QApplication::palette()), Appearance::dark);

        // An explicit theme mode wins over the system.
        run.state->themeModeProvider.set(ThemeMode::light);
        QCOMPARE(Theme::appearanceOf(*run.window), Appearance::light);
        run.state->themeModeProvider.set(ThemeMode::system);
        // The platform palette is still dark, so going back to the system mode must restore dark
        // without another event.
        QCOMPARE(Theme::appearanceOf(*run.window), Appearance::dark);

        platform = lightPlatform();
        QCoreApplication::sendEvent(run.window->windowHandle(), &themeChange);
        QTRY_COMPARE(Theme::appearanceOf(*run.window), Appearance::light);
    }

    void pinnedAppearanceIgnoresTheSystem() {
        QPalette platform = darkPlatform();
        // The pin says light while the platform is dark, so a watcher that ignored the pin would
        // have a change to report.
        SystemAppearanceWatcher watcher(Appearance::light, "light", [&platform] { return platform; });
        QSignalSpy changes(&watcher, &SystemAppearanceWatcher::appearanceChanged);
        QEvent themeChange(QEvent::ThemeChange);
        QCoreApplication::sendEvent(qApp, &themeChange);
        // Gives a delayed signal time to arrive before the count of zero is checked.
        QTest::qWait(20);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(watcher.appearance(), Appearance::light);
    }

    // The platform's palette can be read while ours covers it, and ours stays.
    void readsPlatformPaletteUnderOurs() {
        // Our palette is dark while the offscreen platform's is light, so reading the wrong one
        // would show. The second check makes sure that reading did not put the platform's palette
        // in place of ours.
        Theme::apply(Appearance::dark);
        const QPalette platform = SystemAppearanceWatcher::platformPalette();
        QCOMPARE(Theme::appearanceOf(platform), Appearance::light); // the offscreen platform's
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 Theme::palette(Appearance::dark).color(QPalette::Window));
        Theme::apply(Appearance::light);
    }

    // The code styles keep their sizes with the usual system font and grow with a larger one, as the
    // rest of the text (drawn in the system font) does.
    void fontsFollowSystemSize_data() {
        QTest::addColumn<qreal>("system");
        QTest::addColumn<qreal>("code");
        QTest::addColumn<qreal>("codeSmall");
        // At 9 and 10 points the code styles keep 10.5 and 10. At 14 the small style takes the
        // system size and the other stays half a point above it.
        QTest::newRow("9") << 9.0 << 10.5 << 10.0;
        QTest::newRow("10") << 10.0 << 10.5 << 10.0;
        QTest::newRow("14") << 14.0 << 14.5 << 14.0;
    }
    void fontsFollowSystemSize() {
        QFETCH(qreal, system);
        QFETCH(qreal, code);
        QFETCH(qreal, codeSmall);
        const QFont before = QApplication::font();
        QFont font = before;
        font.setPointSizeF(system);
        QApplication::setFont(font);
        const Fonts fonts = Fonts::of(Appearance::dark);
        // Restored before the comparisons, because a failed QCOMPARE returns at once and would
        // leave the changed font to later tests.
        QApplication::setFont(before);
        QCOMPARE(fonts.code.font.pointSizeF(), code);
        QCOMPARE(fonts.codeSmall.font.pointSizeF(), codeSmall);
    }

    // Grabs of the window at the scales of common high-density screens, each in a process of its own
    // (the scale is fixed when the application starts). grabAtScale runs in that process.
    void highDpiGrabs_data() {
        QTest::addColumn<QString>("scale");
        // The scale stays text because it goes unchanged into the environment and into the
        // picture's file name.
        QTest::newRow("1.25") << QStringLiteral("1.25");
        QTest::newRow("1.5") << QStringLiteral("1.5");
        QTest::newRow("2") << QStringLiteral("2");
    }
    void highDpiGrabs() {
        QFETCH(QString, scale);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Qt reads this variable at startup. The second one tells grabAtScale that it runs in the
        // child and which scale to expect.
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        env.insert(QStringLiteral("CORVANE_GRAB_SCALE"), scale);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Starts this same test program with one function named, so the child runs only that test,
        // but with its own initTestCase and therefore its own sample server.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("grabAtScale")});
        QVERIFY(child.waitForFinished(60000));
        // The exit code is the number of failed tests. Both output channels were merged, so the
        // message carries what the child printed.
        QVERIFY2(child.exitCode() == 0, child.readAll().constData());
    }

    // At the demo's size and at a larger one, the sessions table shows every column without a
    // horizontal scroll and the search field its whole placeholder; grabs of both main pages.
    void mainScreensFit_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1200x800") << QSize(1200, 800);
        QTest::newRow("1600x1000") << QSize(1600, 1000);
    }

    void mainScreensFit() {
        QFETCH(QSize, size);
        Run run(prefsFile_);
        run.window->resize(size);
        run.showActive();
        QTRY_VERIFY_WITH_TIMEOUT(run.sessionsLoaded(), 15000);
        SessionLogTable* table = run.sessions()->table();
        table->setCurrentIndex(table->sessionModel()->index(0, 1));
        QTRY_VERIFY(table->isVisible() && table->viewport()->width() > 0);
        int columns = 0;
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            columns += table->horizontalHeader()->sectionSize(column);
        }
        QVERIFY2(columns <= table->viewport()->width(),
                 qPrintable(
                     QStringLiteral("columns %1 px in %2 px").arg(columns).arg(table->viewport()->width())));
        QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
        QLineEdit* search = nullptr;
        for (QLineEdit* field : run.sessions()->findChildren<QLineEdit*>()) {
            if (field->placeholderText() == QLatin1String("Search sessions")) {
                search = field;
            }
        }
        QVERIFY(search);
        // The placeholder, the magnifier and the clear mark.
        const int needed = search->fontMetrics().horizontalAdvance(search->placeholderText()) + 2 * 24;
        QVERIFY2(search->width() >= needed,
                 qPrintable(QStringLiteral("search field %1 px, needs %2").arg(search->width()).arg(needed)));
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        grabBoth(*run.window, QStringLiteral("main_window-sessions-") + tag);
        QTest::keyClick(run.window.get(), Qt::Key_2, Qt::ControlModifier);
        QTRY_VERIFY(run.health() && run.health()->isVisible());
        QTest::qWait(300);
        grabBoth(*run.window, QStringLiteral("main_window-health-") + tag);
    }

    void grabAtScale() {
        const QByteArray scaleText = qgetenv("CORVANE_GRAB_SCALE");
        // The slot is also part of the ordinary run, where the variable is not set and there is
        // nothing to grab.
        if (scaleText.isEmpty()) {
            QSKIP("run by highDpiGrabs in a process of its own");
        }
        const double scale = scaleText.toDouble();
        Run run(prefsFile_);
        run.window->resize(1000, 640);
        run.showActive();
        // Confirms that the scale factor took effect before any picture is compared.
        QCOMPARE(run.window->devicePixelRatioF(), scale);
        QTRY_VERIFY_WITH_TIMEOUT(run.sessionsLoaded(), 15000);
        SessionLogTable* table = run.sessions()->table();
        table->setCurrentIndex(table->sessionModel()->index(0, 1));
        QTest::qWait(50);
        const QPixmap grab = run.window->grab();
        QCOMPARE(grab.devicePixelRatio(), scale);
        // The grab is measured in device pixels: a window 1000 wide gives 1250 at scale 1.25 and
        // 2000 at scale 2.
        QCOMPARE(grab.width(), qRound(run.window->width() * scale));
        grabBoth(*run.window, QStringLiteral("main_window-scale-%1").arg(QString::fromLatin1(scaleText)));
    }

private:
    // Saves the widget in light and in dark under name-light and name-dark. Events are processed
    // after each change of theme so that the widget is restyled before the picture, and the
    // application is left light.
    static void grabBoth(QWidget& widget, const QString& name) {
        Theme::apply(Appearance::light);
        QCoreApplication::processEvents();
        QVERIFY(saveScreenshot(widget, name + "-light"));
        Theme::apply(Appearance::dark);
        QCoreApplication::processEvents();
        QVERIFY(saveScreenshot(widget, name + "-dark"));
        Theme::apply(Appearance::light);
        QCoreApplication::processEvents();
    }

    // Optional so that creating the test object does not start the server; initTestCase does that.
    std::optional<ServedProject> served_;
    // Holds the preferences files and their copies as well as the second project; it is removed
    // when the test object is destroyed.
    QTemporaryDir dir_;
    QString prefsFile_;
    int runs_ = 0;
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDesktop)
#include "tst_views_desktop.moc"
