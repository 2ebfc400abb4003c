/*
 * Tests the dialogs that show one log entry, message or query in detail, and the code box they use
 * for text. A typical test starts a Fixture for the application state, builds a dialog from a
 * sample entry, reduces its content column to a list of words with blocks() and compares that with
 * the list in the data row; checkDone() then looks at the closing button. The later tests cover
 * closing by keyboard and very long text, which the box splits into pieces internally but must
 * hand back unchanged. The theme is shared by all tests, so one that changes it has to restore it.
 */
#include "inspector_test_data.h"
#include "view_test_support.h"

#include "views/common/error_container.h"
#include "views/dialogs/code_text_box.h"
#include "views/dialogs/log_entry_details_dialog.h"
#include "views/dialogs/message_log_entry_details_dialog.h"
#include "views/dialogs/query_log_entry_details_dialog.h"
#include "views/exceptions/stack_trace_panel.h"
#include "views/logs/query_status_label.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextBlock>
#include <QVBoxLayout>

using namespace corvane;
using namespace views_test;
using namespace inspector_test;

// Lets the numRows column hold an optional, as QTest data columns carry only types known to Qt's
// meta-type system.
Q_DECLARE_METATYPE(std::optional<std::int64_t>)

namespace {

// The blocks of a dialog's content column, top to bottom, by kind.
QStringList blocks(const DoneDialog& dialog) {
    QStringList out;
    for (int i = 0; i < dialog.content()->count(); ++i) {
        QLayoutItem* item = dialog.content()->itemAt(i);
        if (auto* w = item->widget()) {
            if (qobject_cast<CodeTextBox*>(w)) {
                out << "code";
            } else if (qobject_cast<ErrorContainer*>(w)) {
                out << "error";
            } else if (qobject_cast<StackTracePanel*>(w)) {
                out << "trace";
            } else {
                // An unexpected widget appears under its class name, so a failed comparison names
                // what got into the column.
                out << w->metaObject()->className();
            }
        } else if (item->layout()) {
            // A nested layout counts as one entry and is not searched. A spacer is neither a
            // widget nor a layout, so it adds nothing to the list.
            out << "row";
        }
    }
    return out;
}

// The search covers the whole dialog, so a button inside any block would break the count too. The
// size check comes first because first() needs a non-empty list. A failing check here leaves only
// this helper, so the calling test runs on although it is marked as failed.
void checkDone(DoneDialog& dialog) {
    const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Done"));
    QVERIFY(buttons.first()->isDefault());
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot without that ending, which then runs once per row and fetches the columns by name.
class TestEntryDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the tests; the fill colours compared in queryDialog() depend on the light
    // theme.
    void initTestCase() { Theme::apply(Appearance::light); }

    void logEntryDialog_data() {
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("withTrace");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("message only") << false << false << QStringList{"code"};
        QTest::newRow("error and trace") << true << true << QStringList{"code", "error", "trace"};
        // The trace does not depend on the error: an entry that did not fail still gets its trace
        // block.
        QTest::newRow("trace only") << false << true << QStringList{"code", "trace"};
    }

    void logEntryDialog() {
        QFETCH(bool, failed);
        QFETCH(bool, withTrace);
        QFETCH(QStringList, expected);
        // Keep the fixture above the dialog. Locals are destroyed in reverse order, so the dialog
        // goes before the fixture its state came from.
        Fixture f;
        AppState& state = f.start();
        LogEntryDetailsDialog dialog(
            state, logEntry("Order 12 shipped", {}, LogLevel::info, failed, withTrace), nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Log Entry Details"));
        QCOMPARE(dialog.width(), 500);
        QCOMPARE(blocks(dialog), expected);
        auto* code = dialog.findChild<CodeTextBox*>();
        QCOMPARE(code->editor()->toPlainText(), QStringLiteral("Order 12 shipped"));
        QCOMPARE(code->height(), 120);
        QVERIFY(code->editor()->isReadOnly());
        // Read-only must not mean inert: the user still has to be able to select the text and copy
        // it.
        QVERIFY(code->editor()->textInteractionFlags() & Qt::TextSelectableByMouse);
        checkDone(dialog);
    }

    void messageDialog_data() {
        QTest::addColumn<bool>("withTrace");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("without trace") << false << QStringList{"error"};
        QTest::newRow("with trace") << true << QStringList{"error", "trace"};
    }

    void messageDialog() {
        QFETCH(bool, withTrace);
        QFETCH(QStringList, expected);
        Fixture f;
        AppState& state = f.start();
        MessageLogEntryDetailsDialog dialog(state, message(1, "order", true, withTrace), nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Message Error"));
        QCOMPARE(dialog.width(), 500);
        QCOMPARE(blocks(dialog), expected);
        QCOMPARE(dialog.findChild<ErrorContainer*>()->text(),
                 QStringLiteral("Bad state: Order 4242 was cancelled"));
        QCOMPARE(dialog.content()->contentsMargins(), QMargins(16, 0, 16, 0));
        checkDone(dialog);
    }

    void queryDialog_data() {
        QTest::addColumn<std::optional<std::int64_t>>("numRows");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("withTrace");
        QTest::addColumn<QString>("returned");
        QTest::addColumn<QStringList>("expected");
        // Only a count of 1 takes the singular "row"; 0 and 2 both take "rows".
        QTest::newRow("one row") << std::optional<std::int64_t>(1) << false << false << "Returned 1 row"
                                 << QStringList{"code", "row"};
        QTest::newRow("no rows") << std::optional<std::int64_t>(0) << false << false << "Returned 0 rows"
                                 << QStringList{"code", "row"};
        QTest::newRow("two rows") << std::optional<std::int64_t>(2) << false << false << "Returned 2 rows"
                                  << QStringList{"code", "row"};
        // An absent count reads the same as a count of zero.
        QTest::newRow("count absent") << std::optional<std::int64_t>() << false << false << "Returned 0 rows"
                                      << QStringList{"code", "row"};
        QTest::newRow("failed with trace")
            << std::optional<std::int64_t>() << true << true << "Returned 0 rows"
            << QStringList{"code", "row", "error", "trace"};
        QTest::newRow("failed without trace") << std::optional<std::int64_t>() << true << false
                                              << "Returned 0 rows" << QStringList{"code", "row", "error"};
    }

    void queryDialog() {
        QFETCH(std::optional<std::int64_t>, numRows);
        QFETCH(bool, failed);
        QFETCH(bool, withTrace);
        QFETCH(QString, returned);
        QFETCH(QStringList, expected);
        Fixture f;
        AppState& state = f.start();
        // The duration is in seconds: 0.0125 is 12.5 ms, which the status label must round up to
        // "13 ms", where cutting off the fraction would give 12.
        QueryLogEntryDetailsDialog dialog(
            state, query("SELECT * FROM orders", 0.0125, numRows, failed, withTrace), nullptr);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Query Details"));
        QCOMPARE(dialog.width(), 500);
        QCOMPARE(blocks(dialog), expected);
        QVERIFY(visibleLabel(&dialog, returned));
        QVERIFY(visibleLabel(&dialog, "Server: `default`"));
        auto* status = dialog.findChild<QueryStatusLabel*>();
        QCOMPARE(status->shown().success, !failed);
        QCOMPARE(status->shown().text, QStringLiteral("13 ms"));
        QCOMPARE(status->shown().fill, failed ? QColor(0xFFCE4745) : QColor(0xFF78B856));
        QCOMPARE(dialog.findChild<CodeTextBox*>()->editor()->toPlainText(),
                 QStringLiteral("SELECT * FROM orders"));
        checkDone(dialog);
        // One row is enough for the pictures, and this one has all four blocks in its column.
        if (failed && withTrace) {
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QVERIFY(saveScreenshot(dialog, "query_details_failed-light"));
            // Switches the theme under the open dialog, to prove that an existing status label
            // takes the dark fill and not just a newly built one. Pending events are handled
            // before the colour is read.
            Theme::apply(Appearance::dark);
            QCoreApplication::processEvents();
            QCOMPARE(dialog.findChild<QueryStatusLabel*>()->shown().fill, QColor(0xFFEC5F5D));
            QVERIFY(saveScreenshot(dialog, "query_details_failed-dark"));
            // The next row, "failed without trace", compares the light fill again.
            Theme::apply(Appearance::light);
        }
    }

    void escActsAsDone() {
        Fixture f;
        AppState& state = f.start();
        QWidget window;
        window.resize(600, 400);
        window.show();
        // Created with new because the dialog deletes itself after closing, which a local object
        // would not survive. QPointer turns null at that moment, so the last check can see it.
        QPointer<DoneDialog> dialog = new LogEntryDetailsDialog(state, logEntry("x"), &window);
        QSignalSpy accepted(dialog.data(), &QDialog::accepted);
        dialog->present();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(QApplication::activeModalWidget(), dialog.data());
        QTest::keyClick(dialog, Qt::Key_Escape);
        // A plain QDialog answers Esc with reject(), which would leave this count at 0.
        QCOMPARE(accepted.size(), 1);
        QTRY_VERIFY(!dialog); // deleted once closed
    }

    void longLinesCopyWhole_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("blocks"); // held as this many blocks
        const QString words = QString("SELECT id FROM orders WHERE id IN (1, 2, 3) OR ").repeated(200);
        QTest::newRow("short lines") << "SELECT 1\nFROM dual\n" << 3;
        // The words are 47 characters repeated 200 times, 9400 in all, so pieces of at most 2000
        // give 9400 / 2000 + 1 = 5 blocks.
        QTest::newRow("one long line") << words << int(words.size() / 2000) + 1;
        // With no space to break at, 4500 characters still have to be cut: 2000, 2000 and 500.
        QTest::newRow("long line without spaces") << QString(4500, 'x') << 3;
        // The same 5 blocks plus one each for "a" and "b" make 7.
        QTest::newRow("long line between short ones")
            << "a\n" + words + "\nb" << int(words.size() / 2000) + 3;
        // The four UTF-8 bytes become one character of two UTF-16 units, at indexes 1999 and 2000.
        // A cut after exactly 2000 units would fall between them and damage the character.
        QTest::newRow("surrogate pair at a cut")
            << QString(1999, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80") + "y" << 2;
    }

    void longLinesCopyWhole() {
        QFETCH(QString, text);
        // Hides the blocks() helper within this test.
        QFETCH(int, blocks);
        CodeTextBox box(text, "SQL");
        QPlainTextEdit* editor = box.editor();
        QCOMPARE(editor->document()->blockCount(), blocks);
        for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
            // The length of a text block includes its closing separator, hence the extra 1.
            QVERIFY(b.length() <= CodeTextBox::kPieceLength + 1);
        }
        editor->selectAll();
        QCOMPARE(box.selectedText(), text);
        QCOMPARE(box.text(), text);
        // A selection across a cut inside a line copies without a line break there.
        QTextCursor cursor(editor->document());
        cursor.setPosition(1990);
        cursor.setPosition(std::min(2010, int(text.size())), QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
        // The two rows with line breaks of their own are left out. The long rows begin with
        // "SELECT id" or "x", so they pass this condition.
        if (!text.startsWith("SELECT 1") && !text.startsWith("a\n")) {
            QVERIFY(!box.selectedText().contains('\n'));
        }
    }

    void megabyteTextWholeInDialog() {
        Fixture f;
        AppState& state = f.start();
        std::string big;
        // Stops at the first size of 1048576 bytes or more. The running number makes each piece
        // different, so a lost, repeated or swapped piece would show in the comparison.
        for (int i = 0; big.size() < (1u << 20); ++i) {
            big += "SELECT * FROM orders WHERE id = " + std::to_string(i) + " OR ";
        }
        QueryLogEntryDetailsDialog dialog(state, query(big, 0.2), nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* code = dialog.findChild<CodeTextBox*>();
        // The whole text is in the box; the box keeps its height and the dialog its width.
        QCOMPARE(code->text().size(), qsizetype(big.size()));
        code->editor()->selectAll();
        QCOMPARE(code->selectedText(), QString::fromStdString(big));
        QCOMPARE(code->height(), 120);
        QCOMPARE(dialog.width(), 500);
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file and
// not in a header.
QTEST_MAIN(TestEntryDialogs)
#include "tst_views_entry_dialogs.moc"
