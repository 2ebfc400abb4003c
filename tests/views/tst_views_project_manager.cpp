/*
 * Drives the project manager dialog and its directory picker with simulated clicks and keys, then
 * checks three things against each other: what the dialog shows, what the shared application state
 * holds and what the preferences file stores. A test with projects writes their folders under the
 * fixture's temporary directory first and only then starts the state, which the dialog is built
 * on. Adding, removing and selecting go through that state, so the tests read results from its
 * providers rather than from the widgets alone. The picker is either the real one or a callback
 * set on the dialog, which lets a test decide when and how it answers. Dialogs from
 * showProjectManagerDialog delete themselves, so they are watched through QPointer.
 */
#include "views/dialogs/directory_picker_dialog.h"
#include "views/dialogs/project_list_model.h"
#include "views/dialogs/project_manager_dialog.h"

#include "view_test_support.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QListView>
#include <QPushButton>
#include <QSettings>
#include <QTreeView>

using namespace corvane;
using namespace views_test;

namespace {

// Searches the whole widget tree below root and compares the label exactly, so a reworded or
// translated button is no longer found. Callers use the result without a null check.
QPushButton* buttonIn(const QWidget* root, const QString& text) {
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        if (b->text() == text) {
            return b;
        }
    }
    return nullptr;
}

// The row showing the project at path, or an invalid index.
QModelIndex tileOf(const ProjectManagerDialog* dialog, const std::string& path) {
    const ProjectListModel* model = dialog->projectModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        // The path is compared as plain text, with no normalising: "projs/./shop/shop_server" and
        // "projs/shop/shop_server" count as different projects here, which
        // relativePathShownAsGiven relies on.
        if (model->index(row, 0).data(ProjectListModel::PathRole).toString() ==
            QString::fromStdString(path)) {
            return model->index(row, 0);
        }
    }
    return {};
}

// Clicks the middle of the project's row, which highlights it and gives the list the focus. The
// window must be shown first, as the row needs a laid-out rectangle. The function has to return
// void because QVERIFY expands to a bare return, and such a return leaves only this helper, not
// the test that called it.
void clickTile(const ProjectManagerDialog* dialog, const std::string& path) {
    QListView* list = dialog->projectList();
    const QModelIndex row = tileOf(dialog, path);
    QVERIFY(row.isValid());
    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
}

// Reads the list back from the file's "projects" key, in stored order. A missing key gives an
// empty list.
QStringList storedProjects(const QString& iniPath) {
    return QSettings(iniPath, QSettings::IniFormat).value("projects").toStringList();
}

} // namespace

