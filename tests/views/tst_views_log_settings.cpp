/*
 * Drives the log settings dialog, its override editor and the status line for running saves with
 * mouse, keys and accessibility calls, against sample server processes. A test usually starts a
 * state on a server's project, opens the dialog, waits until the settings have loaded and finds
 * its controls by the text a user sees. Edits are checked in the settings object the dialog shares
 * with the test, and what was saved is checked by opening a new dialog. Tests that save or clear
 * run a server of their own; the others share one, so they must leave its data alone. A dialog
 * deletes itself when it closes, so tests that go on afterwards watch it through a QPointer.
 */
#include "extensions/runtime_settings_extension.h"
#include "protocol/service/runtime_settings.h"
#include "views/common/error_container.h"
#include "views/common/plain_label.h"
#include "views/dialogs/log_settings_dialog.h"
#include "views/dialogs/log_settings_list_delegate.h"
#include "views/dialogs/log_settings_list_model.h"
#include "views/dialogs/log_settings_list_view.h"
#include "views/dialogs/log_settings_override_dialog.h"
#include "views/logs/log_viewer.h"
#include "views/logs/session_log_filter_panel.h"
#include "views/logs/session_log_table.h"
#include "views/navigation/log_settings_status.h"

#include "sample_server_process.h"
#include "view_test_support.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>
#include <QUuid>

#include <functional>
#include <memory>

using namespace corvane;
using namespace views_test;

namespace {

// A sample server with its demo project in a temporary folder. The service secret is made up per run
// and only handed to the server and its project file; a restart on the same port keeps both, so a
// connection made earlier keeps working.
class ServerProject {
public:
    // start runs in the body, when the folder, the secret and the zero port are already set up; it
    // reads all three.
    ServerProject()
        : secret_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
        start();
    }

    // Serves both the first start and a restart. At first port_ is 0, so no port is passed and the
    // one the server reports is kept; later calls ask for that same port. The extra options hold
    // for this run only: a plain start() brings back a server without them.
    void start(const QStringList& extra = {}) {
        // The old process must be gone before the new one starts, since both use the same port.
        server_.reset();
        QStringList arguments{"--service-secret", secret_, "--write-project", dir_.path()};
        if (port_ > 0) {
            arguments << "--port" << QString::number(port_);
        }
        server_ = std::make_unique<SampleServerProcess>(arguments + extra);
        port_ = server_->port();
    }
    void stop() { server_.reset(); }

    // False after stop, and also when a process was started but reported no port.
    bool running() const { return server_ && server_->port() > 0; }
    QString project() const { return dir_.path() + "/shop_server"; }

private:
    // Declared first and so destroyed last: the server process ends before its project folder is
    // removed.
    QTemporaryDir dir_;
    QString secret_;
    // 0 until a first start has reported a port.
    int port_ = 0;
    std::unique_ptr<SampleServerProcess> server_;
};

// Returns the first visible descendant that fits, or null. Hidden ones are skipped for a reason:
// editors of an earlier selection can still be waiting for deletion and hold controls with the
// same texts.
template <class W> W* visibleChild(const QWidget* root, const std::function<bool(W*)>& match) {
    for (W* w : root->findChildren<W*>()) {
        if (w->isVisible() && match(w)) {
            return w;
        }
    }
    return nullptr;
}

// The text must match in full, so "Save" does not find the "Save for…" button.
QPushButton* button(const QWidget* root, const QString& text) {
    return visibleChild<QPushButton>(root, [&](QPushButton* b) { return b->text() == text; });
}
QCheckBox* checkBox(const QWidget* root, const QString& text) {
    return visibleChild<QCheckBox>(root, [&](QCheckBox* b) { return b->text() == text; });
}
// Fields carry no text of their own to go by, so they are found by accessible name.
QLineEdit* field(const QWidget* root, const QString& name) {
    return visibleChild<QLineEdit>(root, [&](QLineEdit* e) { return e->accessibleName() == name; });
}
// Relies on the same skipping of hidden widgets: the box found belongs to the editor now shown, so
// it has to be fetched again after another row is chosen.
QComboBox* levelBox(const QWidget* root) {
    return visibleChild<QComboBox>(root, [](QComboBox* b) { return b->accessibleName() == "Log level"; });
}
LogSettingsListView* listView(const QWidget* root) {
    return visibleChild<LogSettingsListView>(root, [](LogSettingsListView*) { return true; });
}
// A row of the list on the left, found by its text; invalid when it is not listed.
QModelIndex listRow(const QWidget* root, const QString& text) {
    LogSettingsListView* view = listView(root);
    if (!view) {
        return {};
    }
    // Searches from the first row, compares the whole text and stops at the first hit, so
    // "product" does not find "product.search".
    const QModelIndexList found =
        view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : found.first();
}
// Clicks the row's text, as a user picks it.
void clickRow(const QWidget* root, const QString& text) {
    LogSettingsListView* view = listView(root);
    const QModelIndex index = listRow(root, text);
    QVERIFY2(view && index.isValid(), qPrintable(text));
    // The click goes to a point in the viewport. The rectangle of a row scrolled out of sight lies
    // outside it, and the click would miss.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}
// The rows of the list and its headers, top to bottom.
QStringList listTexts(const QWidget* root) {
    LogSettingsListView* view = listView(root);
    QStringList texts;
    // Without a visible list the condition is false at once and the result is empty, so a
    // comparison fails instead of crashing.
    for (int row = 0; view && row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        // Headers are told from rows by not being selectable, and get a "# " in front. The
        // expected lists can then show the grouping: "# Endpoint overrides" followed by "order".
        const bool header = !(index.flags() & Qt::ItemIsSelectable);
        texts << (header ? "# " : "") + index.data().toString();
    }
    return texts;
}
// The pointer over a point of the list: the hover event Qt sends to the viewport. Synthetic pointer
// moves of the offscreen platform do not reliably produce it.
void hoverList(LogSettingsListView* view, const QPoint& at) {
    // The old position (-1, -1) lies outside the viewport, as if the pointer had just come in.
    QHoverEvent move(QEvent::HoverMove, at, view->viewport()->mapToGlobal(at), QPointF(-1, -1));
    QApplication::sendEvent(view->viewport(), &move);
}
// The close mark of a row, where the delegate draws it.
QPoint closeMarkOf(LogSettingsListView* view, const QModelIndex& index) {
    // Asks the same geometry code for the mark that draws the row, so the tests do not repeat its
    // measures and follow a change of layout.
    return LogSettingsRowGeometry::of(view->visualRect(index),
                                      index.data(LogSettingsListModel::KindRole).toInt())
        .closeMark.center();
}

// What a screen reader announces for the control. On Linux a drop-down's accessible name is its
// current entry; it is labelled by the label it is the buddy of.
QString accessibleName(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    if (!iface) {
        return {};
    }
    if (qobject_cast<QComboBox*>(w)) {
        // The first label relation decides. For the level box this gives the visible label "Log
        // level:" with its colon, whereas levelBox compares the accessibleName property, which has
        // none. A drop-down without a label gives an empty name, and accessibleNames reports that
        // as a failure.
        for (const auto& [other, relation] : iface->relations(QAccessible::Label)) {
            return other->text(QAccessible::Name);
        }
        return {};
    }
    return iface->text(QAccessible::Name);
}

// The field of a LogSettings by its record name.
double settingsValue(const LogSettings& s, const QString& name) {
    // Levels and switches are turned into numbers, so one form of expectation serves all fields: 0
    // or 1 for a switch, the enum value for the level, seconds for a duration.
    if (name == "logLevel")
        return double(s.logLevel);
    if (name == "logAllSessions")
        return s.logAllSessions;
    if (name == "logFailedSessions")
        return s.logFailedSessions;
    if (name == "logSlowSessions")
        return s.logSlowSessions;
    if (name == "logStreamingSessionsContinuously")
        return s.logStreamingSessionsContinuously;
    if (name == "logAllQueries")
        return s.logAllQueries;
    if (name == "logFailedQueries")
        return s.logFailedQueries;
    if (name == "logSlowQueries")
        return s.logSlowQueries;
    if (name == "slowSessionDuration")
        return s.slowSessionDuration;
    if (name == "slowQueryDuration")
        return s.slowQueryDuration;
    // A misspelt field name in a data row ends the whole run at once, so it cannot pass as a value
    // of zero.
    qFatal("unknown settings field %s", qPrintable(name));
}

} // namespace

class TestLogSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<ServerProject> shared_; // for tests that save nothing and clear nothing

    // Opens the dialog over `parent` and waits until the settings are loaded.
    static LogSettingsDialog* open(AppState& state, QWidget& parent) {
        showLogSettingsDialog(state, &parent);
        // Finds one dialog below the parent. A test that opens a second one waits with closes
        // first, so that the old dialog cannot be found in its place.
        auto* dialog = parent.findChild<LogSettingsDialog*>();
        // On a timeout the dialog is returned all the same, with a warning; that is why callers
        // check loadedSettings as well as the pointer.
        if (dialog && !QTest::qWaitFor([dialog] { return dialog->loadedSettings() != nullptr; }, 10000)) {
            qWarning("The settings did not load");
        }
        return dialog;
    }

    // Waits up to ten seconds for the dialog to be destroyed, not merely hidden. Saving closes it
    // only after the server has answered.
    static bool closes(QPointer<LogSettingsDialog> dialog) {
        return QTest::qWaitFor([&] { return dialog.isNull(); }, 10000);
    }

    // Works for any drop-down, the endpoint and method boxes included. It moves with arrow keys,
    // one entry per press, so the box changes as it does for a user: from index 1 to 3 takes two
    // Downs. Each entry passed on the way is selected for a moment too.
    static void chooseLevel(QComboBox* box, const QString& text) {
        box->setFocus();
        const int target = box->findText(text);
        QVERIFY2(target >= 0, qPrintable(text));
        // Fifty presses are the limit, so a box that does not follow the keys cannot hang the
        // test.
        for (int guard = 0; box->currentIndex() != target && guard < 50; ++guard) {
            QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        }
    }

    // The override editor opened from "Add Override": chooses endpoint and method, then "Add".
    static void addThroughEditor(LogSettingsDialog* dialog, const QString& endpoint, const QString& method) {
        QTest::mouseClick(button(dialog, "Add Override"), Qt::LeftButton);
        auto* editor = dialog->findChild<LogSettingsOverrideDialog*>();
        QVERIFY(editor && editor->isVisible());
        // The first drop-down found is the endpoint box and the second the method box, so these
        // lookups depend on the order in which the editor creates them.
        auto* endpoints = editor->findChild<QComboBox*>();
        // The endpoints come from the server's catalogue and may arrive after the editor has
        // opened.
        QTRY_VERIFY(endpoints->findText(endpoint) >= 0);
        chooseLevel(endpoints, endpoint);
        auto* methods = editor->findChildren<QComboBox*>().at(1);
        // Only after the endpoint: choosing one fills the method box with that endpoint's methods
        // and sets it back to "Any".
        chooseLevel(methods, method);
        // The editor deletes itself once it closes, so its end is watched through this pointer and
        // not through the plain one.
        QPointer<LogSettingsOverrideDialog> gone(editor);
        QTest::mouseClick(button(editor, "Add"), Qt::LeftButton);
        QTRY_VERIFY(gone.isNull());
    }

