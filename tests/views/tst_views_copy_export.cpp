/*
 * Checks that what a user copies or exports from the session views matches the stored session
 * exactly. Sessions are decoded from JSON text, handed to a table, dialog or page, and acted on
 * through keys, clicks and menus; the clipboard or the written file is then compared byte for byte
 * and, for exports, decoded again and compared field by field. Most table tests replace the save
 * dialog with a callback that answers at once, while one drives the real dialog by keyboard.
 * Clipboard, theme and environment are shared by the whole process, so tests preset the clipboard
 * and put theme and environment back.
 */
#include "business/session_log_state.h"
#include "extensions/session_summary.h"
#include "protocol/service/protocol.h"
#include "views/common/copy_button.h"
#include "views/dialogs/code_text_box.h"
#include "views/dialogs/log_entry_details_dialog.h"
#include "views/dialogs/message_log_entry_details_dialog.h"
#include "views/dialogs/query_log_entry_details_dialog.h"
#include "views/dialogs/save_file_dialog.h"
#include "views/exceptions/stack_trace_panel.h"
#include "views/logs/log_viewer.h"
#include "views/logs/session_export.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"
#include "views/logs/session_row_actions.h"
#include "views/navigation/main_shortcuts.h"

#include "sample_server_process.h"
#include "seeded_sessions_page.h"
#include "view_test_support.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTreeView>
#include <QUuid>
#include <QVBoxLayout>

#include <bit>
#include <cmath>
#include <limits>

using namespace corvane;
using namespace views_test;

namespace {

// A file that cannot be opened reads as empty text, the same as an empty file, so callers compare
// with text they know is not empty. The file is opened without text mode, which keeps line breaks
// as stored and makes the comparisons exact to the byte.
std::string readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().toStdString();
}

// A streaming session as a server would send it, in the wire's own key order and number forms:
// errors, stack traces, odd texts, extreme whole numbers and reals, dates at the ends of the span.
std::string fixtureText() {
    // CORVANE_FIXTURES has to be defined as a quoted string literal, because QStringLiteral
    // accepts nothing else.
    return readFile(QStringLiteral(CORVANE_FIXTURES) + "/sessions/stream_session.json");
}

// Serves both directions of the tests: it builds the input sessions, and it reads exported files
// back through the same protocol decoder.
std::shared_ptr<SessionLogInfo> decodeSession(const std::string& text) {
    return service::Protocol::instance().decode<std::shared_ptr<SessionLogInfo>>(text);
}

// The three lists are empty and the dates fixed, so two calls with the same arguments give
// sessions with the same export. The method name is pasted into the JSON without escaping, so it
// must hold no quote or backslash. The id returns in the suggested file name: 5 gives
// session-5.json.
std::shared_ptr<SessionLogInfo> simpleSession(std::int64_t id, const std::string& method) {
    return decodeSession(
        R"({"sessionLogEntry":{"id":)" + std::to_string(id) +
        R"(,"serverId":"0","time":"2024-03-05T14:07:09.250Z","endpoint":"orders","method":")" + method +
        R"(","duration":0.5,"numQueries":1,"touched":"2024-03-05T14:07:10.000Z"},)"
        R"("queries":[],"logs":[],"messages":[]})");
}

// Field-by-field equality of two sessions, written out here rather than through the encoder, so
// that a field the encoder and the decoder both drop still shows. Reals compare by their bits (so
// -0.0 is not 0.0). Each difference is one line naming the field.
class Differences {
public:
    // Stays empty as long as no difference was found; lines are appended in the order the fields
    // are checked.
    QStringList lines;

    // The fallback for types without an overload of their own, such as strings, whole numbers and
    // flags. It needs only operator== and reports the name alone, since a value of any type could
    // not be printed here. For two doubles or two DateTimes the non-template overloads below win.
    template <class T> void check(const QString& name, const T& a, const T& b) {
        if (!(a == b)) {
            lines << name;
        }
    }
    // Comparing bits also makes a NaN equal to a NaN with the same bits, which == would call
    // different. Zero and minus zero pass == but differ in the sign bit, so they are reported.
    void check(const QString& name, double a, double b) {
        if (std::bit_cast<std::uint64_t>(a) != std::bit_cast<std::uint64_t>(b)) {
            lines << name + QStringLiteral(": %1 vs %2").arg(a).arg(b);
        }
    }
    // Chosen over the first template because it is more specialised. Two empty values are equal
    // and add nothing; one empty and one filled value is a difference of its own, even if the
    // filled one holds zero or empty text.
    template <class T> void check(const QString& name, const std::optional<T>& a, const std::optional<T>& b) {
        if (a.has_value() != b.has_value()) {
            lines << name + ": present in one only";
        } else if (a) {
            // Calls check again with the bare values, so the overload for the inner type decides:
            // an optional double is still compared by its bits, and an optional DateTime still
            // prints both dates.
            check(name, *a, *b);
        }
    }
    void check(const QString& name, const DateTime& a, const DateTime& b) {
        if (a != b) {
            lines << name + ": " + QString::fromStdString(a.toUtcString()) + " vs " +
                         QString::fromStdString(b.toUtcString());
        }
    }