// Qt Test runs the private slots one after another in a single process, so whatever a slot changes
// globally, such as the theme or an environment variable, has to be put back at its end. A slot
// ending in _data supplies the rows for the slot of the same name, which runs once per row and
// reads the columns with QFETCH.
class TestProjectManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The tool writes nothing but its own preferences: the real directory picker, opened and used,
    // leaves no settings file of its own (Qt's keeps its history in QtProject.conf) in the config home.
    void directoryPickerWritesNoSettings() {
        Fixture f;
        const QString configHome = f.dir.path() + "/config-home";
        QVERIFY(QDir().mkpath(configHome));
        // Set before the state and any dialog exist, so that a settings file opened by either of
        // them would land in this empty directory.
        qputenv("XDG_CONFIG_HOME", configHome.toUtf8());
        writeProject(f.dir.path(), "shop/shop_server", "shop");
        AppState& state = f.start();
        // The first round cancels the picker with Escape, the second accepts a folder, so both
        // ways of closing it are covered.
        for (bool choose : {false, true}) {
            // Allocated on the heap because WA_DeleteOnClose makes close() delete the dialog.
            auto* dialog = new ProjectManagerDialog(state);
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QTest::mouseClick(buttonIn(dialog, "Add Project"), Qt::LeftButton);
            DirectoryPickerDialog* picker = nullptr;
            // The lookup is part of the polled condition, so picker is assigned afresh on each
            // attempt until one exists and is visible.
            QTRY_VERIFY((picker = dialog->findChild<DirectoryPickerDialog*>()) && picker->isVisible());
            if (choose) {
                picker->setPath(f.dir.path() + "/shop");
                QTest::keyClick(picker, Qt::Key_Return); // "Choose", the default
                QTRY_COMPARE(state.projectListProvider.get().size(), 1u);
            } else {
                QTest::keyClick(picker, Qt::Key_Escape);
            }
            // The picker must be gone after either answer; one that was merely hidden would still
            // be found as a child.
            QTRY_VERIFY(!dialog->findChild<DirectoryPickerDialog*>());
            dialog->close();
        }
        // Lets the dialog's deferred deletion and other pending events run, so that a file written
        // during clean-up would show in the listing below.
        QTest::qWait(0);
        // Hidden entries are listed too, since a dot file would otherwise go unnoticed.
        QCOMPARE(QDir(configHome).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        // The environment belongs to the whole process and would carry over into the tests that
        // follow.
        qunsetenv("XDG_CONFIG_HOME");
    }

    // The picker in both appearances, for a person to look at; it is read as a tree and a field.
    void pickerLooks() {
        Fixture f;
        writeProject(f.dir.path(), "shop/shop_server", "shop");
        for (Appearance appearance : {Appearance::light, Appearance::dark}) {
            Theme::apply(appearance);
            // A new picker is built after each theme change, so it is created in the appearance
            // being photographed.
            DirectoryPickerDialog picker(f.dir.path() + "/shop");
            picker.show();
            QVERIFY(QTest::qWaitForWindowExposed(&picker));
            QCOMPARE(picker.path(), f.dir.path() + "/shop");
            QVERIFY(picker.findChild<QTreeView*>()->hasFocus());
            QCOMPARE(picker.findChild<QTreeView*>()->accessibleName(), QString("Folders"));
            // Polled, because the start folder need not be the current row as soon as the window
            // appears.
            QTRY_VERIFY(picker.findChild<QTreeView*>()->currentIndex().isValid());
            QVERIFY(saveScreenshot(picker, QString("directory-picker-") +
                                               (appearance == Appearance::light ? "light" : "dark")));
        }
        Theme::apply(Appearance::light);
    }

    // A stored relative path is shown, and stays the current project, exactly as it was written.
    void relativePathShownAsGiven() {
        Fixture f;
        writeProject(f.dir.path(), "projs/shop/shop_server", "shop");
        // The "./" segment is what gives the test its force: any clean-up of the path would drop
        // it and make the comparisons with given fail.
        const QString given = "projs/./shop/shop_server";
        AppState& state = f.start({given}, given);
        QVERIFY(state.projectProvider.get());
        QCOMPARE(QString::fromStdString(state.projectProvider.get()->path), given);
        QVERIFY(state.projectConfigProvider.get()); // its files were found
        ProjectManagerDialog dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(tileOf(&dialog, given.toStdString()).isValid());
        QCOMPARE(dialog.highlightedProject(), state.projectProvider.get());
    }

    // Choosing a project's server folder or the folder around it must add the same path,
    // "shop/shop_server". The third row is a folder that exists but holds no project.
    void addsChosenFolder_data() {
        QTest::addColumn<QString>("chosen"); // relative to the temporary folder
        QTest::addColumn<QString>("added");  // empty: nothing added
        QTest::newRow("folder named shop") << "shop"
                                           << "shop/shop_server";
        QTest::newRow("the server folder itself") << "shop/shop_server"
                                                  << "shop/shop_server";
        QTest::newRow("not a project") << "empty"
                                       << "";
    }

    void addsChosenFolder() {
        QFETCH(QString, chosen);
        QFETCH(QString, added);
        Fixture f;
        // The name zeta sorts after shop, so the project added later has to move in front of this
        // one.
        const QString existing = writeProject(f.dir.path(), "zeta_server", "zeta");
        writeProject(f.dir.path(), "shop/shop_server", "shop");
        QDir().mkpath(f.dir.path() + "/empty");
        AppState& state = f.start({existing}, existing);

        ProjectManagerDialog dialog(state);
        int pickerCalls = 0;
        dialog.setDirectoryPicker([&](QWidget*, auto done) {
            ++pickerCalls;
            // The controls stay disabled while the picker is open.
            [&] {
                // The checks sit in a lambda of their own because a failing QVERIFY returns from
                // the enclosing function. Here it leaves just the lambda, and done() is still
                // called.
                QVERIFY(!buttonIn(&dialog, "Add Project")->isEnabled());
                QVERIFY(!buttonIn(&dialog, "Select")->isEnabled());
            }();
            done(f.dir.path() + "/" + chosen);
        });
        dialog.show();
        // Waits for an active window, not just an exposed one, as focusWidget() is checked below.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.highlightedProject(), state.projectProvider.get());

        QTest::mouseClick(buttonIn(&dialog, "Add Project"), Qt::LeftButton);
        QCOMPARE(pickerCalls, 1);
        QVERIFY(buttonIn(&dialog, "Add Project")->isEnabled());
        QVERIFY(QApplication::focusWidget() == dialog.projectList());
        const ProjectList& projects = state.projectListProvider.get();
        if (added.isEmpty()) {
            QCOMPARE(projects.size(), size_t(1));
            QCOMPARE(dialog.highlightedProject(), state.projectProvider.get());
            // A refused folder brings up no message box: the only modal window allowed is the
            // dialog itself.
            QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == &dialog);
            return;
        }
        const std::string addedPath = QString(f.dir.path() + "/" + added).toStdString();
        QCOMPARE(projects.size(), size_t(2));
        QCOMPARE(projects.front()->path, addedPath); // sorted by name: shop before zeta
        // The highlight moves from the current project to the new one, so pressing Select next
        // would choose what was just added.
        QCOMPARE(dialog.highlightedProject(), projects.front());
        QVERIFY(tileOf(&dialog, addedPath).isValid());
        QVERIFY(buttonIn(&dialog, "Select")->isEnabled());
        // Added at once, not yet current.
        QCOMPARE(state.projectProvider.get()->path, existing.toStdString());
        // The file holds the sorted order, not the order of adding: shop comes first although zeta
        // was there before it.
        QCOMPARE(storedProjects(f.dir.path() + "/prefs.ini"),
                 (QStringList{QString::fromStdString(addedPath), existing}));
    }

    void cancelledPickerAddsNothing() {
        Fixture f;
        AppState& state = f.start();
        ProjectManagerDialog dialog(state);
        // An answer of std::nullopt means that no folder was chosen.
        dialog.setDirectoryPicker([](QWidget*, auto done) { done(std::nullopt); });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTest::mouseClick(buttonIn(&dialog, "Add Project"), Qt::LeftButton);
        QVERIFY(state.projectListProvider.get().empty());
        QVERIFY(buttonIn(&dialog, "Add Project")->isEnabled());
        // With an empty list nothing can be highlighted, so Select stays disabled even though the
        // other controls are usable again.
        QVERIFY(!buttonIn(&dialog, "Select")->isEnabled());
        QVERIFY(QApplication::focusWidget() == dialog.projectList());
    }

    void pickerDiesWithTheDialog() {
        Fixture f;
        AppState& state = f.start();
        QPointer<ProjectManagerDialog> dialog(showProjectManagerDialog(state, nullptr));
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTest::mouseClick(buttonIn(dialog, "Add Project"), Qt::LeftButton);
        // The picker is open, without a nested event loop, and belongs to the dialog.
        QPointer<DirectoryPickerDialog> picker = dialog->findChild<DirectoryPickerDialog*>();
        QVERIFY(picker);
        QTRY_VERIFY(picker->isVisible());
        QVERIFY(!buttonIn(dialog, "Add Project")->isEnabled());
        dialog->reject(); // Esc: the dialog deletes itself
        // Polled because the dialog is not deleted inside reject() but once events run. The picker
        // is then checked without waiting, as a child is destroyed together with its parent.
        QTRY_VERIFY(!dialog);
        QVERIFY(!picker);
        QVERIFY(state.projectListProvider.get().empty());
    }

    // Keeps the picker's callback and calls it after the dialog has been destroyed. The callback
    // must notice this by itself, since nothing else stops a late answer from reaching a dead
    // dialog.
    void lateAnswerAfterTheDialogIsGone() {
        Fixture f;
        writeProject(f.dir.path(), "shop/shop_server", "shop");
        AppState& state = f.start();
        std::function<void(std::optional<QString>)> answer;
        QPointer<ProjectManagerDialog> dialog(showProjectManagerDialog(state, nullptr));
        // Stores the callback without calling it, which leaves the dialog waiting as if the picker
        // were still open.
        dialog->setDirectoryPicker([&](QWidget*, auto done) { answer = std::move(done); });
        QTest::mouseClick(buttonIn(dialog, "Add Project"), Qt::LeftButton);
        QVERIFY(answer);
        dialog->reject();
        QTRY_VERIFY(!dialog);
        // The folder is a valid project that a living dialog would add, so the list can stay empty
        // only because the answer was dropped.
        answer(f.dir.path() + "/shop"); // dropped: nothing to add it to
        QVERIFY(state.projectListProvider.get().empty());
    }

    void selectNeedsHighlight() {
        Fixture f;
        const QString a = writeProject(f.dir.path(), "a_server", "alpha");
        const QString b = writeProject(f.dir.path(), "b_server", "beta");
        // Two projects are listed but none is made current, so the dialog opens with no highlight.
        AppState& state = f.start({a, b});
        QCOMPARE(state.projectProvider.get(), nullptr);

        auto* dialog = showProjectManagerDialog(state, nullptr);
        QPointer<ProjectManagerDialog> alive(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QPushButton* select = buttonIn(dialog, "Select");
        QVERIFY(select->isDefault());
        QVERIFY(!select->isEnabled());
        QVERIFY(saveScreenshot(*dialog, "project_manager_dialog_empty_highlight"));

        clickTile(dialog, b.toStdString());
        QCOMPARE(dialog->highlightedProject()->path, b.toStdString());
        QVERIFY(select->isEnabled());
        QVERIFY(saveScreenshot(*dialog, "project_manager_dialog"));

        QTest::mouseClick(select, Qt::LeftButton);
        QCOMPARE(state.projectProvider.get()->path, b.toStdString());
        // Selecting is saved as well as applied: the chosen path is already in the preferences
        // when the click returns.
        QCOMPARE(QSettings(f.dir.path() + "/prefs.ini", QSettings::IniFormat).value("current_project_path"),
                 QVariant(b));
        QTRY_VERIFY(!alive);
    }

    // Up and Down move the highlight, each row says whether it is the highlighted one, Enter chooses.
    void keyboardWalksTheList_data() {
        QTest::addColumn<QString>("current"); // name of the current project; empty: none
        QTest::addColumn<QString>("keys");    // u: Up, d: Down
        QTest::addColumn<QString>("chosen");  // highlighted afterwards and chosen by Enter; empty: none
        QTest::newRow("up from the current") << "beta"
                                             << "u"
                                             << "alpha";
        // From beta the first Down reaches gamma; the other two must neither wrap round to alpha
        // nor clear the highlight.
        QTest::newRow("down stops at the last") << "beta"
                                                << "ddd"
                                                << "gamma";
        QTest::newRow("none highlighted, down takes the first") << ""
                                                                << "d"
                                                                << "alpha";
        QTest::newRow("none highlighted, Enter chooses nothing") << ""
                                                                 << ""
                                                                 << "";
    }

    void keyboardWalksTheList() {
        QFETCH(QString, current);
        QFETCH(QString, keys);
        QFETCH(QString, chosen);
        Fixture f;
        QMap<QString, QString> paths;
        for (const QString& name : QStringList{"alpha", "beta", "gamma"}) {
            paths[name] = writeProject(f.dir.path(), name + "_server", name);
        }
        // QMap keeps its keys sorted, so values() gives the paths in the order alpha, beta, gamma,
        // which the row checks below depend on.
        AppState& state = f.start(paths.values(), paths.value(current));
        QPointer<ProjectManagerDialog> dialog(showProjectManagerDialog(state, nullptr));
        // Checks the model's consistency now and after every change it signals, and reports a
        // violation as a failure of the running test.
        QAbstractItemModelTester tester(dialog->projectModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QListView* list = dialog->projectList();
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->accessibleName(), QString("Projects"));

        for (QChar key : keys) {
            QTest::keyClick(list, key == u'u' ? Qt::Key_Up : Qt::Key_Down);
        }
        // Fetched before Enter is pressed, because the dialog deletes itself once a project has
        // been chosen.
        const ProjectPtr highlighted = dialog->highlightedProject();
        QCOMPARE(highlighted ? QString::fromStdString(highlighted->name) : QString(), chosen);
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
        QVERIFY(table);
        QCOMPARE(table->childCount(), 3);
        for (int row = 0; row < 3; ++row) {
            const QString name = QStringList{"alpha", "beta", "gamma"}[row];
            // A screen reader has only this text to go by, so it carries the highlight too: if
            // alpha is chosen, its row reads "alpha", its path and "selected", while beta and
            // gamma end in "not selected".
            QCOMPARE(table->child(row)->text(QAccessible::Name),
                     name + ", " + paths[name] + (name == chosen ? ", selected" : ", not selected"));
        }
        for (Appearance appearance : {Appearance::light, Appearance::dark}) {
            Theme::apply(appearance);
            // Only the "down stops at the last" row ends on gamma, so one pair of pictures is
            // saved instead of one per data row.
            if (chosen == "gamma") {
                QVERIFY(saveScreenshot(*dialog, QString("project-manager-keyboard-") +
                                                    (appearance == Appearance::light ? "light" : "dark")));
            }
        }
        Theme::apply(Appearance::light);

        const ProjectPtr before = state.projectProvider.get();
        QTest::keyClick(list, Qt::Key_Return);
        if (chosen.isEmpty()) {
            // Enter without a highlight must leave the dialog open. It is then closed by hand, or
            // the final wait for its deletion would time out.
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(state.projectProvider.get(), before);
            dialog->close();
        } else {
            QCOMPARE(state.projectProvider.get(), highlighted);
        }
        QTRY_VERIFY(!dialog);
    }

    void keysRemoveExactlyOne_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("highlightCurrent");
        QTest::newRow("delete, other project") << int(Qt::Key_Delete) << false;
        QTest::newRow("backspace, other project") << int(Qt::Key_Backspace) << false;
        QTest::newRow("delete, current project") << int(Qt::Key_Delete) << true;
    }

    // Removes one of three projects with a key and checks the list, the highlight, the current
    // project and the stored file together. Removing must clear the highlight and not pass it to a
    // neighbour, or a second key event would remove another project.
    void keysRemoveExactlyOne() {
        QFETCH(int, key);
        QFETCH(bool, highlightCurrent);
        Fixture f;
        const QString a = writeProject(f.dir.path(), "a_server", "alpha");
        const QString b = writeProject(f.dir.path(), "b_server", "beta");
        const QString c = writeProject(f.dir.path(), "c_server", "gamma");
        AppState& state = f.start({a, b, c}, a);
        const ProjectPtr current = state.projectProvider.get();

        ProjectManagerDialog dialog(state);
        QAbstractItemModelTester tester(dialog.projectModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const QString target = highlightCurrent ? a : b;
        clickTile(&dialog, target.toStdString());
        // The keys go to whatever has the focus after the click, which the next line requires to
        // be the list.
        QWidget* list = QApplication::focusWidget();
        QCOMPARE(list, dialog.projectList());

        // Press and release: the release finds nothing highlighted and removes nothing more.
        QTest::keyClick(list, Qt::Key(key));
        QCOMPARE(state.projectListProvider.get().size(), size_t(2));
        // The count alone would not show which project went, so the target's path is looked for as
        // well.
        for (const ProjectPtr& p : state.projectListProvider.get()) {
            QVERIFY(p->path != target.toStdString());
        }
        QVERIFY(!tileOf(&dialog, target.toStdString()).isValid());
        QCOMPARE(dialog.highlightedProject(), nullptr);
        QVERIFY(!buttonIn(&dialog, "Select")->isEnabled());
        // Removing the current project leaves none current and promotes no other; removing a
        // different one keeps the current project as it was.
        QCOMPARE(state.projectProvider.get(), highlightCurrent ? nullptr : current);
        QCOMPARE(storedProjects(f.dir.path() + "/prefs.ini").size(), 2);

        // Other keys are passed on and remove nothing.
        clickTile(&dialog, c.toStdString());
        QTest::keyClick(list, Qt::Key_X);
        // gamma is highlighted at this point, so a key mistaken for a removal would bring the
        // count from 2 down to 1.
        QCOMPARE(state.projectListProvider.get().size(), size_t(2));
    }
};

// Supplies main() with the application object. The moc output is included below because the
// Q_OBJECT class is defined in this .cpp file and not in a header.
QTEST_MAIN(TestProjectManager)
#include "tst_views_project_manager.moc"
