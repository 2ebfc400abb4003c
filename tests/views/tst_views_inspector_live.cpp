/*
 * Drives the session inspector with simulated mouse clicks against sessions read from a sample
 * server process. The server and the project it writes are set up once for the whole run, while
 * the fixture, the session list and the host window are rebuilt around each test. A test picks a
 * session by its content, shows an inspector for it, clicks rows and checks which modal dialog
 * comes up, on which parent, and what it asks the editor to open. Screenshots in the light and
 * dark themes are saved along the way.
 */
#include "view_test_support.h"

#include "business/session_log_state.h"
#include "platforms/platform_helpers.h"
#include "sample_server_process.h"
#include "views/dialogs/log_entry_details_dialog.h"
#include "views/dialogs/log_entry_expanded_dialog.h"
#include "views/dialogs/message_log_entry_details_dialog.h"
#include "views/dialogs/query_log_entry_details_dialog.h"
#include "views/exceptions/exception_property.h"
#include "views/exceptions/stack_trace_model.h"
#include "views/exceptions/stack_trace_panel.h"
#include "views/logs/entry_list_view.h"
#include "views/logs/log_entry_list_prop.h"
#include "views/logs/session_log_properties.h"

#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

using namespace corvane;
using namespace views_test;

namespace {

// One recorded openEditor request. The editor choice and the fourth argument are dropped, so tests
// can't check them.
struct EditorCall {
    QString filePath;
    std::optional<int> line;
    QString projectPath;
};

// Stands in for the desktop: records what the views ask the editor to open.
class FakePlatformHelpers : public PlatformHelpers {
public:
    QCoro::Task<bool> openEditor(EditorChoice, QString filePath, std::optional<int> line, std::optional<int>,
                                 QString projectPath) override {
        // Nothing is awaited before the push, so the request is already recorded when the click
        // that caused it returns.
        calls.push_back({filePath, line, projectPath});
        co_return true;
    }
    std::vector<EditorCall> calls;
};

using SessionTest = std::function<bool(const SessionLogInfo&)>;

// Returns the first match in list order, or null, which callers check before use. Every pointer in
// the list is dereferenced, so none may be null.
std::shared_ptr<SessionLogInfo> find(const SessionLogList& sessions, const SessionTest& test) {
    for (const auto& session : sessions) {
        if (test(*session)) {
            return session;
        }
    }
    return nullptr;
}

// The first row of the list whose record passes test, or -1.
template <class Record> int rowOf(const EntryListView& list, const std::function<bool(const Record&)>& test) {
    for (int row = 0; row < list.model()->rowCount(); ++row) {
        // An item is a variant, and get_if yields null for a row holding another kind of record,
        // so that row is skipped but still counted. With a message in row 0 and a log entry in row
        // 1, asking for any LogEntry gives 1.
        if (const auto* record = std::get_if<std::shared_ptr<Record>>(&list.entries()->item(row))) {
            if (test(**record)) {
                return row;
            }
        }
    }
    return -1;
}

// Scrolling comes first because visualRect of a row outside the visible area would put the click
// off the viewport. The rectangle is in viewport coordinates, so the viewport gets the click, not
// the list.
void clickRow(EntryListView& list, int row) {
    const QModelIndex index = list.model()->index(row, 0);
    list.scrollTo(index);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(index).center());
}

// Null when no modal widget is active or when it is of another type. Tests call this straight
// after a click, which works only if dialogs open without blocking in a nested event loop.
template <class Dialog> Dialog* topDialog() {
    return qobject_cast<Dialog*>(QApplication::activeModalWidget());
}

void closeWithDone(QDialog* dialog) {
    // The guard turns null when the dialog is destroyed, so the wait below needs a dialog that is
    // deleted on closing, not merely hidden.
    QPointer<QDialog> guard(dialog);
    QPushButton* done = dialog->findChild<QPushButton*>();
    QCOMPARE(done->text(), QStringLiteral("Done"));
    QTest::mouseClick(done, Qt::LeftButton);
    QTRY_VERIFY(!guard);
}

// The theme is shared by the whole application, so this ends on light again for the steps that
// follow. Events are processed after each switch so that the widget can react before it is
// grabbed.
void grabBoth(QWidget& widget, const QString& name) {
    Theme::apply(Appearance::light);
    QCoreApplication::processEvents();
    QVERIFY(saveScreenshot(widget, name + "-light"));
    Theme::apply(Appearance::dark);
    QCoreApplication::processEvents();
    QVERIFY(saveScreenshot(widget, name + "-dark"));
    Theme::apply(Appearance::light);
    QCoreApplication::processEvents();
}

} // namespace

