/*
 * Checks that a project whose configuration cannot be loaded is dropped from the project list and
 * that the user is told why. Both tests write project folders into the fixture's directory, start
 * the application state on them and switch to a run mode whose file is incomplete. The first goes
 * through the Home window and its drop-down, the second sets the providers directly. The removal
 * is awaited through the event loop before the notice's text and the remaining projects are
 * compared.
 */
#include "views/dialogs/project_manager_dialog.h"
#include "views/navigation/home.h"
#include "views/navigation/project_removal_notice.h"

#include "view_test_support.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QSettings>

using namespace corvane;
using namespace views_test;

namespace {

const QString secret = QStringLiteral("canary-3f9e1c55-never-shown");

// A project with a development and a staging configuration; staging has no insights server, so
// choosing it fails to load. Its passwords file holds a secret that must never be shown.
QString writeBrokenStagingProject(const QString& root, const QString& dirName, const QString& name) {
    const QString path = writeProject(root, dirName, name, {"development", "staging"});
    QFile staging(path + "/config/staging.yaml");
    // Truncating drops the configuration written a moment ago, so no insights section of it
    // survives below the new text. The development file stays as it was and still loads.
    staging.open(QIODevice::WriteOnly | QIODevice::Truncate);
    staging.write(
        "apiServer:\n  port: 8080\n  publicHost: localhost\n  publicPort: 8080\n  publicScheme: http\n");
    // Closing flushes the buffered bytes, so a later load reads the whole file; the passwords file
    // is flushed by its destructor on return.
    staging.close();
    QFile passwords(path + "/config/passwords.yaml");
    passwords.open(QIODevice::WriteOnly);
    passwords.write("shared:\n  serviceSecret: '" + secret.toUtf8() + "'\n");
    return path;
}

// isVisible() is also false when an ancestor is hidden, so a button inside a hidden notice is not
// found and the result is null.
QAbstractButton* button(const QWidget* root, const QString& text) {
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if ((b->text() == text || b->accessibleName() == text) && b->isVisible()) {
            return b;
        }
    }
    return nullptr;
}

// Within one process, QSettings objects on the same file see each other's changes even before a
// sync. A missing key gives an empty list.
QStringList storedProjects(const QString& prefsFile) {
    QSettings stored(prefsFile, QSettings::IniFormat);
    return stored.value("projects").toStringList();
}

} // namespace

class TestProjectRemovalNotice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this slot after each test function; the first test also calls it directly to
    // close the manager before it goes on.
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<ProjectManagerDialog*>(w)) {
                w->close();
            }
        }
    }

    // Choosing a run mode the project cannot load removes it, and the window says so.
    void failingRunModeIsExplained() {
        Fixture f;
        const QString shop = writeBrokenStagingProject(f.dir.path(), "shop_server", "shop_server");
        const QString other = writeProject(f.dir.path(), "other_server", "other");
        AppState& state = f.start({shop, other}, shop);
        Home home(state);
        home.resize(1000, 600);
        home.show();
        auto* notice = home.findChild<ProjectRemovalNotice*>();
        QVERIFY(notice);
        QVERIFY(!notice->isVisible());

        auto* runMode = home.findChild<QComboBox*>();
        QVERIFY(runMode);
        const int staging = runMode->findText("Staging");
        QVERIFY(staging >= 0);
        runMode->setCurrentIndex(staging);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it.
        Q_EMIT runMode->activated(staging);

        QTRY_VERIFY(notice->isVisible());
        QCOMPARE(notice->text(),
                 QStringLiteral("shop_server was removed from the list: Project is missing insights "
                                "server config (run mode: Staging)"));
        QCOMPARE(notice->accessibleName(), QStringLiteral("Projects removed"));
        QCOMPARE(notice->accessibleDescription(), notice->text());
        QVERIFY(!notice->text().contains(secret));
        // The list and the stored preferences agree: only the other project is left.
        QCOMPARE(int(state.projectListProvider.get().size()), 1);
        QCOMPARE(state.projectListProvider.get().front()->path, other.toStdString());
        QCOMPARE(storedProjects(f.prefs.settings().fileName()), QStringList{other});
        // The other project is still listed, yet it is not chosen in place of the removed one.
        QVERIFY(visibleLabel(&home, "No project configured"));

        for (Appearance appearance : {Appearance::light, Appearance::dark}) {
            Theme::apply(appearance);
            QVERIFY(saveScreenshot(home, appearance == Appearance::light ? "project-removal-notice-light"
                                                                         : "project-removal-notice-dark"));
        }
        // The appearance is shared by the whole process, so it is set back for what runs next.
        Theme::apply(Appearance::light);

        // "Manage Projects" opens the manager, where the folder can be added again once fixed.
        button(notice, "Manage Projects")->click();
        QTRY_VERIFY(QApplication::activeModalWidget() || !QApplication::topLevelWidgets().isEmpty());
        bool managerOpen = false;
        // The dialog is a window of its own, hence the search among top-level widgets; |= keeps a
        // hit when later widgets are something else.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            managerOpen |= qobject_cast<ProjectManagerDialog*>(w) && w->isVisible();
        }
        QVERIFY(managerOpen);
        cleanup();

        // Dismissed, it goes.
        button(notice, "Dismiss")->click();
        QVERIFY(!notice->isVisible());
    }

    // Two failures in a row are both named; a project that connects clears the notice.
    void everyRemovalIsNamedUntilAProjectConnects() {
        Fixture f;
        const QString a = writeBrokenStagingProject(f.dir.path(), "a_server", "alpha");
        const QString b = writeBrokenStagingProject(f.dir.path(), "b_server", "beta");
        const QString good = writeProject(f.dir.path(), "c_server", "gamma", {"development", "staging"});
        AppState& state = f.start({a, b, good}, a);
        state.runModeProvider.set("staging");
        // Built after the switch to staging, the notice must name alpha whether that removal came
        // before or after its construction.
        ProjectRemovalNotice notice(state);
        QTRY_COMPARE(int(state.projectListProvider.get().size()), 2);
        ProjectPtr beta;
        for (const ProjectPtr& p : state.projectListProvider.get()) {
            if (p->name == "beta") {
                beta = p;
            }
        }
        // Beta is chosen with staging still set, so it fails in the same way: the list goes from 3
        // projects to 2 and now to 1.
        state.projectProvider.set(beta);
        QTRY_COMPARE(int(state.projectListProvider.get().size()), 1);
        // One line per removal, the earliest first.
        QCOMPARE(notice.text().split(u'\n'),
                 (QStringList{
                     "alpha was removed from the list: Project is missing insights server config (run mode: "
                     "Staging)",
                     "beta was removed from the list: Project is missing insights server config (run mode: "
                     "Staging)"}));
        // Gamma is the one project left and its staging file is complete. Nothing is awaited here,
        // so the notice and the removals must be empty as soon as set() returns.
        state.projectProvider.set(state.projectListProvider.get().front());
        QVERIFY(state.projectConfigProvider.get());
        QVERIFY(notice.text().isEmpty());
        QVERIFY(state.projectRemovalsProvider.get().empty());
    }
};

// A Q_OBJECT class declared in a .cpp file needs its moc output included after the class, or the
// program does not link.
QTEST_MAIN(TestProjectRemovalNotice)
#include "tst_views_project_removal_notice.moc"