    // Both sessions must have a sessionLogEntry, and the list items must not be null, as they are
    // dereferenced unchecked. A field added to the session types has to be added here or in the
    // helpers below by hand; until then a loss of it goes unreported.
    void session(const SessionLogInfo& a, const SessionLogInfo& b) {
        const SessionLogEntry& x = *a.sessionLogEntry;
        const SessionLogEntry& y = *b.sessionLogEntry;
        check("id", x.id, y.id);
        check("serverId", x.serverId, y.serverId);
        check("time", x.time, y.time);
        check("module", x.module, y.module);
        check("endpoint", x.endpoint, y.endpoint);
        check("method", x.method, y.method);
        check("duration", x.duration, y.duration);
        check("numQueries", x.numQueries, y.numQueries);
        check("slow", x.slow, y.slow);
        check("error", x.error, y.error);
        check("stackTrace", x.stackTrace, y.stackTrace);
        check("authenticatedUserId", x.authenticatedUserId, y.authenticatedUserId);
        check("isOpen", x.isOpen, y.isOpen);
        check("touched", x.touched, y.touched);
        // The sizes are compared first because the loops below stop at the shorter list. With
        // three queries against two, this adds the line "queries", and items 0 and 1 are still
        // compared one by one.
        check("queries", a.queries.size(), b.queries.size());
        check("logs", a.logs.size(), b.logs.size());
        check("messages", a.messages.size(), b.messages.size());
        for (std::size_t i = 0; i < std::min(a.queries.size(), b.queries.size()); ++i) {
            // The prefix puts the position into each reported name, so a lost duration in the
            // second query shows up as "queries[1].duration" followed by both values.
            query(QStringLiteral("queries[%1].").arg(i), *a.queries[i], *b.queries[i]);
        }
        for (std::size_t i = 0; i < std::min(a.logs.size(), b.logs.size()); ++i) {
            log(QStringLiteral("logs[%1].").arg(i), *a.logs[i], *b.logs[i]);
        }
        for (std::size_t i = 0; i < std::min(a.messages.size(), b.messages.size()); ++i) {
            message(QStringLiteral("messages[%1].").arg(i), *a.messages[i], *b.messages[i]);
        }
    }

private:
    // The argument at already ends in a dot, so the field name is simply appended. The same holds
    // for the two helpers that follow.
    void query(const QString& at, const QueryLogEntry& x, const QueryLogEntry& y) {
        check(at + "id", x.id, y.id);
        check(at + "serverId", x.serverId, y.serverId);
        check(at + "sessionLogId", x.sessionLogId, y.sessionLogId);
        check(at + "messageId", x.messageId, y.messageId);
        check(at + "query", x.query, y.query);
        check(at + "duration", x.duration, y.duration);
        check(at + "numRows", x.numRows, y.numRows);
        check(at + "error", x.error, y.error);
        check(at + "stackTrace", x.stackTrace, y.stackTrace);
        check(at + "slow", x.slow, y.slow);
        check(at + "order", x.order, y.order);
    }
    void log(const QString& at, const LogEntry& x, const LogEntry& y) {
        check(at + "id", x.id, y.id);
        check(at + "sessionLogId", x.sessionLogId, y.sessionLogId);
        check(at + "messageId", x.messageId, y.messageId);
        check(at + "reference", x.reference, y.reference);
        check(at + "serverId", x.serverId, y.serverId);
        check(at + "time", x.time, y.time);
        check(at + "logLevel", int(x.logLevel), int(y.logLevel));
        check(at + "message", x.message, y.message);
        check(at + "error", x.error, y.error);
        check(at + "stackTrace", x.stackTrace, y.stackTrace);
        check(at + "order", x.order, y.order);
    }
    void message(const QString& at, const MessageLogEntry& x, const MessageLogEntry& y) {
        check(at + "id", x.id, y.id);
        check(at + "sessionLogId", x.sessionLogId, y.sessionLogId);
        check(at + "serverId", x.serverId, y.serverId);
        check(at + "messageId", x.messageId, y.messageId);
        check(at + "endpoint", x.endpoint, y.endpoint);
        check(at + "messageName", x.messageName, y.messageName);
        check(at + "duration", x.duration, y.duration);
        check(at + "error", x.error, y.error);
        check(at + "stackTrace", x.stackTrace, y.stackTrace);
        check(at + "slow", x.slow, y.slow);
        check(at + "order", x.order, y.order);
    }
};

// An empty result means equal. Tests compare it with an empty QStringList rather than asking for a
// bool, so a failure can print a differing field.
QStringList differences(const SessionLogInfo& a, const SessionLogInfo& b) {
    Differences d;
    d.session(a, b);
    return d.lines;
}

// Tabs, trailing spaces, Windows line breaks, accents, CJK and a character outside the BMP.
const std::string oddText =
    "col1\tcol2  \r\nna\xC3\xAFve \xE2\x9C\x93 \xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80\r\n"
    "\tlast line  ";