class TestInspectorLive : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first test. project_ is the directory the server writes inside dir_,
    // and init opens it for each test.
    void initTestCase() {
        server_ = std::make_unique<SampleServerProcess>(QStringList{"--write-project", dir_.path()});
        QVERIFY(server_->port() > 0);
        project_ = dir_.path() + "/shop_server";
        QVERIFY(QFile::exists(project_ + "/config/passwords.yaml"));
    }

    void init() {
        // The helpers object outlives single tests, so old calls must go for a later count of one
        // to hold.
        helpers_.calls.clear();
        state_ = &fixture_.emplace().start({project_}, project_, &helpers_);
        QVERIFY(state_->projectConfigProvider.get());
        SessionLogState sessions(*state_);
        QTRY_VERIFY_WITH_TIMEOUT(!sessions.sessionLogProvider.get().isLoading(), 15000);
        QVERIFY(sessions.sessionLogProvider.get().hasData());
        // The list is copied into the member because the local SessionLogState ends with this
        // function.
        sessions_ = sessions.sessionLogProvider.get().value();
        QVERIFY(!sessions_.empty());
        window_.emplace();
        window_->resize(420, 900);
    }

    void cleanup() {
        // The window goes first because the inspector inside it was built on the fixture's state.
        window_.reset();
        fixture_.reset();
    }

    void failedSessionOpensItsDialogs() {
        const auto failed = find(sessions_, [](const SessionLogInfo& s) {
            // Each condition serves a later step: the error for the exception property, the logs
            // and queries for rows to click.
            return s.sessionLogEntry->error && !s.logs.empty() && !s.queries.empty();
        });
        QVERIFY2(failed, "the sample data has a failed session with logs and queries");
        auto* inspector = show(failed);
        QVERIFY(visibleLabel(inspector, QString::number(*failed->sessionLogEntry->id)));
        QCOMPARE(inspector->findChildren<ExceptionProperty*>().size(), 1);
        grabBoth(*inspector, "inspector_failed_session");

        // A log entry opens its details.
        EntryListView* logs = inspector->logEntries()->list();
        QVERIFY(logs);
        const int entryRow = rowOf<LogEntry>(*logs, [](const LogEntry&) { return true; });
        QVERIFY(entryRow >= 0);
        clickRow(*logs, entryRow);
        // The pressed row answers, and its feedback fades out.
        QCOMPARE(logs->pressedRow(), entryRow);
        // Checked straight after the click, before the wait below gives the fade time to run.
        QVERIFY(logs->pressedStrength() > 0.5);
        QTRY_COMPARE_WITH_TIMEOUT(logs->pressedRow(), -1, 2000);
        auto* entryDialog = topDialog<LogEntryDetailsDialog>();
        QVERIFY(entryDialog);
        QCOMPARE(entryDialog->parentWidget(), window_.operator->());
        closeWithDone(entryDialog);

        // A query opens the query details.
        QVERIFY(inspector->queries());
        // Row 0 is enough, as the session was chosen for having queries.
        clickRow(*inspector->queries(), 0);
        auto* queryDialog = topDialog<QueryLogEntryDetailsDialog>();
        QVERIFY(queryDialog);
        QVERIFY(QTest::qWaitForWindowExposed(queryDialog));
        grabBoth(*queryDialog, "query_details_dialog");
        closeWithDone(queryDialog);
    }

    void failedMessageOpensItsError() {
        const auto stream = find(sessions_, [](const SessionLogInfo& s) {
            const auto failed = [](const auto& m) { return m->error.has_value(); };
            // Asks for a mix: with one failed message of two, any_of is true and all_of false, so
            // the session passes. If both failed, all_of rejects it, and with no messages any_of
            // does.
            return std::any_of(s.messages.begin(), s.messages.end(), failed) &&
                   !std::all_of(s.messages.begin(), s.messages.end(), failed);
        });
        QVERIFY2(stream, "the sample data has a stream with a failed and a sound message");
        auto* inspector = show(stream);
        EntryListView* logs = inspector->logEntries()->list();
        QVERIFY(logs);

        // A sound message does nothing.
        clickRow(*logs, rowOf<MessageLogEntry>(*logs, [](const MessageLogEntry& m) { return !m.error; }));
        QVERIFY(!QApplication::activeModalWidget());

        clickRow(*logs,
                 rowOf<MessageLogEntry>(*logs, [](const MessageLogEntry& m) { return m.error.has_value(); }));
        auto* dialog = topDialog<MessageLogEntryDetailsDialog>();
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        grabBoth(*dialog, "message_error_dialog");
        closeWithDone(dialog);
    }

    void expandedViewerOpensEntriesOnTop() {
        // A logged failure whose trace runs through the project's own code: its frames are links.
        const auto session = find(sessions_, [](const SessionLogInfo& s) {
            return std::any_of(s.logs.begin(), s.logs.end(), [](const auto& l) {
                // The trace is optional, so it is tested before it is searched.
                return l->stackTrace && l->stackTrace->find("package:shop_server/") != std::string::npos;
            });
        });
        QVERIFY2(session, "the sample data has a log entry with a trace through the project");
        auto* inspector = show(session);
        QTest::mouseClick(inspector->logEntries()->expandButton(), Qt::LeftButton);
        auto* expanded = topDialog<LogEntryExpandedDialog>();
        QVERIFY(expanded);
        QCOMPARE(expanded->windowTitle(), QStringLiteral("Expanded Log Viewer"));
        QCOMPARE(expanded->width(), 800);
        QVERIFY(QTest::qWaitForWindowExposed(expanded));
        grabBoth(*expanded, "expanded_log_viewer");

        auto* list = expanded->findChild<EntryListView*>();
        QVERIFY(list);
        // The list inside the viewer must not offer to expand again.
        QVERIFY(!expanded->findChild<LogEntryListProp*>()->expandButton());
        const int row = rowOf<LogEntry>(*list, [](const LogEntry& l) {
            return l.stackTrace && l.stackTrace->find("package:shop_server/") != std::string::npos;
        });
        QVERIFY(row >= 0);
        QCOMPARE(list->entries()->entryRow(row).maxLines, 12);
        clickRow(*list, row);
        auto* entryDialog = topDialog<LogEntryDetailsDialog>();
        QVERIFY(entryDialog);
        // Here the parent is the viewer, not the main window as when the entry is opened from the
        // inspector.
        QCOMPARE(entryDialog->parentWidget(), expanded);
        QVERIFY(QTest::qWaitForWindowExposed(entryDialog));
        grabBoth(*entryDialog, "log_entry_details_dialog");

        // A frame in the project's code opens the editor there.
        auto* trace = entryDialog->findChild<StackTracePanel*>();
        QVERIFY(trace);
        int link = -1;
        // Stops at the first link: with links at frames 2 and 5, link becomes 2.
        for (int frame = 0; frame < trace->model()->rowCount() && link < 0; ++frame) {
            if (trace->model()->index(frame).data(StackTraceModel::IsLinkRole).toBool()) {
                link = frame;
            }
        }
        QVERIFY(link >= 0);
        trace->list()->scrollTo(trace->model()->index(link));
        QTest::mouseClick(trace->list()->viewport(), Qt::LeftButton, {},
                          trace->list()->visualRect(trace->model()->index(link)).center());
        // The count is checked first, since front() needs a non-empty vector. The path is expected
        // relative to the project, under lib/, with the project root passed separately.
        QCOMPARE(helpers_.calls.size(), size_t(1));
        QVERIFY2(helpers_.calls.front().filePath.startsWith("lib/"),
                 qPrintable(helpers_.calls.front().filePath));
        QVERIFY(helpers_.calls.front().line.has_value());
        QCOMPARE(helpers_.calls.front().projectPath, project_);

        // Done closes the entry and leaves the viewer open.
        closeWithDone(entryDialog);
        QCOMPARE(topDialog<LogEntryExpandedDialog>(), expanded);
        closeWithDone(expanded);
    }

private:
    // Call once per test, because a widget takes only one layout. Adding the inspector to the
    // layout makes the window its owner, so the returned pointer is valid until cleanup.
    SessionLogProperties* show(const std::shared_ptr<SessionLogInfo>& session) {
        auto* inspector = new SessionLogProperties(*state_, session);
        auto* layout = new QVBoxLayout(window_.operator->());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(inspector);
        window_->show();
        // Only warns, since QVERIFY expands to a bare return and can't be used in a function that
        // returns a value.
        if (!QTest::qWaitForWindowExposed(window_.operator->())) {
            qWarning("window not exposed");
        }
        return inspector;
    }

    // Members are destroyed in reverse order, so the server object goes before the temporary
    // directory it wrote into is removed.
    QTemporaryDir dir_;
    std::unique_ptr<SampleServerProcess> server_;
    QString project_;
    FakePlatformHelpers helpers_;
    std::optional<Fixture> fixture_;
    AppState* state_ = nullptr;
    SessionLogList sessions_;
    std::optional<QWidget> window_;
};

QTEST_MAIN(TestInspectorLive)
#include "tst_views_inspector_live.moc"