private Q_SLOTS:
    void initTestCase() {
        shared_ = std::make_unique<ServerProject>();
        QVERIFY(shared_->running());
    }

    // Edits reach the server and come back on the next opening; Cancel throws edits away.
    void saveAndCancel() {
        // This test saves, so it must not use the shared server.
        ServerProject server;
        QVERIFY(server.running());
        Fixture f;
        AppState& state = f.start({server.project()}, server.project());
        QWidget parent;
        parent.show();

        LogSettingsDialog* dialog = open(state, parent);
        QVERIFY(dialog && dialog->loadedSettings());
        QVERIFY(listRow(dialog, "Global").isValid());
        QCOMPARE(levelBox(dialog)->currentText(), QStringLiteral("Info"));
        chooseLevel(levelBox(dialog), "Error");
        clickRow(dialog, "order");
        // Waits for the editor of "order". The global settings have this box unticked, so a ticked
        // one shows that the new editor is in place.
        QTRY_VERIFY(checkBox(dialog, "Log all sessions") &&
                    checkBox(dialog, "Log all sessions")->isChecked());
        QTest::mouseClick(checkBox(dialog, "Log all sessions"), Qt::LeftButton);
        QLineEdit* slowQuery = field(dialog, "Slow query duration (ms)");
        // Selecting the text first makes the typing replace the old number. The field counts in
        // milliseconds and the record in seconds, so 250 is expected back as 0.25 below.
        slowQuery->selectAll();
        QTest::keyClicks(slowQuery, "250");
        QTest::mouseClick(button(dialog, "Save"), Qt::LeftButton);
        // From here dialog points to a deleted object until the next line that sets it.
        QVERIFY(closes(dialog));

        dialog = open(state, parent);
        QVERIFY(dialog && dialog->loadedSettings());
        // A new dialog begins with the global settings; the row chosen in the last one is not
        // remembered.
        QCOMPARE(dialog->selectedOverride(), nullptr);
        QCOMPARE(levelBox(dialog)->currentText(), QStringLiteral("Error"));
        clickRow(dialog, "order");
        QTRY_VERIFY(field(dialog, "Slow query duration (ms)"));
        QCOMPARE(field(dialog, "Slow query duration (ms)")->text(), QStringLiteral("250"));
        QVERIFY(!checkBox(dialog, "Log all sessions")->isChecked());
        QCOMPARE(dialog->loadedSettings()->logSettingsOverrides.at(0)->logSettings->slowQueryDuration, 0.25);

        // Edits, then Cancel: the next opening shows the server's values.
        QTest::mouseClick(checkBox(dialog, "Log all sessions"), Qt::LeftButton);
        addThroughEditor(dialog, "cart", "Any");
        QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
        QVERIFY(closes(dialog));
        dialog = open(state, parent);
        QVERIFY(dialog && dialog->loadedSettings());
        // The list is the one the server started with: "cart" is missing, although it had been
        // added before Cancel.
        QCOMPARE(listTexts(dialog), (QStringList{"Global", "# Endpoint overrides", "order",
                                                 "# Method overrides", "product.search"}));
        clickRow(dialog, "order");
        QTRY_VERIFY(checkBox(dialog, "Log all sessions"));
        QVERIFY(!checkBox(dialog, "Log all sessions")->isChecked());
        // Esc acts as Cancel.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(closes(dialog));
    }

    // A failed save keeps the dialog and every edit and says why; once the server is back, Save works.
    void saveFailsThenSucceeds() {
        ServerProject server;
        QVERIFY(server.running());
        Fixture f;
        AppState& state = f.start({server.project()}, server.project());
        QWidget parent;
        parent.show();
        // Counts the signal that makes session pages reload; the failed clear further down must
        // not send it.
        QSignalSpy cleared(&state.logSettingsActivity(), &LogSettingsActivity::logsCleared);
        LogSettingsDialog* dialog = open(state, parent);
        QVERIFY(dialog && dialog->loadedSettings());
        // Kept to show two things after the failure: the dialog still holds this same object, and
        // the edits are still in it.
        const std::shared_ptr<RuntimeSettings> edited = dialog->loadedSettings();
        chooseLevel(levelBox(dialog), "Warning");
        QTest::mouseClick(checkBox(dialog, "Log slow sessions"), Qt::LeftButton);

        // The restart keeps port and secret, so the open dialog now talks to a server that answers
        // with status 500. The delay of 300 ms keeps the call running while the checks below look
        // at the disabled buttons.
        server.start({"--fail-status", "500", "--delay-ms", "300"});
        QVERIFY(server.running());
        QTest::mouseClick(button(dialog, "Save"), Qt::LeftButton);
        // While the call runs nothing starts a second one, and Cancel stays (see closingLetsCallsGoOn).
        for (const char* text : {"Save", "Add Override", "Clear Logs"}) {
            QVERIFY2(!button(dialog, text)->isEnabled(), text);
        }
        QVERIFY(button(dialog, "Cancel")->isEnabled());
        QVERIFY(dialog->isBusy());
        // A dialog that closed on the failure would be gone: watched, so that the test fails rather
        // than crashes then.
        const QPointer<LogSettingsDialog> watched(dialog);
        auto errorShown = [watched](const QString& start) -> ErrorContainer* {
            if (!watched) {
                return nullptr;
            }
            return visibleChild<ErrorContainer>(
                watched, [&](ErrorContainer* e) { return e->text().startsWith(start); });
        };
        // The wait also ends when the dialog is gone. The next check then fails at once instead of
        // after ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(errorShown("Saving failed: ") || !watched, 10000);
        QVERIFY(watched);
        QVERIFY(errorShown("Saving failed: "));
        QVERIFY2(errorShown("Saving failed: ")->text().contains("statusCode = 500"),
                 qPrintable(errorShown("Saving failed: ")->text()));
        QVERIFY(dialog->isVisible());
        // The same pointer as before, so the failed save has neither reloaded nor replaced the
        // settings.
        QCOMPARE(dialog->loadedSettings(), edited);
        QCOMPARE(edited->logSettings->logLevel, LogLevel::warning);
        QCOMPARE(levelBox(dialog)->currentText(), QStringLiteral("Warning"));
        QVERIFY(!checkBox(dialog, "Log slow sessions")->isChecked());
        for (const char* text : {"Save", "Cancel", "Add Override", "Clear Logs"}) {
            QVERIFY2(button(dialog, text)->isEnabled(), text);
        }
        QVERIFY(saveScreenshot(*dialog, "log_settings_save_failed-light"));

        // A failed clear says so and does not reload the sessions.
        QTest::mouseClick(button(dialog, "Clear Logs"), Qt::LeftButton);
        QDialog* confirm = nullptr;
        QTRY_VERIFY((confirm = visibleChild<QDialog>(
                         dialog, [](QDialog* d) { return d->windowTitle() == "Clear Logs"; })));
        QTest::mouseClick(button(confirm, "Clear"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(errorShown("Clearing the logs failed: "), 10000);
        // The new error takes the place of the old one; the two do not pile up.
        QVERIFY(!errorShown("Saving failed: "));
        QCOMPARE(cleared.count(), 0);
        QVERIFY(dialog->isVisible());

        // No extra options this time, so the server answers normally again on the same port.
        server.start();
        QVERIFY(server.running());
        QTest::mouseClick(button(dialog, "Save"), Qt::LeftButton);
        QVERIFY(closes(watched));
        dialog = open(state, parent);
        QVERIFY(dialog && dialog->loadedSettings());
        QCOMPARE(levelBox(dialog)->currentText(), QStringLiteral("Warning"));
        QVERIFY(!checkBox(dialog, "Log slow sessions")->isChecked());
    }

    // "Clear Logs": Cancel leaves the server alone; Clear empties its log and reloads the sessions.
    // "Clear Logs" from the sessions page: Cancel leaves the server alone; Clear empties its log and
    // the page behind the dialog reloads to an empty table.
    void clearLogs() {
        // A server of its own, because clearing empties its log for good.
        ServerProject server;
        QVERIFY(server.running());
        Fixture f;
        AppState& state = f.start({server.project()}, server.project());
        LogViewer page(state);
        page.resize(1000, 700);
        page.show();
        // -1 stands for "no table at the moment". Without it a page that is still loading would
        // look the same as an empty table, and the wait for 0 rows after the clear could end too
        // early.
        auto rows = [&page] { return page.table() ? page.table()->model()->rowCount() : -1; };
        QTRY_VERIFY_WITH_TIMEOUT(rows() > 0, 10000);

        QTest::mouseClick(button(page.filterPanel(), "Log Settings"), Qt::LeftButton);
        auto* dialog = page.findChild<LogSettingsDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->loadedSettings(), 10000);
        // Looks the question up anew on each call and gives null once it is hidden, so it serves
        // to wait both for its coming and for its going.
        auto confirmation = [dialog] {
            return visibleChild<QDialog>(dialog, [](QDialog* d) { return d->windowTitle() == "Clear Logs"; });
        };
        QTest::mouseClick(button(dialog, "Clear Logs"), Qt::LeftButton);
        QTRY_VERIFY(confirmation());
        QDialog* confirm = confirmation();
        QCOMPARE(confirm->width(), 300);
        QVERIFY(visibleLabel(confirm, "Are you sure you want to clear all logs?"));
        QVERIFY(button(confirm, "Clear")->isDefault());
        // Taken before the two refusals, so one comparison after both can show that neither caused
        // a fetch.
        const std::uint64_t fetches = page.sessionLogState().sessionLogProvider.generation();
        QTest::mouseClick(button(confirm, "Cancel"), Qt::LeftButton);
        QTRY_VERIFY(!confirmation());
        // A click outside the question, on the dialog behind it (through the window system, as a
        // person's click comes), counts as neither answer.
        QTest::mouseClick(button(dialog, "Clear Logs"), Qt::LeftButton);
        QTRY_VERIFY(confirmation());
        // Sent to the window and not to a widget, so it takes the way of a real click through the
        // window system. The point lies inside the dialog, which is 600 wide.
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, QPoint(300, 100));
        QTRY_VERIFY(!confirmation());
        QVERIFY(dialog->isVisible());
        // A reload started by mistake would come a little later; without the pause the comparison
        // could be made before it.
        QTest::qWait(200);
        QCOMPARE(page.sessionLogState().sessionLogProvider.generation(), fetches); // not reloaded
        page.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(rows() > 0, 10000); // and the server still has its sessions

        QTest::mouseClick(button(dialog, "Clear Logs"), Qt::LeftButton);
        QTRY_VERIFY(confirmation());
        QTest::mouseClick(button(confirmation(), "Clear"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(rows(), 0, 10000);
        QVERIFY(dialog->isVisible());
        // A clear that worked leaves no error on show.
        QVERIFY(!visibleChild<ErrorContainer>(dialog, [](ErrorContainer*) { return true; }));

        // A dialog opened elsewhere (Ctrl+, over the window) reloads this page too.
        QWidget elsewhere;
        elsewhere.show();
        LogSettingsDialog* other = open(state, elsewhere);
        QVERIFY(other && other->loadedSettings());
        // The table is already empty, so the number of rows cannot show a reload; the generation
        // can.
        const std::uint64_t beforeOther = page.sessionLogState().sessionLogProvider.generation();
        QTest::mouseClick(button(other, "Clear Logs"), Qt::LeftButton);
        QDialog* otherConfirm = nullptr;
        QTRY_VERIFY((otherConfirm = visibleChild<QDialog>(
                         other, [](QDialog* d) { return d->windowTitle() == "Clear Logs"; })));
        QTest::mouseClick(button(otherConfirm, "Clear"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page.sessionLogState().sessionLogProvider.generation() > beforeOther, 10000);
    }

    // A row names the list entry to select, the steps to take in its editor and what must hold
    // afterwards. The numbers are those of settingsValue, so durations are in seconds although the
    // fields show milliseconds. Nothing is saved, so each row starts from the same settings on the
    // shared server.
    void editorRules_data() {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("expected");
        // Steps: "click BOX", "level NAME", "type FIELD|TEXT", "clear FIELD", "paste FIELD|TEXT".
        // Expected: "BOX: on|off enabled|disabled", "field FIELD|TEXT", "value RECORD-FIELD|NUMBER".
        QTest::newRow("all sessions ticks and greys the two")
            << "Global"
            << QStringList{"click Log failed sessions", "click Log slow sessions", "click Log all sessions"}
            << QStringList{"Log all sessions: on enabled",   "Log failed sessions: on disabled",
                           "Log slow sessions: on disabled", "value logFailedSessions|1",
                           "value logSlowSessions|1",        "value logAllSessions|1"};
        // The two boxes that "Log all sessions" had greyed become usable again and stay ticked.
        QTest::newRow("unticking all sessions changes nothing else")
            << "order" << QStringList{"click Log all sessions"}
            << QStringList{"Log all sessions: off enabled", "Log failed sessions: on enabled",
                           "Log slow sessions: on enabled", "value logAllSessions|0"};
        // Differs from the sessions: here the two boxes are only greyed. The first click turns
        // failed queries off, and "Log all queries" leaves that 0 and the 1 of slow queries as
        // they are.
        QTest::newRow("all queries only greys its two")
            << "Global" << QStringList{"click Log failed queries", "click Log all queries"}
            << QStringList{"Log all queries: on enabled",   "Log failed queries: off disabled",
                           "Log slow queries: on disabled", "value logFailedQueries|0",
                           "value logSlowQueries|1",        "value logAllQueries|1"};
        // On and off again: both boxes come back enabled and still ticked, since their values were
        // not touched.
        QTest::newRow("unticking all queries")
            << "Global" << QStringList{"click Log all queries", "click Log all queries"}
            << QStringList{"Log failed queries: on enabled", "Log slow queries: on enabled",
                           "value logAllQueries|0"};
        // No steps: the check is on what the editor shows for a method override as it opens. Its
        // box stays ticked although it cannot be used.
        QTest::newRow("method override greys streaming")
            << "product.search" << QStringList{}
            << QStringList{"Continuous stream logging: on disabled", "field Slow session duration (ms)|500"};
        QTest::newRow("endpoint override streams")
            << "order" << QStringList{"click Continuous stream logging"}
            << QStringList{"Continuous stream logging: off enabled",
                           "value logStreamingSessionsContinuously|0"};
        QTest::newRow("global streams")
            << "Global" << QStringList{} << QStringList{"Continuous stream logging: on enabled"};
        // Typing 1500 writes 1.5. Emptying the field afterwards writes nothing, so the record
        // keeps 1.5 while the field shows no text.
        QTest::newRow("1500 ms is 1.5 s, an empty field keeps it")
            << "Global"
            << QStringList{"clear Slow query duration (ms)", "type Slow query duration (ms)|1500",
                           "clear Slow query duration (ms)"}
            << QStringList{"value slowQueryDuration|1.5", "field Slow query duration (ms)|"};
        // The record follows the typing: 7 gives 0.007, then 75 gives 0.075.
        QTest::newRow("session duration")
            << "product.search"
            << QStringList{"clear Slow session duration (ms)", "type Slow session duration (ms)|75"}
            << QStringList{"value slowSessionDuration|0.075"};
        // The text is refused as a whole; its digits are not picked out. The field stays empty,
        // and the record keeps the 1 it had before the field was cleared.
        QTest::newRow("pasted letters write nothing")
            << "Global"
            << QStringList{"clear Slow session duration (ms)", "paste Slow session duration (ms)|12a3"}
            << QStringList{"field Slow session duration (ms)|", "value slowSessionDuration|1"};
        // The paste goes to the end of "1000" and would make "1000-5", which is refused, so text
        // and value stay as they were.
        QTest::newRow("pasted minus writes nothing")
            << "Global" << QStringList{"paste Slow query duration (ms)|-5"}
            << QStringList{"field Slow query duration (ms)|1000", "value slowQueryDuration|1"};
        // Typed characters are judged one by one: "x" and "." are dropped and "5" goes to the end
        // of "1000". That makes 10005 ms, or 10.005 s.
        QTest::newRow("typed letters are refused")
            << "Global" << QStringList{"type Slow query duration (ms)|x.5"}
            << QStringList{"field Slow query duration (ms)|10005", "value slowQueryDuration|10.005"};
        // The tenth digit is dropped, which leaves 123456789 ms, or 123456.789 s.
        QTest::newRow("at most nine digits")
            << "Global"
            << QStringList{"clear Slow session duration (ms)", "type Slow session duration (ms)|1234567890"}
            << QStringList{"field Slow session duration (ms)|123456789",
                           "value slowSessionDuration|123456.789"};
        // The record holds the level as a number, and Fatal is 4.
        QTest::newRow("level") << "product.search" << QStringList{"level Fatal"}
                               << QStringList{"value logLevel|4"};
    }

    void editorRules() {
        QFETCH(QString, select);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, expected);
        Fixture f;
        AppState& state = f.start({shared_->project()}, shared_->project());
        QWidget parent;
        parent.show();
        LogSettingsDialog* dialog = open(state, parent);
        QVERIFY(dialog && dialog->loadedSettings());
        clickRow(dialog, select);
        QTRY_COMPARE(listView(dialog)->currentIndex(), listRow(dialog, select));
        // The record behind the chosen row: that of the override, or the global one when none is
        // selected. The dialog edits this very object, so the expectations can read it without
        // saving.
        const std::shared_ptr<LogSettings> edited = dialog->selectedOverride()
                                                        ? dialog->selectedOverride()->logSettings
                                                        : dialog->loadedSettings()->logSettings;
        // Makes sure that the record taken above belongs to the row asked for; otherwise the steps
        // would be checked against the wrong settings.
        QCOMPARE(dialog->selectedOverride() == nullptr, select == "Global");

        for (const QString& step : steps) {
            // Splits a step into its parts: "type Slow query duration (ms)|1500" gives the verb
            // "type", the name "Slow query duration (ms)" and the text "1500". A step without a
            // bar, such as "level Fatal", has an empty text.
            const QString verb = step.section(' ', 0, 0);
            const QString rest = step.section(' ', 1);
            const QString name = rest.section('|', 0, 0);
            const QString text = rest.section('|', 1);
            if (verb == "click") {
                QVERIFY2(checkBox(dialog, name), qPrintable(step));
                QTest::mouseClick(checkBox(dialog, name), Qt::LeftButton);
            } else if (verb == "level") {
                chooseLevel(levelBox(dialog), name);
            } else {
                QLineEdit* edit = field(dialog, name);
                QVERIFY2(edit, qPrintable(step));
                if (verb == "type") {
                    edit->setFocus();
                    // Puts the caret at the end and selects nothing, so the text is added to what
                    // is there. A step that wants to replace it needs a "clear" before.
                    edit->end(false);
                    QTest::keyClicks(edit, text);
                } else if (verb == "clear") {
                    edit->selectAll();
                    QTest::keyClick(edit, Qt::Key_Backspace);
                } else if (verb == "paste") {
                    QGuiApplication::clipboard()->setText(text);
                    // Checks that the clipboard took the text. If it had not, the rows that expect
                    // a refused paste would pass for the wrong reason.
                    QCOMPARE(QGuiApplication::clipboard()->text(), text);
                    edit->setFocus();
                    edit->end(false);
                    QTest::keySequence(edit, QKeySequence::Paste);
                } else {
                    // An unknown verb fails the row, so a typing error in the table cannot be
                    // skipped silently.
                    QFAIL(qPrintable(step));
                }
            }
        }

        for (const QString& expectation : expected) {
            if (expectation.startsWith("field ")) {
                // Cuts off "field ", which is six characters long; "value " below has the same
                // length.
                const QString rest = expectation.mid(6);
                QLineEdit* edit = field(dialog, rest.section('|', 0, 0));
                QVERIFY2(edit, qPrintable(expectation));
                QCOMPARE(edit->text(), rest.section('|', 1));
            } else if (expectation.startsWith("value ")) {
                const QString rest = expectation.mid(6);
                const double actual = settingsValue(*edited, rest.section('|', 0, 0));
                // qFuzzyCompare compares relative to the size of the numbers and does not work
                // against zero. With 1 added to both sides, an expected 0 becomes a comparison of
                // 1 with 1.
                QVERIFY2(qFuzzyCompare(1.0 + actual, 1.0 + rest.section('|', 1).toDouble()),
                         qPrintable(expectation + " but is " + QString::number(actual)));
            } else {
                QCheckBox* box = checkBox(dialog, expectation.section(':', 0, 0));
                QVERIFY2(box, qPrintable(expectation));
                // What follows the colon, such as "on disabled", put together from the box in the
                // same form below.
                const QString state = expectation.section(": ", 1);
                QCOMPARE(QString("%1 %2").arg(box->isChecked() ? "on" : "off",
                                              box->isEnabled() ? "enabled" : "disabled"),
                         state);
            }
        }
    }

    // Adding, selecting, sorting and deleting overrides through the list and the override editor.
    void overrides() {
        Fixture f;
        AppState& state = f.start({shared_->project()}, shared_->project());
        QWidget parent;
        parent.show();
        LogSettingsDialog* dialog = open(state, parent);
        QVERIFY(dialog && dialog->loadedSettings());
        // The object the dialog edits. Nothing is saved in this test, so the changes stay in it
        // and the shared server keeps its two overrides.
        const std::shared_ptr<RuntimeSettings> settings = dialog->loadedSettings();
        QCOMPARE(listTexts(dialog), (QStringList{"Global", "# Endpoint overrides", "order",
                                                 "# Method overrides", "product.search"}));
        QCOMPARE(dialog->selectedOverride(), nullptr);

        // An override that exists is selected, nothing is added.
        const auto search = settings->logSettingsOverrides.at(1);
        addThroughEditor(dialog, "product", "search");
        QCOMPARE(settings->logSettingsOverrides.size(), std::size_t(2));
        QCOMPARE(dialog->selectedOverride(), search);
        QCOMPARE(levelBox(dialog)->currentText(), QStringLiteral("Warning"));

        // The endpoint "product" after its method "product.search": sorted, filed under its header, and
        // showing the defaults of a new override.
        addThroughEditor(dialog, "product", "Any");
        QCOMPARE(settings->logSettingsOverrides.size(), std::size_t(3));
        QStringList names;
        for (const auto& o : settings->logSettingsOverrides) {
            // Joins endpoint and method with a dot, as the list shows them; an override without a
            // method is the bare endpoint name.
            names << QString::fromStdString(o->endpoint.value_or("") + (o->method ? "." + *o->method : ""));
        }
        // The record itself is sorted, not only the list on screen: "product" was added last but
        // comes before "product.search".
        QCOMPARE(names, (QStringList{"order", "product", "product.search"}));
        QCOMPARE(listTexts(dialog), (QStringList{"Global", "# Endpoint overrides", "order", "product",
                                                 "# Method overrides", "product.search"}));
        QVERIFY(dialog->selectedOverride());
        QCOMPARE(dialog->selectedOverride()->endpoint, std::optional<std::string>("product"));
        QCOMPARE(dialog->selectedOverride()->method, std::nullopt);
        QCOMPARE(dialog->selectedOverride()->module, std::nullopt);
        // Waits for the editor of the new override: the one shown before, for "product.search",
        // has the level Warning.
        QTRY_COMPARE(levelBox(dialog)->currentText(), QStringLiteral("Info"));
        for (const char* on : {"Log failed sessions", "Log slow sessions", "Continuous stream logging",
                               "Log failed queries", "Log slow queries"}) {
            QVERIFY2(checkBox(dialog, on)->isChecked(), on);
        }
        for (const char* off : {"Log all sessions", "Log all queries"}) {
            QVERIFY2(!checkBox(dialog, off)->isChecked(), off);
        }
        QCOMPARE(field(dialog, "Slow session duration (ms)")->text(), QStringLiteral("1000"));
        QCOMPARE(field(dialog, "Slow query duration (ms)")->text(), QStringLiteral("1000"));

        // A method of another endpoint sorts by its display name too.
        addThroughEditor(dialog, "cart", "get");
        QCOMPARE(listTexts(dialog), (QStringList{"Global", "# Endpoint overrides", "order", "product",
                                                 "# Method overrides", "cart.get", "product.search"}));

        // Deleting the selected override with its close mark shows the global settings. The mark is
        // drawn only while the pointer is over the row.
        LogSettingsListView* view = listView(dialog);
        clickRow(dialog, "product");
        QTRY_COMPARE(dialog->selectedOverride()->endpoint, std::optional<std::string>("product"));
        // Worked out while the row is still there; the same point serves for the hover, the
        // pictures and the click.
        const QPoint mark = closeMarkOf(view, listRow(dialog, "product"));
        QVERIFY(view->visualRect(listRow(dialog, "product")).contains(mark));
        auto markPixels = [&] {
            // A square of 12 by 12 pixels with the mark in its middle, so that changes elsewhere
            // in the list do not count.
            return view->viewport()->grab(QRect(mark - QPoint(6, 6), QSize(12, 12))).toImage();
        };
        // The pointer goes to another row first, so the first picture surely shows the place
        // without its mark. Only the second hover should make a difference.
        hoverList(view, view->visualRect(listRow(dialog, "order")).center());
        const QImage unmarked = markPixels();
        hoverList(view, mark);
        QTRY_VERIFY(markPixels() != unmarked);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, mark);
        QTRY_COMPARE(listTexts(dialog), (QStringList{"Global", "# Endpoint overrides", "order",
                                                     "# Method overrides", "cart.get", "product.search"}));
        QCOMPARE(dialog->selectedOverride(), nullptr);
        QCOMPARE(levelBox(dialog)->currentText(), QStringLiteral("Info")); // the global level
        // Four overrides less the deleted one: "order", "cart.get" and "product.search".
        QCOMPARE(settings->logSettingsOverrides.size(), std::size_t(3));

        // "Global" has no close mark: a click at its right end only selects it.
        const QModelIndex global = listRow(dialog, "Global");
        QVERIFY(LogSettingsRowGeometry::of(view->visualRect(global),
                                           global.data(LogSettingsListModel::KindRole).toInt())
                    .closeMark.isEmpty());
        // 18 pixels from the right edge, at the end where the other rows have their mark. The list
        // must keep its six lines: "Global", two headers and three overrides.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          QPoint(view->viewport()->width() - 18, view->visualRect(global).center().y()));
        QCOMPARE(listTexts(dialog).size(), 6);
        // Without endpoint overrides their header goes.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, closeMarkOf(view, listRow(dialog, "order")));
        QTRY_COMPARE(listTexts(dialog),
                     (QStringList{"Global", "# Method overrides", "cart.get", "product.search"}));
    }

    // Up/Down move between "Global" and the overrides, stepping over the headers; Enter goes to the
    // editor without saving; Delete removes the current override, never "Global"; Esc closes.
    void keyboard() {
        Fixture f;
        AppState& state = f.start({shared_->project()}, shared_->project());
        QWidget parent;
        parent.show();
        LogSettingsDialog* dialog = open(state, parent);
        QVERIFY(dialog && dialog->loadedSettings());
        LogSettingsListView* view = listView(dialog);
        // Checks the model's signals and indexes as rows come and go during the test, and reports
        // a breach as a failure of this test.
        QAbstractItemModelTester tester(view->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Tab must leave the list for the next control and not step through its rows; the arrow
        // keys do that.
        QVERIFY(!view->tabKeyNavigation());
        view->setFocus();
        QTRY_VERIFY(view->hasFocus());
        QCOMPARE(view->currentIndex(), listRow(dialog, "Global"));

        // The header "Endpoint overrides" lies between "Global" and "order", and the next Down
        // likewise passes "Method overrides". Each press selects an override, so the headers are
        // stepped over and not stopped at.
        QTest::keyClick(view, Qt::Key_Down);
        QVERIFY(dialog->selectedOverride());
        QCOMPARE(QString::fromStdString(displayName(*dialog->selectedOverride())), QStringLiteral("order"));
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(QString::fromStdString(displayName(*dialog->selectedOverride())),
                 QStringLiteral("product.search"));
        QCOMPARE(view->currentIndex(), listRow(dialog, "product.search"));
        QTest::keyClick(view, Qt::Key_Down); // the last row stays
        QCOMPARE(view->currentIndex(), listRow(dialog, "product.search"));
        QTest::keyClick(view, Qt::Key_Up);
        QCOMPARE(QString::fromStdString(displayName(*dialog->selectedOverride())), QStringLiteral("order"));

        // Enter: into the editor of the current row; the dialog stays open and nothing was sent.
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY(levelBox(dialog) && levelBox(dialog)->hasFocus());
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->isBusy());

        // Enter has moved the focus to the level box, so the list needs it back before Delete can
        // act on the current row.
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Delete);
        // "order" was the only endpoint override, so its header has gone with it.
        QCOMPARE(listTexts(dialog), (QStringList{"Global", "# Method overrides", "product.search"}));
        QCOMPARE(dialog->selectedOverride(), nullptr);
        QCOMPARE(view->currentIndex(), listRow(dialog, "Global"));
        QTest::keyClick(view, Qt::Key_Delete); // on "Global": nothing
        QCOMPARE(listTexts(dialog), (QStringList{"Global", "# Method overrides", "product.search"}));
        QCOMPARE(dialog->loadedSettings()->logSettingsOverrides.size(), std::size_t(1));

        const QPointer<LogSettingsDialog> watched(dialog);
        // Sent to the list and not to the dialog: Esc has to work while the focus is inside.
        QTest::keyClick(view, Qt::Key_Escape);
        QVERIFY(closes(watched));
    }

    // A screen reader or any automation changes controls through accessible actions and text, which
    // emit no click: the settings follow all the same.
    void accessibleActions_data() {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");         // empty: the Toggle action
        QTest::addColumn<QStringList>("expected"); // "RECORD-FIELD|NUMBER"
        QTest::newRow("all sessions ticks its two")
            << "Global"
            << "Log all sessions"
            << "" << QStringList{"logAllSessions|1", "logFailedSessions|1", "logSlowSessions|1"};
        // "Log all queries" is checked as well, to show that switching one of its two off leaves
        // it alone.
        QTest::newRow("slow queries off") << "Global"
                                          << "Log slow queries"
                                          << "" << QStringList{"logSlowQueries|0", "logAllQueries|0"};
        QTest::newRow("streaming of an endpoint override")
            << "order"
            << "Continuous stream logging"
            << "" << QStringList{"logStreamingSessionsContinuously|0"};
        QTest::newRow("failed sessions of a method override") << "product.search"
                                                              << "Log failed sessions"
                                                              << "" << QStringList{"logFailedSessions|0"};
        // Set in one go, without keys, and still converted: 1500 ms is stored as 1.5 s.
        QTest::newRow("duration set as text") << "Global"
                                              << "Slow query duration (ms)"
                                              << "1500" << QStringList{"slowQueryDuration|1.5"};
        // Unlike typed letters, which are dropped one by one, this arrives as a whole text; the
        // record must keep its 1.
        QTest::newRow("letters set as text write nothing") << "Global"
                                                           << "Slow session duration (ms)"
                                                           << "12a" << QStringList{"slowSessionDuration|1"};
    }
    void accessibleActions() {
        QFETCH(QString, select);
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        Fixture f;
        AppState& state = f.start({shared_->project()}, shared_->project());
        QWidget parent;
        parent.show();
        LogSettingsDialog* dialog = open(state, parent);
        QVERIFY(dialog && dialog->loadedSettings());
        clickRow(dialog, select);
        QTRY_COMPARE(listView(dialog)->currentIndex(), listRow(dialog, select));
        const std::shared_ptr<LogSettings> edited = dialog->selectedOverride()
                                                        ? dialog->selectedOverride()->logSettings
                                                        : dialog->loadedSettings()->logSettings;
        // An empty text in the row means that the control is a check box to toggle; with a text it
        // is a field to fill.
        QWidget* target = text.isEmpty() ? static_cast<QWidget*>(checkBox(dialog, control))
                                         : static_cast<QWidget*>(field(dialog, control));
        QVERIFY2(target, qPrintable(control));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(target);
        QVERIFY(iface);
        if (text.isEmpty()) {
            QAccessibleActionInterface* actions = iface->actionInterface();
            QVERIFY(actions);
            // Asked for before it is used, so a box that does not offer the action fails here and
            // not later on an unchanged value.
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
            actions->doAction(QAccessibleActionInterface::toggleAction());
        } else {
            QAccessibleEditableTextInterface* editable = iface->editableTextInterface();
            QVERIFY(editable);
            // Replaces everything from the first character to the last, so the new text does not
            // join the old number.
            editable->replaceText(0, iface->textInterface()->characterCount(), text);
        }
        for (const QString& expectation : expected) {
            QCOMPARE(settingsValue(*edited, expectation.section('|', 0, 0)),
                     expectation.section('|', 1).toDouble());
        }
    }

    // A new override below the visible part is scrolled into sight; a long name is cut with an
    // ellipsis and shown whole in its tooltip; the editor's labels keep to one line.
    void longListsAndNames() {
        Fixture f;
        AppState& state = f.start({shared_->project()}, shared_->project());
        QWidget parent;
        parent.show();
        LogSettingsDialog* dialog = open(state, parent);
        QVERIFY(dialog && dialog->loadedSettings());
        // The positions of rows mean something only once the window is shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        LogSettingsListView* view = listView(dialog);
        for (int i = 0; i < 16; ++i) {
            // Two digits with a leading zero, "endpoint00" to "endpoint15", so the names sort in
            // the order they are added. Sixteen rows are more than the list can show at once.
            dialog->addOverride(QString("endpoint%1").arg(i, 2, 10, QChar('0')).toStdString(), std::nullopt);
        }
        // A row scrolled away has a rectangle outside the viewport, and a row cut at the edge
        // reaches beyond it. Neither counts as shown.
        const auto fullyShown = [view](const QModelIndex& index) {
            return view->viewport()->rect().contains(view->visualRect(index));
        };
        // The last endpoints have scrolled the top out of sight. Without this the checks below
        // would hold even if the list did not scroll.
        QVERIFY(!fullyShown(listRow(dialog, "Global")));
        // Sorts to the very end of the method overrides, so the list has to go to its bottom;
        // "aardvark" sorts first among the endpoints and takes it back up.
        dialog->addOverride("zeta", std::string("last"));
        QCOMPARE(listTexts(dialog).last(), QStringLiteral("zeta.last"));
        QVERIFY(fullyShown(listRow(dialog, "zeta.last")));
        QCOMPARE(view->currentIndex(), listRow(dialog, "zeta.last"));
        dialog->addOverride("aardvark", std::nullopt);
        QVERIFY(fullyShown(listRow(dialog, "aardvark")));

        const QString longName = "a_very_long_endpoint_name_for_the_list.and_an_even_longer_method_name";
        dialog->addOverride(longName.section('.', 0, 0).toStdString(),
                            longName.section('.', 1).toStdString());
        const QModelIndex longRow = listRow(dialog, longName);
        QVERIFY(fullyShown(longRow));
        // The delegate decides from font and width whether a name is cut, so the option is filled
        // from the view and given the rectangle of each row in turn.
        QStyleOptionViewItem option;
        option.initFrom(view);
        option.rect = view->visualRect(longRow);
        QVERIFY(LogSettingsListDelegate::isElided(option, longRow));
        option.rect = view->visualRect(listRow(dialog, "order"));
        QVERIFY(!LogSettingsListDelegate::isElided(option, listRow(dialog, "order")));
        const auto tipAt = [view](const QModelIndex& index) {
            // A point 40 pixels left of the row's middle, and so away from its right end. The
            // event is sent directly, which saves waiting for the pointer to rest.
            const QPoint at = view->visualRect(index).center() - QPoint(40, 0);
            QHelpEvent help(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &help);
        };
        tipAt(longRow);
        QTRY_COMPARE(QToolTip::text(), plainToolTip(longName));
        QVERIFY(saveScreenshot(*dialog, "log_settings_long_list-light"));
        // Asking over a name that fits must also take away the tip left by the long one.
        tipAt(listRow(dialog, "order"));
        QTRY_VERIFY(!QToolTip::isVisible());

        for (const QString& text :
             {QStringLiteral("Slow session duration (ms)"), QStringLiteral("Slow query duration (ms)"),
              QStringLiteral("Log level:")}) {
            QLabel* label = visibleLabel(dialog, text);
            QVERIFY2(label, qPrintable(text));
            // A label at least as wide as its text on one line neither cuts nor wraps it.
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(text), qPrintable(text));
            QVERIFY(!label->wordWrap());
            QWidget* buddy = label->buddy();
            QVERIFY(buddy);
            // The control beside it is not cut by the editor's edge.
            const QWidget* viewport = buddy->parentWidget()->parentWidget();
            QVERIFY2(buddy->mapTo(viewport, QPoint(buddy->width(), 0)).x() <= viewport->width(),
                     qPrintable(text));
        }
    }

    // Saving and clearing never hold the dialog: Cancel and Esc close it while a slow call runs, the
    // call goes on, and how it ended is shown in the window's status bar.
    void closingLetsCallsGoOn_data() {
        // The four rows take each call with both outcomes, and each way of closing with both
        // calls.
        QTest::addColumn<bool>("clear");
        QTest::addColumn<bool>("fail");
        QTest::addColumn<bool>("byEscape");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("save, Esc, saved")
            << false << false << true << "Log settings of shop_server (development) saved";
        QTest::newRow("save, Cancel, failed") << false << true << false << "Saving failed: ";
        QTest::newRow("clear, Esc, cleared")
            << true << false << true << "Logs of shop_server (development) cleared";
        QTest::newRow("clear, Cancel, failed") << true << true << false << "Clearing the logs failed: ";
    }
    void closingLetsCallsGoOn() {
        QFETCH(bool, clear);
        QFETCH(bool, fail);
        QFETCH(bool, byEscape);
        QFETCH(QString, outcome);
        ServerProject server;
        QVERIFY(server.running());
        Fixture f;
        AppState& state = f.start({server.project()}, server.project());
        LogViewer page(state);
        page.resize(1000, 700);
        page.show();
        auto rows = [&page] { return page.table() ? page.table()->model()->rowCount() : -1; };
        QTRY_VERIFY_WITH_TIMEOUT(rows() > 0, 10000);
        // Stands on its own without a window, and hears about the call only through the state, as
        // it must once the dialog is gone.
        LogSettingsStatus status(state);
        QVERIFY(status.outcome()->text().isEmpty());

        QTest::mouseClick(button(page.filterPanel(), "Log Settings"), Qt::LeftButton);
        auto* dialog = page.findChild<LogSettingsDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->loadedSettings(), 10000);
        chooseLevel(levelBox(dialog), "Warning");
        // Slow from here on: each call takes 1.5 s.
        server.start(fail ? QStringList{"--delay-ms", "1500", "--fail-status", "500"}
                          : QStringList{"--delay-ms", "1500"});
        QVERIFY(server.running());
        if (clear) {
            QTest::mouseClick(button(dialog, "Clear Logs"), Qt::LeftButton);
            QDialog* confirm = nullptr;
            QTRY_VERIFY((confirm = visibleChild<QDialog>(
                             dialog, [](QDialog* d) { return d->windowTitle() == "Clear Logs"; })));
            QTest::mouseClick(button(confirm, "Clear"), Qt::LeftButton);
        } else {
            QTest::mouseClick(button(dialog, "Save"), Qt::LeftButton);
        }
        QVERIFY(dialog->isBusy());
        QVERIFY(button(dialog, "Cancel")->isEnabled());
        QVERIFY(!button(dialog, "Save")->isEnabled());
        const QPointer<LogSettingsDialog> watched(dialog);
        if (byEscape) {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else {
            QTest::mouseClick(button(dialog, "Cancel"), Qt::LeftButton);
        }
        // The dialog goes while the call is still under way; the next check depends on that.
        QVERIFY(closes(watched));
        // The number is still 0, so no outcome has been announced: the dialog did not wait for the
        // answer before it closed.
        QCOMPARE(state.logSettingsActivity().latestOutcomeProvider.get().number,
                 std::uint64_t(0)); // still running
        // Only the beginning is compared, because a failure goes on with the reason, which is
        // checked below.
        QTRY_VERIFY_WITH_TIMEOUT(status.outcome()->text().startsWith(outcome), 10000);
        QCOMPARE(status.outcome()->accessibleName(), status.outcome()->text());
        if (fail) {
            QVERIFY2(status.outcome()->text().contains("statusCode = 500"),
                     qPrintable(status.outcome()->text()));
        }
        if (clear) {
            // The sessions behind reload after a clear that worked, even with the dialog gone.
            if (!fail) {
                QTRY_COMPARE_WITH_TIMEOUT(rows(), 0, 10000);
            }
            // A clear has no settings to look up again, so its rows end here.
            return;
        }
        if (!fail) {
            // What the closed dialog sent is on the server (a restart would forget it: same server).
            LogSettingsDialog* again = open(state, page);
            QVERIFY(again && again->loadedSettings());
            QCOMPARE(levelBox(again)->currentText(), QStringLiteral("Warning"));
        }
    }

    // "Save for..." keeps a revert: the status bar counts down, the sessions page's button is marked,
    // and the countdown's menu extends, reverts or keeps the change; its time up, it goes by itself.
    void saveForAWhile() {
        ServerProject server;
        QVERIFY(server.running());
        Fixture f;
        AppState& state = f.start({server.project()}, server.project());
        LogSettingsActivity& activity = state.logSettingsActivity();
        // The test's own clock, in milliseconds. The lambda below captures it by reference, so
        // adding to it moves the time of the activity without any waiting.
        qint64 now = 1'800'000'000'000;
        activity.setClock([&now] { return now; });
        LogViewer page(state);
        page.resize(1000, 700);
        page.show();
        LogSettingsStatus status(state);
        QVERIFY(status.countdown()->isHidden());
        QPushButton* settingsButton = button(page.filterPanel(), "Log Settings");
        QVERIFY(settingsButton);

        QTest::mouseClick(settingsButton, Qt::LeftButton);
        auto* dialog = page.findChild<LogSettingsDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->loadedSettings(), 10000);
        chooseLevel(levelBox(dialog), "Debug");
        QPushButton* saveFor =
            visibleChild<QPushButton>(dialog, [](QPushButton* b) { return b->text() == "Save for\u2026"; });
        QVERIFY(saveFor && saveFor->menu());
        QCOMPARE(accessibleName(saveFor), QStringLiteral("Save for a while"));
        QStringList offered;
        for (QAction* a : saveFor->menu()->actions()) {
            offered << a->text();
        }
        // Fixes the order of the menu. The test triggers entries by position further down: 1 for
        // the hour, 3 for the one without an end.
        QCOMPARE(offered, (QStringList{"15 Minutes", "1 Hour", "4 Hours", "Until I Revert"}));
        const QPointer<LogSettingsDialog> watched(dialog);
        saveFor->menu()->actions().at(1)->trigger();
        QVERIFY(closes(watched));
        // The revert is noted only after the server has taken the change, which may be later than
        // the closing of the dialog.
        QTRY_VERIFY_WITH_TIMEOUT(activity.currentPendingRevert(), 10000);
        // isVisibleTo asks whether the countdown would show if the status widget did. isVisible
        // would be false while the widget itself is not on screen.
        QTRY_VERIFY(status.countdown()->isVisibleTo(&status));
        QCOMPARE(status.countdown()->accessibleName(),
                 QStringLiteral("Debug logging on all endpoints \u00b7 reverts in 1 h"));
        QCOMPARE(status.countdown()->text().trimmed(), status.countdown()->accessibleName());
        QCOMPARE(status.outcome()->text(),
                 QStringLiteral("Log settings of shop_server (development) saved for 1 h"));
        QVERIFY(settingsButton->text().endsWith(u'\u25CF'));
        // The dot on the button says nothing to a screen reader, so the same sentence has to be in
        // the description.
        QCOMPARE(settingsButton->accessibleDescription(), status.countdown()->accessibleName());
        status.resize(status.sizeHint());
        QVERIFY(saveScreenshot(status, "log_settings_status_countdown-light"));
        Theme::apply(Appearance::dark);
        QVERIFY(saveScreenshot(status, "log_settings_status_countdown-dark"));
        Theme::apply(Appearance::light);

        // 18 of the 60 minutes pass, so 42 are left. The check for due reverts is called directly
        // and does not wait for a timer.
        now += 18 * 60'000;
        activity.checkReverts();
        QTRY_COMPARE(status.countdown()->accessibleName(),
                     QStringLiteral("Debug logging on all endpoints \u00b7 reverts in 42 min"));
        QStringList panel;
        for (QAction* a : status.countdown()->menu()->actions()) {
            panel << a->text();
        }
        QCOMPARE(panel, (QStringList{"Revert Now", "Extend by 1 Hour", "Keep for Good"}));
        // "Extend by 1 Hour" adds to what is left and does not start anew: 42 minutes become 1 h
        // 42 min.
        status.countdown()->menu()->actions().at(1)->trigger();
        QTRY_COMPARE(status.countdown()->accessibleName(),
                     QStringLiteral("Debug logging on all endpoints \u00b7 reverts in 1 h 42 min"));

        // Two hours are more than the 1 h 42 min left, so the revert is due. Since the change, 18
        // minutes and two hours have passed, which is the 2 h 18 min in the message below.
        now += 2 * 3'600'000;
        activity.checkReverts();
        QTRY_VERIFY_WITH_TIMEOUT(!activity.currentPendingRevert(), 10000);
        QTRY_VERIFY(status.countdown()->isHidden());
        // The text is compared in full, so the dot must be gone as well.
        QCOMPARE(settingsButton->text(), QStringLiteral("Log Settings"));
        QVERIFY2(status.outcome()->text().endsWith("2 h 18 min after they were raised"),
                 qPrintable(status.outcome()->text()));
        LogSettingsDialog* again = open(state, page);
        QVERIFY(again && again->loadedSettings());
        // The level is read from the server by a new dialog, so the revert was really sent and did
        // not just end the countdown.
        QCOMPARE(levelBox(again)->currentText(), QStringLiteral("Info"));

        // Revert Now from the panel.
        chooseLevel(levelBox(again), "Debug");
        // The plain pointer is used again for a third dialog; this one keeps watch over the
        // second.
        const QPointer<LogSettingsDialog> second(again);
        visibleChild<QPushButton>(again, [](QPushButton* b) { return b->text() == "Save for\u2026"; })
            ->menu()
            ->actions()
            .at(3)
            ->trigger();
        QVERIFY(closes(second));
        QTRY_VERIFY_WITH_TIMEOUT(status.countdown()->isVisibleTo(&status), 10000);
        // Without an end there is no time to count, but the reminder has to stay until someone
        // reverts.
        QCOMPARE(status.countdown()->accessibleName(),
                 QStringLiteral("Debug logging on all endpoints \u00b7 until you revert"));
        status.countdown()->menu()->actions().at(0)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(status.countdown()->isHidden(), 10000);
        again = open(state, page);
        QVERIFY(again && again->loadedSettings());
        QCOMPARE(levelBox(again)->currentText(), QStringLiteral("Info"));
    }

    void overrideEditor() {
        Fixture f;
        AppState& state = f.start({shared_->project()}, shared_->project());
        // Collects what the editor announces. Its size shows later that Cancel has added nothing.
        std::vector<std::pair<std::string, std::optional<std::string>>> added;
        const auto record = [&added](const std::string& e, const std::optional<std::string>& m) {
            added.emplace_back(e, m);
        };
        // On the heap, because it is to delete itself on closing; that deletion is how the test
        // sees that it has closed.
        auto* editor = new LogSettingsOverrideDialog(state);
        connect(editor, &LogSettingsOverrideDialog::overrideChosen, this, record);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<LogSettingsOverrideDialog> watched(editor);
        editor->open();
        QCOMPARE(editor->windowTitle(), QStringLiteral("Add Override"));
        QCOMPARE(editor->width(), 300);
        const QList<QComboBox*> boxes = editor->findChildren<QComboBox*>();
        QCOMPARE(boxes.size(), 2);
        QComboBox* endpoints = boxes.at(0);
        QComboBox* methods = boxes.at(1);
        QCOMPARE(accessibleName(endpoints), QStringLiteral("Endpoint"));
        QCOMPARE(accessibleName(methods), QStringLiteral("Method"));
        // The property is checked next to the announced name, since field and levelBox look for
        // the property while a screen reader may use the label.
        QCOMPARE(endpoints->accessibleName(), QStringLiteral("Endpoint"));
        QCOMPARE(endpoints->currentText(), QStringLiteral("Select one"));
        QCOMPARE(methods->currentText(), QStringLiteral("Any"));
        QVERIFY(!button(editor, "Add")->isEnabled());
        QVERIFY(button(editor, "Add")->isDefault());
        // The box starts with one entry and grows when the catalogue arrives, so the count is
        // waited for.
        QTRY_COMPARE(endpoints->count(), 7); // "Select one" and the catalogue's six endpoints
        QCOMPARE(endpoints->itemText(1), QStringLiteral("order"));
        QCOMPARE(methods->count(), 1);

        chooseLevel(endpoints, "product");
        QVERIFY(button(editor, "Add")->isEnabled());
        QStringList offered;
        for (int i = 0; i < methods->count(); ++i) {
            offered << methods->itemText(i);
        }
        // "Any" comes first and the rest are the endpoint's own methods, in the catalogue's order
        // and not sorted.
        QCOMPARE(offered, (QStringList{"Any", "list", "search", "get"}));
        chooseLevel(methods, "search");
        QCOMPARE(methods->currentText(), QStringLiteral("search"));
        QVERIFY(saveScreenshot(*editor, "log_settings_override_editor-light"));
        // Another endpoint resets the method to "Any".
        chooseLevel(endpoints, "cart");
        // "search" belongs to "product" and would make no sense for "cart", so the old choice must
        // not stay.
        QCOMPARE(methods->currentText(), QStringLiteral("Any"));
        QCOMPARE(methods->itemText(1), QStringLiteral("get"));
        // Back to "Select one": nothing to add.
        chooseLevel(endpoints, "Select one");
        QVERIFY(!button(editor, "Add")->isEnabled());
        // Without an endpoint there are no methods to offer, so only "Any" is left.
        QCOMPARE(methods->count(), 1);

        chooseLevel(endpoints, "inventory");
        QTest::mouseClick(button(editor, "Add"), Qt::LeftButton);
        QTRY_VERIFY(watched.isNull());
        QCOMPARE(added.size(), std::size_t(1));
        QCOMPARE(added.at(0).first, std::string("inventory"));
        QCOMPARE(added.at(0).second, std::nullopt); // "Any" is an endpoint override

        // Cancel announces nothing.
        editor = new LogSettingsOverrideDialog(state);
        connect(editor, &LogSettingsOverrideDialog::overrideChosen, this, record);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        // The QPointer was null after the first editor had gone, and now follows the second.
        watched = editor;
        editor->open();
        QTRY_COMPARE(editor->findChildren<QComboBox*>().at(0)->count(), 7);
        chooseLevel(editor->findChildren<QComboBox*>().at(0), "order");
        // "cancel" here is a method of "order" and has nothing to do with the button pressed next.
        chooseLevel(editor->findChildren<QComboBox*>().at(1), "cancel");
        QTest::mouseClick(button(editor, "Cancel"), Qt::LeftButton);
        QTRY_VERIFY(watched.isNull());
        // Still the one entry from the first editor, although endpoint and method had both been
        // chosen.
        QCOMPARE(added.size(), std::size_t(1));
    }

    // Without a connection there is no catalogue: only "Select one", so nothing can be added. The
    // settings cannot load either: the error page, and only Cancel works.
    void noConnection() {
        // Started without a project, so there is nothing to connect to.
        Fixture f;
        AppState& state = f.start();
        QWidget parent;
        parent.show();
        // Lives on the stack and is therefore not set to delete itself on closing, unlike the
        // editors in overrideEditor.
        LogSettingsOverrideDialog editor(state, &parent);
        editor.open();
        // Having no connection is not an error for the catalogue: it comes back with data but
        // without endpoints. In unreachableServer the same provider ends with an error.
        QTRY_VERIFY(state.protocolInfoProvider().get().hasData());
        QCOMPARE(editor.findChildren<QComboBox*>().at(0)->count(), 1);
        QCOMPARE(editor.findChildren<QComboBox*>().at(0)->currentText(), QStringLiteral("Select one"));
        QVERIFY(!button(&editor, "Add")->isEnabled());
        editor.close();

        showLogSettingsDialog(state, &parent);
        auto* dialog = parent.findChild<LogSettingsDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY(visibleLabel(dialog, "Some exception happened"));
        QVERIFY(!dialog->loadedSettings());
        for (const char* text : {"Save", "Add Override", "Clear Logs"}) {
            QVERIFY2(!button(dialog, text)->isEnabled(), text);
        }
        QVERIFY(button(dialog, "Cancel")->isEnabled());
        QVERIFY(button(dialog, "Details")->isEnabled());
    }

    // A server that cannot be reached: "Failed to connect" in the content area.
    void unreachableServer() {
        Fixture f;
        // The project is known and chosen but its server does not answer, so this is a failed
        // connection and not a missing one.
        const QString path = writeProject(f.dir.path(), "closed_server", "closed");
        AppState& state = f.start({path}, path);
        QWidget parent;
        parent.show();
        showLogSettingsDialog(state, &parent);
        auto* dialog = parent.findChild<LogSettingsDialog*>();
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(visibleLabel(dialog, "Failed to connect"), 15000);
        QVERIFY(!button(dialog, "Save")->isEnabled());
        QVERIFY(saveScreenshot(*dialog, "log_settings_error-light"));

        // The catalogue failed to load: nothing to choose.
        LogSettingsOverrideDialog editor(state, &parent);
        editor.open();
        // Waits for the failure to be known. Before that the box has a single entry simply because
        // the catalogue is still on its way.
        QTRY_VERIFY_WITH_TIMEOUT(state.protocolInfoProvider().get().hasError(), 15000);
        QCOMPARE(editor.findChildren<QComboBox*>().at(0)->count(), 1);
        QVERIFY(!button(&editor, "Add")->isEnabled());
    }

    void screenshots_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void screenshots() {
        QFETCH(bool, dark);
        const QString suffix = dark ? "-dark" : "-light";
        Fixture f;
        AppState& state = f.start({shared_->project()}, shared_->project());
        // Set before the dialog is made, so that it is built in the theme to be shown.
        Theme::apply(dark ? Appearance::dark : Appearance::light);
        QWidget parent;
        parent.show();
        LogSettingsDialog* dialog = open(state, parent);
        QVERIFY(dialog && dialog->loadedSettings());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->width(), 600);
        QVERIFY(saveScreenshot(*dialog, "log_settings_global" + suffix));
        clickRow(dialog, "order");
        // The close mark is drawn only under the pointer, so without the hover the picture would
        // lack it.
        hoverList(listView(dialog), closeMarkOf(listView(dialog), listRow(dialog, "order")));
        QVERIFY(saveScreenshot(*dialog, "log_settings_endpoint_override" + suffix));
        clickRow(dialog, "product.search");
        // The greyed box shows that the editor of the method override is in place: for "order" the
        // same box is enabled.
        QTRY_VERIFY(checkBox(dialog, "Continuous stream logging") &&
                    !checkBox(dialog, "Continuous stream logging")->isEnabled());
        QVERIFY(saveScreenshot(*dialog, "log_settings_method_override" + suffix));

        QTest::mouseClick(button(dialog, "Clear Logs"), Qt::LeftButton);
        QDialog* confirm = nullptr;
        QTRY_VERIFY((confirm = visibleChild<QDialog>(
                         dialog, [](QDialog* d) { return d->windowTitle() == "Clear Logs"; })));
        QVERIFY(QTest::qWaitForWindowExposed(confirm));
        QVERIFY(saveScreenshot(*confirm, "log_settings_clear_confirmation" + suffix));
        QTest::keyClick(confirm, Qt::Key_Escape);
        QTRY_VERIFY(!confirm->isVisible());

        QTest::mouseClick(button(dialog, "Add Override"), Qt::LeftButton);
        auto* editor = dialog->findChild<LogSettingsOverrideDialog*>();
        QVERIFY(editor);
        // More than one entry means that the catalogue is there and "order" can be chosen.
        QTRY_VERIFY(editor->findChild<QComboBox*>()->count() > 1);
        chooseLevel(editor->findChild<QComboBox*>(), "order");
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QVERIFY(saveScreenshot(*editor, "log_settings_override_editor" + suffix));
        editor->reject();
        // The theme belongs to the application and not to this test, so the light one is put back
        // for those that follow.
        Theme::apply(Appearance::light);
    }

    // Every control can be told apart by a screen reader.
    void accessibleNames() {
        Fixture f;
        AppState& state = f.start({shared_->project()}, shared_->project());
        QWidget parent;
        parent.show();
        LogSettingsDialog* dialog = open(state, parent);
        QVERIFY(dialog && dialog->loadedSettings());
        // A method override is chosen on purpose: the check then runs with a greyed box, and after
        // an editor has been replaced.
        clickRow(dialog, "product.search");
        QTRY_VERIFY(dialog->selectedOverride());

        QStringList names;
        // Goes through buttons, drop-downs, fields and lists alike, so a new control without a
        // name fails here without being added to a table.
        for (QWidget* w : dialog->findChildren<QWidget*>()) {
            if (!(qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                  qobject_cast<QLineEdit*>(w) || qobject_cast<QListView*>(w))) {
                continue;
            }
            if (!w->isVisible()) {
                continue; // editors of an earlier selection waiting for deletion
            }
            const QString name = accessibleName(w);
            // A control without a name cannot be reported by name, so the message gives its class.
            QVERIFY2(!name.isEmpty(), w->metaObject()->className());
            names << name;
        }
        for (const char* expected :
             {"Settings to edit", "Log level:", "Log all sessions", "Log failed sessions",
              "Log slow sessions", "Slow session duration (ms)", "Continuous stream logging",
              "Log all queries", "Log failed queries", "Log slow queries", "Slow query duration (ms)",
              "Add Override", "Clear Logs", "Cancel", "Save"}) {
            QVERIFY2(names.contains(expected), expected);
        }
        // The rows as a screen reader reads them: what each is and whether it is the one edited.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(listView(dialog));
        QVERIFY(list);
        QStringList rows;
        for (int i = 0; i < list->childCount(); ++i) {
            // Each line of the list is a child of its own, headers included. A header is read
            // without "selected" or "not selected", since it cannot be chosen.
            rows << list->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(rows, (QStringList{"Global settings, not selected", "Endpoint overrides",
                                    "Endpoint override order, not selected", "Method overrides",
                                    "Method override product.search, selected"}));
        clickRow(dialog, "Global");
        QTRY_COMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("Global settings, selected"));
        // Child 4 is "product.search", after "Global", the first header, "order" and the second
        // header. It must have lost its "selected" when "Global" gained it.
        QCOMPARE(list->child(4)->text(QAccessible::Name),
                 QStringLiteral("Method override product.search, not selected"));
        QVERIFY(button(dialog, "Save")->isDefault());
    }
};

QTEST_MAIN(TestLogSettings)
#include "tst_views_log_settings.moc"