// Finds the button the way a screen reader would name it, searching all levels below root. The
// name must match exactly; null means there is no such button, which callers check before
// clicking.
CopyButton* copyButtonNamed(QWidget& root, const QString& name) {
    for (CopyButton* button : root.findChildren<CopyButton*>()) {
        if (button->accessibleName() == name) {
            return button;
        }
    }
    return nullptr;
}

// A window with the session table, active, as on the sessions page.
struct TableWindow {
    // Owns the field and the table: adding them to its layout makes them its children, so they are
    // deleted with it and the plain pointers below need no delete.
    QWidget window;
    QLineEdit* field = new QLineEdit;
    SessionLogTable* table;
    QStringList offered; // names the save dialog was opened with
    // What the picker hands back. Empty plays a cancelled dialog, a path plays an accepted one. It
    // is read when the picker runs, so a test can set or change it after the window was built.
    std::optional<QString> answer;

    explicit TableWindow(SessionLogList sessions)
        : table(new SessionLogTable(std::move(sessions))) {
        auto* column = new QVBoxLayout(&window);
        field->setAccessibleName(QStringLiteral("Search"));
        column->addWidget(field);
        column->addWidget(table);
        window.resize(900, 400);
        // Takes the place of the real save dialog and answers before it returns, so tests can look
        // at the signals and the file right after the key press. The lambda holds this, so the
        // struct has to stay where it was built.
        table->rowActions()->setSavePathPicker([this](QWidget* parent, const QString& suggested,
                                                      std::function<void(std::optional<QString>)> done) {
            // Inside the lambda a failed check returns from the lambda only: done is then not
            // called, and the test itself carries on with the failure recorded.
            QVERIFY(parent == &window);
            offered << suggested;
            done(answer);
        });
        window.show();
        // Activation is a request that the window system grants later. Tests therefore wait for
        // the window to be active before they set focus and send shortcut keys.
        window.activateWindow();
    }
};

} // namespace

