/*
 * Checks which of two messages a failure leads to, how the error page is laid out, what its
 * Details dialog shows and how the error box cuts its text. The page takes the failure as a
 * std::exception_ptr, built here with std::make_exception_ptr so that nothing has to be thrown
 * through the widgets. The dialog follows the project and run mode held in AppState, so its test
 * changes them while it is open and waits for the content to catch up.
 */
#include "client/call/corvane_client_exception.h"
#include "util/errors.h"
#include "views/common/error_container.h"
#include "views/exceptions/stack_trace_panel.h"
#include "views/pages/error_page.h"

#include "view_test_support.h"

#include <QAccessible>
#include <QDialog>
#include <QPushButton>

// Lets a test data column hold a std::exception_ptr. The macro must stand outside any namespace
// and before the type is first used as a column.
Q_DECLARE_METATYPE(std::exception_ptr)

using namespace corvane;
using namespace views_test;

namespace {

// Searches all descendants, hidden ones too, and returns the first whose text matches exactly, or
// null when there is none. A mnemonic's ampersand is part of text(), so it would have to be given
// as well.
QPushButton* buttonIn(const QWidget* root, const QString& text) {
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

const char* const kTrace =
    "#0      OrderEndpoint.create (package:shop_server/src/endpoints/order.dart:12:5)\n"
    "#1      main (package:shop_server/server.dart:3:1)\n";

} // namespace

class TestErrorPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The connection column is true where the page should blame the connection. HTTP 500 and 401
    // count as such even though a server answered, while a timeout does not.
    void choosesPage_data() {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<bool>("connection");
        QTest::newRow("http 500 without record")
            << std::make_exception_ptr(CorvaneClientInternalServerError()) << true;
        QTest::newRow("http 401") << std::make_exception_ptr(CorvaneClientUnauthorized()) << true;
        QTest::newRow("refused or no connection")
            << std::make_exception_ptr(ConnectionFailure("Connection refused, address = 127.0.0.1")) << true;
        QTest::newRow("no answer in time")
            << std::make_exception_ptr(TimeoutFailure("TimeoutException after 0:00:20.000000")) << false;
        QTest::newRow("undecodable answer")
            << std::make_exception_ptr(FormatError("Unexpected end of input")) << false;
        QTest::newRow("any other failure") << std::make_exception_ptr(std::logic_error("boom")) << false;
        // A null exception_ptr must not be rethrown, so the page has to notice it before looking
        // at the type and fall back to the general message.
        QTest::newRow("no error object") << std::exception_ptr() << false;
    }

    void choosesPage() {
        QFETCH(std::exception_ptr, error);
        QFETCH(bool, connection);
        Fixture f;
        AppState& state = f.start();
        ErrorPage page(state, error, std::nullopt);
        page.resize(700, 500);
        page.show();
        const QString title = connection ? "Failed to connect" : "Some exception happened";
        const QString other = connection ? "Some exception happened" : "Failed to connect";
        const QString message = connection
                                    ? "Is the server up and running and are you connected to the internet?"
                                    : "Oops. It's not you, it's us.";
        QVERIFY(visibleLabel(&page, title));
        QVERIFY(visibleLabel(&page, message));
        // Looks for the other title as well, so a page showing both messages at once would fail.
        QVERIFY(!visibleLabel(&page, other));
        QVERIFY(buttonIn(&page, "Details")->isEnabled());
    }

    void layout() {
        Fixture f;
        AppState& state = f.start();
        ErrorPage page(state, std::make_exception_ptr(ConnectionFailure("refused")), std::nullopt);
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QLabel* title = visibleLabel(&page, "Failed to connect");
        QWidget* column = title->parentWidget();
        QCOMPARE(column->width(), 240);
        const int center = column->mapTo(&page, column->rect().center()).x();
        // QRect::center() rounds down: a column 240 wide has its centre at 119. Placed at x = 280
        // in a page 800 wide it gives 399 against 400, hence the tolerance of one pixel.
        QVERIFY(std::abs(center - page.width() / 2) <= 1);
        // 45 % of the free height above the column, 55 % below.
        const int above = column->mapTo(&page, QPoint(0, 0)).y();
        const int below = page.height() - above - column->height();
        // With an exact split, above * 55 equals below * 45: for 400 free pixels, 180 * 55 and 220
        // * 45 are both 9900. Moving the column by one pixel changes the difference by 100, so the
        // bound of 660 allows about six pixels either way.
        QVERIFY2(std::abs(above * 55 - below * 45) <= 55 * 12,
                 qPrintable(QString("%1/%2").arg(above).arg(below)));
        QVERIFY(saveScreenshot(page, "error_page_connection"));
    }

    void detailsDialog_data() {
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<bool>("withTrace");
        QTest::newRow("project, trace") << true << true;
        QTest::newRow("project, no trace") << true << false;
        QTest::newRow("no project") << false << true;
    }

