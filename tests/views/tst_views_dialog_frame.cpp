#include "extensions/editor_command.h"
#include "theme/theme.h"
#include "view_test_support.h"
#include "views/common/plain_label.h"
#include "views/common/retire_widget.h"
#include "views/dialogs/confirm_dialog.h"
#include "views/dialogs/done_dialog.h"
#include "views/dialogs/log_settings_dialog.h"
#include "views/exceptions/editor_failure_dialog.h"
#include "views/sign_in/consent_dialog.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace corvane;
using namespace views_test;

namespace {

// The Clear Logs question, as the log settings dialog asks it.
ConfirmDialog* clearLogsQuestion(QWidget* parent) {
    auto* dialog = new ConfirmDialog(QStringLiteral("Clear Logs"), 300, QStringLiteral("Cancel"),
                                     QStringLiteral("Clear"), QMargins(16, 16, 16, 16), parent);
    auto* text = new PlainLabel(QStringLiteral("Are you sure you want to clear all logs?"));
    text->setWordWrap(true);
    dialog->content()->addWidget(text);
    return dialog;
}

} // namespace

class TestDialogFrame : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Theme::apply(Appearance::light); }

    // Either button and Esc close it with its own answer; Esc and the close button are the
    // non-destructive one, Enter the default.
    void answers_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Esc") << "Esc" << int(QDialog::Rejected);
        QTest::newRow("window closed") << "close" << int(QDialog::Rejected);
        QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected);
        QTest::newRow("Enter") << "Enter" << int(QDialog::Accepted);
        QTest::newRow("default button") << "accept" << int(QDialog::Accepted);
    }
    void answers() {
        QFETCH(QString, how);
        QFETCH(int, result);
        QWidget window;
        window.show();
        QPointer<ConfirmDialog> dialog = clearLogsQuestion(&window);
        QSignalSpy finished(dialog.data(), &QDialog::finished);
        dialog->present();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTRY_VERIFY(dialog->isActiveWindow());
        if (how == "Esc") {
            QTest::keyClick(dialog, Qt::Key_Escape);
        } else if (how == "Enter") {
            QTest::keyClick(dialog, Qt::Key_Return);
        } else if (how == "close") {
            dialog->close();
        } else {
            QTest::mouseClick(how == "cancel" ? dialog->cancelButton() : dialog->acceptButton(),
                              Qt::LeftButton);
        }
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), result);
        QTRY_VERIFY(!dialog); // deletes itself once closed
    }

    // Where a click outside closes the dialog (the Clear Logs question, the editor failure), a press
    // on the window beneath closes it as its non-destructive answer and reaches nothing there; the
    // window takes input again once it is closed. Elsewhere (the consent dialog) the window beneath
    // takes no input while the dialog is shown, and the dialog stays.
    void clickOutside_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("result"); // -1: stays open
        QTest::newRow("Clear Logs") << "clear logs"
                                    << "Clear Logs" << int(QDialog::Rejected);
        // "Done" is its only answer.
        QTest::newRow("editor failure") << "editor failure"
                                        << "Failed to Open Visual Studio Code" << int(QDialog::Accepted);
        QTest::newRow("consent") << "consent"
                                 << "Accept Terms & Conditions" << -1;
    }
    void clickOutside() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(int, result);
        QWidget window;
        auto* behind = new QPushButton(QStringLiteral("Behind"), &window);
        behind->setGeometry(0, 0, 600, 400);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy pressed(behind, &QPushButton::pressed);
        QPointer<QDialog> dialog;
        if (kind == "clear logs") {
            dialog = askClearLogs(&window);
        } else if (kind == "editor failure") {
            dialog = showEditorFailure(&window, EditorChoice{});
        } else {
            dialog = showConsentDialog(&window);
        }
        QCOMPARE(dialog->windowTitle(), title);
        QSignalSpy finished(dialog.data(), &QDialog::finished);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTRY_VERIFY(dialog->isActiveWindow());
        // Clicks go through the window system, as a person's do: one sent to a widget directly would
        // pass by modality. Inside the dialog, away from its buttons, nothing happens.
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(finished.count(), 0);
        if (result >= 0) {
            // Not modal to Qt, yet keys for the window beneath go nowhere while it is shown.
            QTest::keyClick(behind, Qt::Key_Space);
            QCOMPARE(pressed.count(), 0);
        }
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(pressed.count(), 0);
        if (result < 0) {
            QCOMPARE(finished.count(), 0);
            QVERIFY(dialog->isVisible());
            dialog->close();
            return;
        }
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), result);
        QTRY_VERIFY(!dialog);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(pressed.count(), 1);
    }

    // Title and width as given; "Cancel" left of the one default button, right-most; Tab walks the
    // content, then the buttons left to right.
    void frame() {
        QWidget window;
        window.show();
        ConfirmDialog* dialog = clearLogsQuestion(&window);
        auto* field = new QLineEdit;
        dialog->content()->addWidget(field);
        dialog->present();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Clear Logs"));
        QCOMPARE(dialog->width(), 300);
        QVERIFY(dialog->acceptButton()->isDefault());
        QVERIFY(!dialog->cancelButton()->isDefault() && !dialog->cancelButton()->autoDefault());
        const int cancelX = dialog->cancelButton()->mapTo(dialog, QPoint()).x();
        const int acceptX = dialog->acceptButton()->mapTo(dialog, QPoint()).x();
        QVERIFY(cancelX < acceptX);
        QCOMPARE(acceptX + dialog->acceptButton()->width(), dialog->width() - 16);
        QTRY_VERIFY(dialog->isActiveWindow());
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Tab);
        QTRY_VERIFY(dialog->cancelButton()->hasFocus());
        QTest::keyClick(dialog->cancelButton(), Qt::Key_Tab);
        QTRY_VERIFY(dialog->acceptButton()->hasFocus());
        dialog->close();
    }

    void screenshots() {
        for (const QString theme : {"light", "dark"}) {
            Theme::apply(theme == "light" ? Appearance::light : Appearance::dark);
            QWidget window;
            window.show();
            ConfirmDialog* question = clearLogsQuestion(&window);
            question->present();
            QVERIFY(QTest::qWaitForWindowExposed(question));
            QVERIFY(saveScreenshot(*question, "clear-logs-confirmation-" + theme));
            question->close();
            auto* failure = new DoneDialog(QStringLiteral("Failed to Open Visual Studio Code"), 500,
                                           QMargins(16, 16, 16, 0), &window);
            auto* text =
                new PlainLabel(QStringLiteral("Make sure that you have Visual Studio Code's command line "
                                              "utilites installed to use this feature."));
            text->setWordWrap(true);
            failure->content()->addWidget(text);
            failure->present();
            QVERIFY(QTest::qWaitForWindowExposed(failure));
            QVERIFY(saveScreenshot(*failure, "editor-failure-" + theme));
            failure->close();
        }
    }

    // A retired widget is out of sight and out of its layout at once, and gone after the event loop
    // turns, so code of its own still on the stack finishes first.
    void retiredWidgetGoesLater() {
        QWidget page;
        auto* layout = new QVBoxLayout(&page);
        QPointer<QWidget> old = new QWidget;
        layout->addWidget(old);
        page.show();
        QVERIFY(old->isVisible());
        retireWidget(old, layout);
        QVERIFY(old);
        QVERIFY(!old->isVisible());
        QCOMPARE(layout->indexOf(old.data()), -1);
        QTRY_VERIFY(!old);
        retireWidget(nullptr, layout); // nothing shown yet: nothing to drop
        QCOMPARE(layout->count(), 0);
    }
};

QTEST_MAIN(TestDialogFrame)
#include "tst_views_dialog_frame.moc"