// Qt Test calls the private slots: initTestCase once at the start, cleanup after each test
// function and each of its data rows, and a slot ending in _data to supply the rows for the test
// of the same name.
class TestCopyExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        Theme::apply(Appearance::light);
        // A missing fixture would read as empty text. Failing here stops the run before any test,
        // instead of letting several fail later with confusing decode errors.
        QVERIFY(!fixtureText().empty());
    }

    // Runs after a failed test too. A failed check returns early and can leave a dialog or menu
    // open, which could take the focus from the next test, or leave the dark theme applied.
    void cleanup() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget) || qobject_cast<QMenu*>(widget)) {
                widget->close();
            }
        }
        Theme::apply(Appearance::light);
    }

    // The export is the record's wire form: a canonical answer comes out byte for byte, and the
    // decoder reads the file back to the same session, field by field.
    void exportReadsBackEqual() {
        const std::string wire = fixtureText();
        const auto original = decodeSession(wire);
        QTemporaryDir dir;
        const QString path = dir.filePath("session.json");
        // The result is empty on success and holds the message for the user on failure, so the
        // check below is negated and prints that message if there is one.
        const std::optional<QString> failure = saveSessionExport(*original, path);
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        const std::string saved = readFile(path);
        // The export adds exactly one line break after the JSON. The fixture has to be in the
        // encoder's own key order and number forms for this to hold, so it cannot be reformatted
        // freely.
        QCOMPARE(saved, wire + "\n");
        const auto back = decodeSession(saved);
        QCOMPARE(differences(*original, *back), QStringList());

        // The extremes really were read, not lost the same way twice.
        const SessionLogEntry& entry = *back->sessionLogEntry;
        // This id is 9223372036854775807. A double has 53 bits of precision and would turn it into
        // 9223372036854775808, so the check fails if whole numbers pass through a real on the way.
        QCOMPARE(entry.id, std::optional(std::numeric_limits<std::int64_t>::max()));
        QCOMPARE(entry.authenticatedUserId, std::optional(std::numeric_limits<std::int64_t>::min()));
        // The wire's largest real stands for an overflow and reads as infinity; the export writes it
        // back the same way.
        QCOMPARE(entry.duration, std::optional(std::numeric_limits<double>::infinity()));
        QCOMPARE(back->messages.at(0)->duration, -std::numeric_limits<double>::infinity());
        QCOMPARE(entry.time, DateTime::utc(-9999, 1, 1, 0, 0, 0, 0, 1));
        QCOMPARE(entry.touched, DateTime::fromMicrosecondsSinceEpoch(DateTime::maxMicrosecondsSinceEpoch));
        // The smallest positive double there is. Printing with too few digits or treating tiny
        // values as zero would lose it.
        QCOMPARE(back->queries.at(0)->duration, std::numeric_limits<double>::denorm_min());
        // Minus zero equals zero under ==, so only the sign bit can show that the sign survived
        // the round trip.
        QVERIFY(std::signbit(back->queries.at(1)->duration));
        QCOMPARE(back->queries.at(2)->order, std::numeric_limits<std::int64_t>::min());
        QCOMPARE(back->logs.at(0)->message.substr(0, 13), std::string("col1\tcol2  \r\n"));
        // The message holds a zero byte at offset 48. Code that treated the text as a C string
        // would cut it there, and the search would then find nothing.
        QCOMPARE(back->logs.at(0)->message.find('\0'), std::size_t(48));
        QCOMPARE(back->logs.at(3)->time, DateTime::utc(12345, 6, 7, 8, 9, 10, 11, 12));
        QCOMPARE(back->messages.at(1)->error, std::optional<std::string>("Post rejected:\r\n\t\"spam\"  "));
        QCOMPARE(back->logs.at(1)->logLevel, LogLevel::fatal);
    }

    // An existing file is replaced whole: nothing of a longer old content stays at its end.
    void replacesAnExistingFileWhole() {
        const auto session = simpleSession(5, "list");
        QTemporaryDir dir;
        const QString path = dir.filePath("session-5.json");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // 20000 bytes are far more than this small session needs, so writing over the start of the
        // file without shortening it would leave a tail of x behind and fail the comparison.
        old.write(QByteArray(20000, 'x'));
        old.close();
        const std::optional<QString> failure = saveSessionExport(*session, path);
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        QCOMPARE(readFile(path), session->toString() + "\n");
        // Also shows that no second file with a visible name was left beside the target, such as
        // one used while writing.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"session-5.json"});
    }

    void saveFailures_data() {
        QTest::addColumn<QString>("target"); // relative to a fresh folder
        QTest::addColumn<bool>("finite");
        QTest::newRow("folder missing") << "missing/session.json" << true;
        QTest::newRow("parent is a file") << "plain.txt/session.json" << true;
        QTest::newRow("target is a folder") << "folder" << true;
        // The only row whose path could be written. Its failure has to come from the session's
        // content, while the other rows fail because of the path.
        QTest::newRow("a real JSON cannot hold") << "session.json" << false;
    }

    // A failed save says where and why, and leaves the folder as it was: no file, no half file, no
    // temporary file.
    void saveFailures() {
        QFETCH(QString, target);
        QFETCH(bool, finite);
        QTemporaryDir dir;
        QFile plain(dir.filePath("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("keep");
        plain.close();
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        // Taken before the attempt and with hidden entries included, so a leftover temporary file
        // whose name starts with a dot would show in the comparison after the save.
        const QStringList before =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

        const auto session = simpleSession(9, "save");
        if (!finite) {
            // Set after decoding because JSON has no way to write NaN. Infinity would not do here:
            // the export can write it, as the wire's largest real.
            session->sessionLogEntry->duration = std::numeric_limits<double>::quiet_NaN();
        }
        const QString path = dir.filePath(target);
        const std::optional<QString> failure = saveSessionExport(*session, path);
        QVERIFY(failure);
        const QString prefix =
            "The session could not be saved to \"" + QDir::toNativeSeparators(path) + "\": ";
        // The path appears in the platform's own separators. The size check that follows makes
        // sure that something stands after the prefix, so a message without a reason fails.
        QVERIFY2(failure->startsWith(prefix), qPrintable(*failure));
        QVERIFY2(failure->size() > prefix.size(), "the reason is missing");
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
        QCOMPARE(readFile(dir.filePath("plain.txt")), std::string("keep"));
        QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
    }

    void fileNames_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("expected");
        // The fragment carries its own trailing comma because it is pasted directly in front of
        // "serverId". The other row pastes nothing, which leaves a session without an id.
        QTest::newRow("with id") << R"("id":1234,)"
                                 << "session-1234.json";
        QTest::newRow("without id, by its start in UTC") << QString() << "session-20240305T140709Z.json";
    }

    void fileNames() {
        QFETCH(QString, entry);
        QFETCH(QString, expected);
        const auto session =
            decodeSession(R"({"sessionLogEntry":{)" + entry.toStdString() +
                          R"("serverId":"0","time":"2024-03-05T14:07:09.999Z",)"
                          R"("touched":"2024-03-05T14:07:10.000Z"},"queries":[],"logs":[],"messages":[]})");
        // The start time is 14:07:09.999, and the expected name has 140709: the fraction is cut
        // off, not rounded up to 10 seconds. The name also has no colons, which some file systems
        // refuse.
        QCOMPARE(sessionExportFileName(*session), expected);
    }

    void copyButtonsCopyExactly_data() {
        QTest::addColumn<QString>("dialogKind");
        QTest::addColumn<QString>("button");
        QTest::newRow("log entry message") << "log"
                                           << "Copy Message";
        QTest::newRow("log entry error") << "log"
                                         << "Copy Error";
        QTest::newRow("log entry stack trace") << "log"
                                               << "Copy Stack Trace";
        QTest::newRow("query SQL") << "query"
                                   << "Copy SQL";
        QTest::newRow("query error") << "query"
                                     << "Copy Error";
        QTest::newRow("query stack trace") << "query"
                                           << "Copy Stack Trace";
        QTest::newRow("message error") << "message"
                                       << "Copy Error";
        QTest::newRow("message stack trace") << "message"
                                             << "Copy Stack Trace";
    }

    // Every text a dialog shows in part (a box of 120 pixels, an error cut at three lines, a
    // simplified trace) is copied whole and unchanged, byte for byte; the dialog keeps "Done" as its
    // one default button and Esc still closes it.
    void copyButtonsCopyExactly() {
        QFETCH(QString, dialogKind);
        QFETCH(QString, button);
        Fixture f;
        AppState& state = f.start();
        // Each field gets the odd text with its own mark, so a button copying the wrong field shows.
        const auto text = [](const char* mark) { return std::string(mark) + " " + oddText; };
        std::string expected;
        QPointer<DoneDialog> dialog;
        if (dialogKind == "log") {
            auto entry = std::make_shared<LogEntry>();
            entry->message = text("message");
            entry->error = text("error");
            entry->stackTrace = text("#0      main (package:shop_server/a.dart:1:1)");
            // Any button name other than the first two falls through to the stack trace, so the
            // names in the data rows must match these strings exactly. The same pattern follows
            // for the other dialogs.
            expected = button == "Copy Message" ? entry->message
                       : button == "Copy Error" ? *entry->error
                                                : *entry->stackTrace;
            dialog = new LogEntryDetailsDialog(state, entry, nullptr);
        } else if (dialogKind == "query") {
            auto query = std::make_shared<QueryLogEntry>();
            query->query = text("SELECT");
            query->error = text("error");
            query->stackTrace = text("#0      main (package:shop_server/a.dart:1:1)");
            expected = button == "Copy SQL"     ? query->query
                       : button == "Copy Error" ? *query->error
                                                : *query->stackTrace;
            dialog = new QueryLogEntryDetailsDialog(state, query, nullptr);
        } else {
            auto message = std::make_shared<MessageLogEntry>();
            message->error = text("error");
            message->stackTrace = text("#0      main (package:shop_server/a.dart:1:1)");
            expected = button == "Copy Error" ? *message->error : *message->stackTrace;
            dialog = new MessageLogEntryDetailsDialog(state, message, nullptr);
        }
        // The spy holds its own record of the signal, so the count can still be read while the
        // dialog is closing.
        QSignalSpy accepted(dialog.data(), &QDialog::accepted);
        dialog->present();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        CopyButton* copy = copyButtonNamed(*dialog, button);
        QVERIFY2(copy, qPrintable(button + " is missing"));
        QVERIFY(copy->isVisible());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(copy);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), button);

        // A known text goes in first, so that a click which copies nothing is not hidden by what
        // an earlier row left on the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(copy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text().toStdString(), expected);
        QVERIFY(copy->showsCopied());

        const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
        // The copy button found above is a child of the dialog as well, so a count of one shows
        // that it is not a second QPushButton, which could compete for being the default.
        QCOMPARE(buttons.size(), 1);
        QVERIFY(buttons.first()->isDefault());
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Esc has to end in accepted, where a plain QDialog would reject. The dialog has only its
        // one way out, so both keys mean the same.
        QCOMPARE(accepted.size(), 1);
        // The dialog was made with new and no parent, and the test does not delete it. It has to
        // delete itself after closing, which the QPointer shows by turning null; this can take
        // some turns of the event loop.
        QTRY_VERIFY(!dialog);
    }

    void dialogScreenshots() {
        Fixture f;
        AppState& state = f.start();
        auto entry = std::make_shared<LogEntry>();
        entry->message = oddText +
                         "\nA longer message that wraps across the width of the box and shows where the "
                         "copy button sits beside the text rather than over it.";
        entry->error = "Bad state: the order 4242 was cancelled while it was being paid";
        entry->stackTrace =
            "#0      OrderEndpoint.create (package:shop_server/src/endpoints/order.dart:12:5)\n"
            "#1      main (dart:core/main.dart:1:1)";
        // Lives on the stack and is shown with show() instead of present(), so it goes away at the
        // end of the test and is not closed before that.
        LogEntryDetailsDialog dialog(state, entry, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(saveScreenshot(dialog, "log_entry_details_copy-light"));
        Theme::apply(Appearance::dark);
        // Lets the open dialog restyle and repaint after the theme change, before the second
        // picture is taken.
        QCoreApplication::processEvents();
        QVERIFY(saveScreenshot(dialog, "log_entry_details_copy-dark"));
    }

    // Ctrl+C on the table copies the selected session's summary line; with nothing selected it
    // copies nothing, and in another field it stays that field's copy.
    void tableCopiesSummary() {
        TableWindow w({simpleSession(1, "first"), decodeSession(fixtureText())});
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.table->setFocus();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(w.table, Qt::Key_C, Qt::ControlModifier);
        // The clipboard must keep its old text: without a selection the key may neither copy nor
        // clear it.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

        w.table->selectRow(1);
        QTest::keyClick(w.table, Qt::Key_C, Qt::ControlModifier);
        const auto session = w.table->sessionModel()->session(1);
        // The expected line is built from the session the model holds for row 1, so the test does
        // not depend on how the summary is worded. The next check pins down one part of it, the
        // fixture's endpoint, method and id.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(sessionSummaryLine(*session)));
        QVERIFY(QGuiApplication::clipboard()->text().contains("chat.connect #9223372036854775807"));

        w.field->setText(QStringLiteral("typed"));
        w.field->selectAll();
        w.field->setFocus();
        QTest::keyClick(w.field, Qt::Key_C, Qt::ControlModifier);
        // Row 1 is still selected here, so this would fail if the table's copy key took effect for
        // the whole window.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("typed"));
    }

    // A right click opens the row's menu for that row (now the selected one); the menu key opens
    // it for the selected row. Its export saves the row's session.
    void rowMenu() {
        TableWindow w({simpleSession(1, "first"), simpleSession(2, "second"), decodeSession(fixtureText())});
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QTemporaryDir dir;
        w.answer = dir.filePath("picked.json");
        QSignalSpy exported(w.table->rowActions(), &SessionRowActions::exported);

        QWidget* viewport = w.table->viewport();
        const QPoint onRow = w.table->visualRect(w.table->model()->index(2, 3)).center();
        // Sent to the viewport, as a real right click would be, with the position in viewport
        // coordinates. Nothing has been selected before, so row 2 can only become current through
        // this event.
        QContextMenuEvent click(QContextMenuEvent::Mouse, onRow, viewport->mapToGlobal(onRow));
        QApplication::sendEvent(viewport, &click);
        // The menu can be found as soon as sendEvent returns, so it must be opened without
        // blocking. A menu run with exec() would hold the test here until it was closed.
        QPointer<QMenu> menu = w.table->findChild<QMenu*>();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(w.table->currentIndex().row(), 2);
        QStringList texts;
        for (QAction* action : menu->actions()) {
            texts << action->text() + " = " + action->shortcut().toString();
        }
        // Fixes the order as well as the texts and keys: the steps below trigger the actions by
        // position, 0 for the copy and 1 for the export.
        QCOMPARE(texts, (QStringList{"Copy Summary = Ctrl+C", "Export Session… = Ctrl+S"}));
        QVERIFY(saveScreenshot(*menu, "session_row_menu-light"));
        Theme::apply(Appearance::dark);
        QCoreApplication::processEvents();
        QVERIFY(saveScreenshot(*menu, "session_row_menu-dark"));
        Theme::apply(Appearance::light);

        menu->actions().at(1)->trigger();
        // Triggering an action from code does not close the menu as a click on it would, so the
        // menu is closed by hand.
        menu->close();
        QCOMPARE(w.offered, QStringList{"session-9223372036854775807.json"});
        QCOMPARE(exported.size(), 1);
        QCOMPARE(exported.at(0).at(0).toString(), *w.answer);
        QCOMPARE(differences(*decodeSession(readFile(*w.answer)), *w.table->sessionModel()->session(2)),
                 QStringList());
        // Waiting here matters for the next step, which looks for any menu below the table and
        // would otherwise find this one.
        QTRY_VERIFY(!menu); // gone once closed

        // Below the last row there is nothing to act on.
        const QPoint below(10, w.table->visualRect(w.table->model()->index(2, 0)).bottom() + 30);
        QContextMenuEvent empty(QContextMenuEvent::Mouse, below, viewport->mapToGlobal(below));
        QApplication::sendEvent(viewport, &empty);
        QVERIFY(!w.table->findChild<QMenu*>());

        // The menu key, for the selected row.
        w.table->selectRow(0);
        // The event goes to the table itself with a position at its corner. The row has to come
        // from the selection, not from what lies under that point.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(5, 5), w.table->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.table, &key);
        menu = w.table->findChild<QMenu*>();
        QVERIFY(menu);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        menu->actions().at(0)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromStdString(sessionSummaryLine(*w.table->sessionModel()->session(0))));
    }

    void exportKeys_data() {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("focusInTable");
        QTest::newRow("Ctrl+S in the table") << QKeySequence(Qt::CTRL | Qt::Key_S) << true;
        QTest::newRow("Ctrl+Shift+E in the table") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E) << true;
        QTest::newRow("Ctrl+Shift+E elsewhere in the window")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E) << false;
    }

    // The export keys work anywhere in the window once a session is selected; before that, and when
    // the save dialog is cancelled, nothing is written.
    void exportKeys() {
        QFETCH(QKeySequence, key);
        QFETCH(bool, focusInTable);
        // Ties the rows to the shortcut table: if a key is changed there, this line fails first
        // and says why the key presses below would do nothing.
        QVERIFY(mainShortcutKeys(MainShortcut::exportSession).contains(key));
        TableWindow w({simpleSession(1, "first"), simpleSession(2, "second")});
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        // The cast is needed because the two branches of the conditional have unrelated pointer
        // types; with one of them a QWidget pointer, the other converts.
        QWidget* focus = focusInTable ? static_cast<QWidget*>(w.table) : w.field;
        focus->setFocus();
        QSignalSpy exported(w.table->rowActions(), &SessionRowActions::exported);

        QTest::keySequence(focus, key);
        // The picker was not even asked, so without a selection the user sees no dialog.
        QCOMPARE(w.offered, QStringList()); // nothing selected yet

        w.table->selectRow(1);
        focus->setFocus();
        QTest::keySequence(focus, key); // cancelled
        // The answer is still empty, so this run plays a cancelled dialog: the name was offered,
        // yet no exported signal follows.
        QCOMPARE(w.offered, QStringList{"session-2.json"});
        QCOMPARE(exported.size(), 0);

        QTemporaryDir dir;
        w.answer = dir.filePath("chosen.json");
        QTest::keySequence(focus, key);
        QCOMPARE(exported.size(), 1);
        // Row 1 holds the session with id 2, so writing the first row instead of the selected one
        // would show here.
        QCOMPARE(readFile(*w.answer), w.table->sessionModel()->session(1)->toString() + "\n");
    }

    // On the sessions page against the sample server: the chosen session is copied and exported as
    // the page received it, also after a refresh has refilled the table.
    void onTheSessionsPage() {
        // Declared before the page so that the server and its state outlive the page, which refers
        // to that state.
        SeededProject served;
        AppState& state = served.state();
        LogViewer page(state);
        page.resize(1200, 700);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        // The table pointer is tested before it is used, since the page may have no table until
        // the answer has arrived. Data alone is not enough: the table must also be visible to take
        // focus and keys.
        const auto loaded = [&page] {
            return page.sessionLogState().sessionLogProvider.get().hasData() && page.table() &&
                   page.table()->isVisible();
        };
        QTRY_VERIFY_WITH_TIMEOUT(loaded(), 10000);
        page.refresh();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(), 10000);

        // Read after the refresh, so the picker is set on the table the page shows from then on.
        SessionLogTable* table = page.table();
        QTemporaryDir dir;
        QStringList offered;
        table->rowActions()->setSavePathPicker(
            [&](QWidget*, const QString& suggested, std::function<void(std::optional<QString>)> done) {
                offered << suggested;
                done(dir.filePath(suggested));
            });
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Down);
        QTest::keyClick(table, Qt::Key_Down);
        // No row number is assumed after the two key presses. The session the page reports as
        // selected is the reference for the rest of the test.
        const std::shared_ptr<SessionLogInfo> chosen = page.sessionLogState().selectedLogEntryProvider.get();
        QVERIFY(chosen);
        // Compares shared pointers, so the table's actions must hold the very same object as the
        // page's state, not an equal copy.
        QCOMPARE(table->rowActions()->currentSession(), chosen);

        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(sessionSummaryLine(*chosen)));

        // Sent to the page and not to the table, as the export key has to work in the whole
        // window.
        QTest::keyClick(&page, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(offered.size(), 1);
        const std::string saved = readFile(dir.filePath(offered.first()));
        QCOMPARE(saved, sessionExportJson(*chosen));
        QCOMPARE(differences(*decodeSession(saved), *chosen), QStringList());
    }

    // A save that fails shows what happened in a message box over the window, which Esc closes.
    void exportFailureIsShown() {
        TableWindow w({simpleSession(3, "third")});
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        QTemporaryDir dir;
        QFile plain(dir.filePath("plain.txt"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // A path that runs through a plain file cannot be created by any user, whereas a folder
        // without write permission would not stop an administrator.
        w.answer = dir.filePath("plain.txt/session.json");
        QSignalSpy failed(w.table->rowActions(), &SessionRowActions::exportFailed);
        QSignalSpy exported(w.table->rowActions(), &SessionRowActions::exported);
        w.table->selectRow(0);
        w.table->rowActions()->exportAction()->trigger();

        QCOMPARE(failed.size(), 1);
        QCOMPARE(exported.size(), 0);
        // The box is already there when trigger() returns, so it is opened without blocking and
        // belongs to the window. The QPointer shows later that it was deleted and not just hidden.
        QPointer<QMessageBox> box = w.window.findChild<QMessageBox*>();
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        QCOMPARE(box->windowTitle(), QStringLiteral("Export Failed"));
        QCOMPARE(box->text(), failed.at(0).at(0).toString());
        QVERIFY(box->text().contains(QDir::toNativeSeparators(*w.answer)));
        // With a single button, QMessageBox uses that button for Esc as well, which the key press
        // below relies on.
        QCOMPARE(box->buttons().size(), 1);
        QVERIFY(saveScreenshot(*box, "export_failed-light"));
        QTest::keyClick(box, Qt::Key_Escape);
        QTRY_VERIFY(!box);
        QVERIFY(!QFileInfo::exists(*w.answer));
    }

    // The export's own save dialog, by keyboard alone, under a config home and a home folder of this
    // test: afterwards the config home holds nothing (Qt's file dialog would leave QtProject.conf
    // there) and the chosen folder only the export. A name without the suffix gets it; choosing a
    // file that is there says so, and Save becomes Replace.
    void exportDialogWritesNothingElse() {
        QTemporaryDir root;
        const QString configHome = root.filePath("config-home");
        const QString home = root.filePath("home");
        const QString target = root.filePath("exports");
        QVERIFY(QDir().mkpath(configHome) && QDir().mkpath(home) && QDir().mkpath(target));
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
        qputenv("HOME", home.toUtf8());
        // Runs on every way out, including the early return of a failed check, so later tests do
        // not keep pointing at folders that are deleted with this one.
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", oldConfig);
            qputenv("HOME", oldHome);
        });
        {
            // The inner scope ends before the folders are listed, so anything written while the
            // window and table are torn down is counted too.
            QWidget window;
            // No picker is set on this table, so the export opens the real save dialog.
            auto* table = new SessionLogTable({simpleSession(4, "fourth")}, {});
            auto* column = new QVBoxLayout(&window);
            column->addWidget(table);
            window.resize(900, 400);
            window.show();
            window.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&window));
            QSignalSpy exported(table->rowActions(), &SessionRowActions::exported);
            table->selectRow(0);

            // The first pass writes evidence.json and the second finds it there. The order
            // matters: only the second can show Replace, and it needs the file left by the first.
            for (const bool replacing : {false, true}) {
                window.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&window));
                table->setFocus();
                QTest::keyClick(table, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
                SaveFileDialog* dialog = nullptr;
                // The dialog is looked up again on each try until it exists and is visible. The
                // extra parentheses keep the assignment inside the macro's condition.
                QTRY_VERIFY((dialog = window.findChild<SaveFileDialog*>()) && dialog->isVisible());
                QCOMPARE(dialog->windowTitle(), QStringLiteral("Export Session"));
                QVERIFY(QTest::qWaitForWindowActive(dialog));
                QLineEdit* name = nullptr;
                QTRY_VERIFY((name = qobject_cast<QLineEdit*>(QApplication::focusWidget())));
                QCOMPARE(name->accessibleName(), QStringLiteral("File name"));
                QCOMPARE(name->text(), QStringLiteral("session-4.json"));
                QCOMPARE(name->selectedText(), QStringLiteral("session-4")); // the base, ready to retype
                // Back to the folder field (Shift+Tab), typed, then the name without its suffix.
                QTest::keyClick(name, Qt::Key_Backtab);
                auto* folder = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                QVERIFY(folder);
                QCOMPARE(folder->accessibleName(), QStringLiteral("Folder"));
                // HOME was pointed at an empty folder above, so the dialog has to fall back to it.
                // Both passes expect this, so the folder typed in the first one is not remembered.
                QCOMPARE(folder->text(), home); // no documents folder here: the home folder
                folder->selectAll();
                QTest::keyClicks(folder, target);
                QTest::keyClick(folder, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), name);
                name->selectAll();
                QTest::keyClicks(name, "evidence");
                QPushButton* save = nullptr;
                // Found by being the default button and not by its text, because the text is what
                // changes between the passes.
                for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                    if (button->isDefault()) {
                        save = button;
                    }
                }
                QVERIFY(save);
                QCOMPARE(save->text(), replacing ? QStringLiteral("Replace") : QStringLiteral("Save"));
                QCOMPARE(save->accessibleDescription().isEmpty(), !replacing);
                // Only "evidence" was typed, so the suffix comes from the dialog. The path is
                // checked before Return, which means the name shown as existing and the name
                // written are the same.
                QCOMPARE(dialog->filePath(), target + "/evidence.json");
                QTest::keyClick(name, Qt::Key_Return);
                // The old dialog has to be gone before the next pass, whose search would otherwise
                // find it again.
                QTRY_VERIFY(!window.findChild<SaveFileDialog*>());
                QTRY_COMPARE(exported.size(), replacing ? 2 : 1);
            }
        }
        // One more turn of the event loop, so that work still queued by the closed window runs
        // before the folders are listed.
        QTest::qWait(0);
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"evidence.json"});
        // A freshly built session can serve as the expected value, since the same arguments give
        // the same JSON. It is also what the second pass wrote over the first.
        QCOMPARE(readFile(target + "/evidence.json"), sessionExportJson(*simpleSession(4, "fourth")));
        QCOMPARE(QDir(configHome).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // The save dialog in both appearances, for a person to look at, replacing a file.
    void exportDialogLooks() {
        QTemporaryDir dir;
        // Has the same name as the suggestion below, so the dialog opens with a file to replace.
        QFile there(dir.filePath("session-4.json"));
        QVERIFY(there.open(QIODevice::WriteOnly));
        there.close();
        for (Appearance appearance : {Appearance::light, Appearance::dark}) {
            Theme::apply(appearance);
            SaveFileDialog dialog("Export Session", dir.path(), "session-4.json", "json");
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QCOMPARE(dialog.findChild<QTreeView*>()->accessibleName(), QString("Folders"));
            // The tree may get its current folder only after the dialog is shown, so the picture
            // waits for it and does not catch a tree without a marked folder.
            QTRY_VERIFY(dialog.findChild<QTreeView*>()->currentIndex().isValid());
            QVERIFY(saveScreenshot(dialog, QString("export-session-") +
                                               (appearance == Appearance::light ? "light" : "dark")));
        }
    }
};

// Supplies main() and the application object the widgets need. The include after it brings in the
// generated meta-object code, which has to be compiled here because the Q_OBJECT class is declared
// in this source and not in a header.
QTEST_MAIN(TestCopyExport)
#include "tst_views_copy_export.moc"
