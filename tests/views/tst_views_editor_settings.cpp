/*
 * Drives the editor settings dialog through the widgets a user would touch, then reads the outcome
 * from the app state's providers and, for the saving test, from the preferences file on disk.
 * Tests build their own Fixture, start an AppState from it and open the dialog over a plain
 * window. The dialog is held in a QPointer, which turns null once the object is destroyed, and
 * that is how the tests see that Enter or Esc has ended it.
 */
#include "views/dialogs/editor_settings_dialog.h"

#include "view_test_support.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace corvane;
using namespace views_test;

namespace {

// Reads the file itself rather than the settings object, so a value that was set but not yet
// written does not count. A file that can't be opened gives an empty string, and the contains()
// checks then fail.
QString iniText(const Fixture& f) {
    QFile file(f.dir.path() + "/prefs.ini");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestEditorSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest recognises this slot by its name and runs it after each test function, also when a
    // failed check has returned early with a dialog still open.
    void cleanup() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(widget)) {
                widget->close();
            }
        }
    }

    // A custom command, checked as it is typed, and the project's path mapping: Enter saves both.
    void savesChoiceAndMapping() {
        Fixture f;
        const QString path = writeProject(f.dir.path(), "shop_server", "shop_server");
        AppState& state = f.start({path}, path);
        QWidget window;
        window.show();
        QPointer<EditorSettingsDialog> dialog = showEditorSettingsDialog(state, &window);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->editorBox()->currentText(), QStringLiteral("Visual Studio Code"));
        QVERIFY(!dialog->commandEdit()->isVisible());
        QCOMPARE(dialog->preview()->text(), QStringLiteral("code -g lib/src/server.dart:12:5"));

        dialog->editorBox()->setFocus();
        QTest::keyClick(dialog->editorBox(), Qt::Key_End); // the last entry: "Custom command"
        QCOMPARE(dialog->editorBox()->currentText(), QStringLiteral("Custom command"));
        QVERIFY(dialog->commandEdit()->isVisible());
        // The quote is left open on purpose. The rest typed below joins on to give ed '{file}'
        // +{line}, so the same field goes from rejected to accepted.
        QTest::keyClicks(dialog->commandEdit(), "ed '{file}");
        QVERIFY(!dialog->saveButton()->isEnabled());
        QCOMPARE(dialog->preview()->text(),
                 QStringLiteral("The command has an unclosed quote or ends in a backslash."));
        QTest::keyClicks(dialog->commandEdit(), "' +{line}");
        QVERIFY(dialog->saveButton()->isEnabled());
        // The preview fills in the same sample place as before, lib/src/server.dart at 12:5, now
        // with the project's folder in front. The quotes group the argument and don't show up in
        // the result.
        QCOMPARE(dialog->preview()->text(), "ed " + path + "/lib/src/server.dart +12");

        dialog->serverPathEdit()->setFocus();
        QTest::keyClicks(dialog->serverPathEdit(), "/app/");
        QTest::keyClick(dialog->serverPathEdit(), Qt::Key_Return);
        QTRY_VERIFY(!dialog);

        QCOMPARE(state.editorProvider.get(), (EditorChoice{EditorKind::custom, "ed '{file}' +{line}"}));
        QCOMPARE(state.serverPathPrefixProvider.get(), std::string("/app/"));
        const QString stored = iniText(f);
        QVERIFY2(stored.contains("kind=custom"), qPrintable(stored));
        QVERIFY2(stored.contains("custom_command=ed '{file}' +{line}"), qPrintable(stored));
        QVERIFY2(stored.contains("/app/"), qPrintable(stored));

        // The next run starts with them.
        Fixture again;
        // The kind is stored before start() runs, so reading zed back shows that startup takes its
        // choice from the settings.
        again.prefs.settings().setValue("editor/kind", "zed");
        AppState& next = again.start({path}, path);
        QCOMPARE(next.editorProvider.get().kind, EditorKind::zed);
    }

    // Esc is Cancel: nothing changes.
    void escapeKeepsChoice() {
        Fixture f;
        AppState& state = f.start();
        state.editorProvider.set({EditorKind::emacs, {}});
        QWidget window;
        window.show();
        QPointer<EditorSettingsDialog> dialog = showEditorSettingsDialog(state, &window);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->editorBox()->currentText(), QStringLiteral("Emacs"));
        QVERIFY(!dialog->serverPathEdit()->isEnabled()); // no project to map
        // Leaves an unsaved change in the box for Esc to discard.
        dialog->editorBox()->setCurrentIndex(0);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(!dialog);
        QCOMPARE(state.editorProvider.get().kind, EditorKind::emacs);
    }

    void accessibleAndGrabbed() {
        Fixture f;
        const QString path = writeProject(f.dir.path(), "shop_server", "shop_server");
        AppState& state = f.start({path}, path);
        state.editorProvider.set({EditorKind::custom, "my-editor --goto {file}:{line}:{column}"});
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            Theme::apply(appearance);
            QWidget window;
            window.show();
            QPointer<EditorSettingsDialog> dialog = showEditorSettingsDialog(state, &window);
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            for (QWidget* control : dialog->findChildren<QWidget*>()) {
                // Controls the keyboard can't reach or that are hidden need no name here. Labels
                // are passed over even when they accept focus.
                if (control->focusPolicy() == Qt::NoFocus || !control->isVisible() ||
                    qobject_cast<QLabel*>(control)) {
                    continue;
                }
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
                QVERIFY(accessible);
                QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), control->metaObject()->className());
            }
            QVERIFY(saveScreenshot(*dialog, appearance == Appearance::light ? "editor_settings-light"
                                                                            : "editor_settings-dark"));
            dialog->close();
        }
        // Theme::apply() takes no widget, so the appearance isn't bound to this test's windows and
        // has to be set back for whatever runs next.
        Theme::apply(Appearance::light);
    }
};

QTEST_MAIN(TestEditorSettings)
#include "tst_views_editor_settings.moc"