    void detailsDialog() {
        QFETCH(bool, withProject);
        QFETCH(bool, withTrace);
        Fixture f;
        // The project is written to disk in every row, but only the rows with a project hand it to
        // start().
        const QString path =
            writeProject(f.dir.path(), "shop_server", "shop", {"development", "staging", "production"});
        AppState& state = withProject ? f.start({path}, path) : f.start();
        state.runModeProvider.set("staging");
        const std::optional<std::string> trace =
            withTrace ? std::optional<std::string>(kTrace) : std::nullopt;
        ErrorPage page(state, std::make_exception_ptr(FormatError("Unexpected character at 3")), trace);
        page.resize(800, 600);
        page.show();

        // mouseClick() delivers the click synchronously and the dialog is looked up right after
        // it. The page must therefore open the dialog without a nested event loop such as exec(),
        // which would keep this call from returning.
        QTest::mouseClick(buttonIn(&page, "Details"), Qt::LeftButton);
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Error Details"));
        QCOMPARE(dialog->width(), 500);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        if (withProject) {
            for (const char* text : {"Project", "shop", "Path", "Run mode", "staging", "Host"}) {
                QVERIFY2(visibleLabel(dialog, text), text);
            }
            QVERIFY(visibleLabel(dialog, path));
            QVERIFY(visibleLabel(dialog, "http://127.0.0.1:1/")); // the connection's insights address
            auto* error = dialog->findChild<ErrorContainer*>();
            QVERIFY(error && error->isVisible());
            QCOMPARE(error->text(), QStringLiteral("Unexpected character at 3"));
            // The panel must be absent without a trace, not just empty, so its existence is
            // compared with the row's flag.
            QCOMPARE(dialog->findChild<StackTracePanel*>() != nullptr, withTrace);
            // Rebuilt when the run mode changes.
            state.runModeProvider.set("production");
            QTRY_VERIFY(visibleLabel(dialog, "production"));
            if (withTrace) {
                QVERIFY(saveScreenshot(*dialog, "error_details_dialog"));
            }
            // Removing the project while the dialog is open shows that none is selected.
            state.projectListProvider.removeProject(state.projectProvider.get());
        }
        // The rows with a project arrive here after removing it, the other row directly, so both
        // ways into the empty state end in the same checks.
        QTRY_VERIFY(visibleLabel(dialog, "No project selected."));
        QTRY_VERIFY(!dialog->findChild<ErrorContainer*>()); // the old content goes on the next turn

        QPushButton* done = buttonIn(dialog, "Done");
        // The default button is the one Enter presses in a dialog.
        QVERIFY(done->isDefault());
        QTest::mouseClick(done, Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // A request that got no answer in time: the server was reached, so the general page.
    void unknownPage() {
        Fixture f;
        AppState& state = f.start();
        ErrorPage page(state, std::make_exception_ptr(TimeoutFailure("timed out")), std::nullopt);
        page.resize(800, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QLabel* title = visibleLabel(&page, "Some exception happened");
        QVERIFY(title);
        QVERIFY(visibleLabel(&page, "Oops. It's not you, it's us."));
        QVERIFY(!visibleLabel(&page, "Failed to connect"));
        QPushButton* details = buttonIn(&page, "Details");
        QVERIFY(details && details->isVisible());
        // The same column width as on the connection page, which layout() measures.
        QCOMPARE(title->parentWidget()->width(), 240);
        QVERIFY(saveScreenshot(page, "error_page_unknown"));
    }

    void errorContainerLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("expected"); // the last entry may end with an ellipsis
        const QString ellipsis(QChar(0x2026));
        QTest::newRow("four lines") << "one\ntwo\nthree\nfour" << 400
                                    << QStringList{"one", "two", "three" + ellipsis};
        QTest::newRow("three lines") << "one\ntwo\nthree" << 400 << QStringList{"one", "two", "three"};
        QTest::newRow("short") << "Failed" << 400 << QStringList{"Failed"};
        // Where this text wraps depends on the font, so no exact lines are given. The empty list
        // tells the test to check only what holds for any font.
        QTest::newRow("long text wraps") << QString("word ").repeated(60).trimmed() << 200 << QStringList{};
    }

    void errorContainerLines() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, expected);
        ErrorContainer box(text);
        // The height is asked for at the final width before resizing, so the box has the room it
        // wants for its lines when shownLines() is read.
        box.resize(width, box.heightForWidth(width));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QStringList lines = box.shownLines();
        // 60 words are far too many for three lines of 200 pixels, so all three must be used and
        // the last must end in an ellipsis.
        if (expected.isEmpty()) {
            QCOMPARE(lines.size(), 3);
            QVERIFY(lines.last().endsWith(QChar(0x2026)));
            QVERIFY(lines.first().startsWith("word word"));
        } else {
            QCOMPARE(lines, expected);
        }

        // Accessibility reads the whole text, not only the lines shown.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Error"));
        QCOMPARE(accessible->text(QAccessible::Description), text);
        QStringList parts;
        // The children are compared in order: the heading first, then the full text, even where
        // the box shows it shortened.
        for (int i = 0; i < accessible->childCount(); ++i) {
            parts << accessible->child(i)->text(QAccessible::Name);
        }
        QCOMPARE(parts, (QStringList{"Error", text}));
    }
};

QTEST_MAIN(TestErrorPage)
#include "tst_views_error_page.moc"
