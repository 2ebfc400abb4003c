// Server and project texts are shown as they are: markup in an endpoint, a method, a project's name or
// path, a server id or a stack frame is text, never a picture, a link or a table.

#include "inspector_test_data.h"
#include "view_test_support.h"

#include "views/common/elided_label.h"
#include "views/common/plain_label.h"
#include "views/dialogs/project_list_model.h"
#include "views/dialogs/project_manager_dialog.h"
#include "views/dialogs/query_log_entry_details_dialog.h"
#include "views/exceptions/stack_trace_model.h"
#include "views/logs/session_log_properties.h"
#include "views/logs/session_log_table_model.h"
#include "views/navigation/project_selector.h"
#include "views/pages/error_page.h"

#include <QPushButton>
#include <QTextDocument>

using namespace corvane;
using namespace views_test;
using namespace inspector_test;

namespace {

// A text as the user sees it: a tooltip Qt would take for markup, rendered as markup.
QString asShown(const QString& toolTip) {
    if (!Qt::mightBeRichText(toolTip)) {
        return toolTip;
    }
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

// Every label under root that shows `text` (cut to what a label shows); fails the test when a label
// shows it as anything but plain text, or none shows it.
void expectShownLiterally(const QWidget* root, const QString& whole) {
    const QString text = PlainLabel::shown(whole);
    int found = 0;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        // A one-line label that ends in "…" where the text does not fit holds it whole, shows its
        // start, and has it literally in its tooltip.
        const auto* elided = qobject_cast<const ElidedLabel*>(label);
        if (elided ? elided->fullText() != whole : label->text() != text) {
            continue;
        }
        if (elided) {
            QVERIFY(whole.startsWith(elided->text().chopped(elided->text().endsWith(QChar(0x2026)) ? 1 : 0)));
            QVERIFY(elided->toolTip().isEmpty() || asShown(elided->toolTip()) == whole.left(2000));
        }
        ++found;
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!label->openExternalLinks());
    }
    QVERIFY2(found > 0, qPrintable("no label shows " + text.left(80)));
}

std::string yamlQuoted(const QString& text) {
    std::string out = "\"";
    for (char c : text.toStdString()) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

QString deepTables(int depth) {
    return QString("<table><tr><td>").repeated(depth) + "x";
}

} // namespace

class TestPlainText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Theme::apply(Appearance::light); }

    void serverTextsAreShownLiterally_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("bold") << "<b>greeting</b>";
        QTest::newRow("picture from disk") << "<img src=\"/etc/hostname\">";
        QTest::newRow("link") << "<a href=\"https://example.invalid/\">click</a>";
        QTest::newRow("entity") << "&lt;b&gt; &amp;";
        QTest::newRow("20,000 nested tables") << deepTables(20000);
    }

    void serverTextsAreShownLiterally() {
        QFETCH(QString, text);
        const std::string raw = text.toStdString();

        auto info = session();
        info->sessionLogEntry->endpoint = raw;
        info->sessionLogEntry->method = raw + "m";
        info->sessionLogEntry->error = raw;
        info->sessionLogEntry->stackTrace = "#0      " + raw + " (package:shop_server/a.dart:1:1)";
        Fixture f;
        test_support::ProjectFolder folder = test_support::ProjectFolder::named("x");
        folder.pubspec = QByteArray("name: ") + yamlQuoted(text).c_str() + "\n";
        const QString path = test_support::writeProjectFolder(f.dir.path(), "shop_server", folder);
        AppState& state = f.start({path}, path);
        QVERIFY(state.projectProvider.get());
        QCOMPARE(QString::fromStdString(state.projectProvider.get()->name), text);

        {
            SessionLogProperties inspector(state, info);
            inspector.resize(400, 700);
            inspector.show();
            QVERIFY(QTest::qWaitForWindowExposed(&inspector));
            expectShownLiterally(&inspector, text);
            expectShownLiterally(&inspector, text + "m");
        }
        {
            ProjectSelector selector(state);
            selector.show();
            expectShownLiterally(&selector, text);
        }
        {
            ProjectManagerDialog manager(state);
            manager.show();
            QVERIFY(QTest::qWaitForWindowExposed(&manager));
            // Its rows are drawn by a delegate with QPainter::drawText, which never reads markup:
            // what the model hands it is the text itself.
            const QModelIndex row = manager.projectModel()->index(0, 0);
            QCOMPARE(row.data(Qt::DisplayRole).toString(), text);
            QVERIFY(row.data(Qt::AccessibleTextRole).toString().startsWith(text + ", "));
        }
        {
            ErrorPage page(state, std::make_exception_ptr(std::runtime_error(raw)), std::nullopt);
            page.show();
            QPushButton* details = nullptr;
            for (QPushButton* b : page.findChildren<QPushButton*>()) {
                if (b->text() == "Details") {
                    details = b;
                }
            }
            QVERIFY(details);
            details->click();
            QDialog* dialog = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QDialog*>(top); d && d->windowTitle() == "Error Details") {
                    dialog = d;
                }
            }
            QVERIFY(dialog);
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            expectShownLiterally(dialog, text);
            delete dialog;
        }
        {
            auto q = query("select 1", 0.1);
            q->serverId = raw;
            QueryLogEntryDetailsDialog dialog(state, q, nullptr);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            bool shown = false;
            for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                if (label->text().contains(text.left(1000))) {
                    shown = true;
                    QCOMPARE(label->textFormat(), Qt::PlainText);
                }
            }
            QVERIFY(shown);
        }

        // Tooltips: the session table's cells and the stack trace's frames.
        SessionLogTableModel table(SessionLogList{info});
        const QString endpointTip =
            table.data(table.index(0, SessionLogTableModel::endpoint), Qt::ToolTipRole).toString();
        // A text that fits its column has no tooltip; a longer one is cut at 1,000 characters.
        const QString expectedTip =
            text.size() <= 24 ? QString()
                              : text.left(1000) + (text.size() > 1000 ? QString(QChar(0x2026)) : "");
        QCOMPARE(asShown(endpointTip), expectedTip);
        StackTraceModel frames(QString::fromStdString(*info->sessionLogEntry->stackTrace));
        QVERIFY(frames.rowCount() > 0);
        const QString frameTip = frames.data(frames.index(0), Qt::ToolTipRole).toString();
        QVERIFY2(asShown(frameTip).startsWith(text.left(200)), qPrintable(asShown(frameTip).left(200)));
    }

    void plainToolTipKeepsPlainTextAsItIs() {
        QCOMPARE(plainToolTip("x < 3"), QString("x < 3"));
        QCOMPARE(asShown(plainToolTip("a < b and c > d")), QString("a < b and c > d"));
        QCOMPARE(plainToolTip("two\nlines"), QString("two\nlines"));
        const QString marked = "<i>x</i>\n  two";
        QCOMPARE(asShown(plainToolTip(marked)), marked);
    }
};

QTEST_MAIN(TestPlainText)
#include "tst_views_plain_text.moc"
