/*
 * Checks how projects are read from folders, kept in a sorted list, selected, removed, and carried
 * through the preferences from one start to the next. Cases that touch files write real project
 * folders and an INI file into a temporary directory of their own, so no state passes between
 * cases. The project functions run on that directory, and the results are read back from the list,
 * the current-project cell and the preferences. Projects are compared as objects where identity
 * counts, and by name or path text where the stored form counts.
 */
#include "business/preferences.h"
#include "business/project_list_state.h"
#include "business/project_store.h"
#include "business/startup.h"

#include "support/output_capture.h"
#include "support/project_folder.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <sstream>

using namespace corvane;
using namespace test_support;

namespace {

// A loadable project named `name` with only the development run mode.
QString writeValidProject(const QString& root, const QString& dirName, const QString& name) {
    return writeProjectFolder(root, dirName, ProjectFolder::named(name));
}

// Keeps the order of the list, so comparing the result checks sorting as well as content.
QStringList names(const ProjectList& projects) {
    QStringList out;
    for (const auto& p : projects) {
        out << QString::fromStdString(p->name);
    }
    return out;
}

} // namespace

// Qt Test runs the private slots one after another; a slot ending in _data supplies the rows for
// the slot of the same name without that ending. Q_OBJECT in a .cpp file is why the .moc file has
// to be included at the end.
class TestProjectStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readDirectory_data() {
        QTest::addColumn<QString>("dirName");
        QTest::addColumn<QByteArray>("pubspec");
        QTest::addColumn<QStringList>("configFiles");
        QTest::addColumn<QString>("expectedName"); // empty: no project
        QTest::addColumn<QStringList>("expectedRunModes");
        QTest::addColumn<bool>("printsFailure");

        // The smallest set of files that makes a project: the rows that leave out either of these
        // two expect none.
        const QStringList base{"generator.yaml", "development.yaml"};
        QTest::newRow("minimal") << "a_server" << QByteArray("name: shop_server\n") << base << "shop_server"
                                 << QStringList{"development"} << false;
        QTest::newRow("all modes") << "b_server" << QByteArray("name: shop\n")
                                   << (base + QStringList{"staging.yaml", "production.yaml"}) << "shop"
                                   << QStringList{"development", "staging", "production"} << false;
        // Run modes are found independently of each other: a missing staging.yaml does not hide
        // production, it only leaves a gap in the list.
        QTest::newRow("production without staging")
            << "c_server" << QByteArray("name: shop\n") << (base + QStringList{"production.yaml"}) << "shop"
            << QStringList{"development", "production"} << false;
        // The quotes make the YAML scalar a string, so "123" is a valid name, while the unquoted
        // 42 further down is refused.
        QTest::newRow("quoted number is a text") << "d_server" << QByteArray("name: \"123\"\n") << base
                                                 << "123" << QStringList{"development"} << false;
        // A folder that does not look like a project, by its name or its config files, is passed
        // over silently. Output is expected only in the rows below, where the folder looks right
        // but its pubspec cannot be used.
        QTest::newRow("no _server suffix")
            << "shop" << QByteArray("name: shop\n") << base << "" << QStringList{} << false;
        QTest::newRow("no development config")
            << "e_server" << QByteArray("name: shop\n")
            << QStringList{"generator.yaml", "staging.yaml", "production.yaml"} << "" << QStringList{}
            << false;
        QTest::newRow("no generator config")
            << "f_server" << QByteArray("name: shop\n") << QStringList{"development.yaml"} << ""
            << QStringList{} << false;
        QTest::newRow("name is a number")
            << "g_server" << QByteArray("name: 42\n") << base << "" << QStringList{} << true;
        QTest::newRow("name missing")
            << "h_server" << QByteArray("version: 1.0.0\n") << base << "" << QStringList{} << true;
        QTest::newRow("invalid yaml")
            << "i_server" << QByteArray("name: [unclosed\n") << base << "" << QStringList{} << true;
        // A null QByteArray, not just an empty one: readDirectory tells the two apart with
        // isNull() and then leaves the folder's pubspec unset.
        QTest::newRow("no pubspec") << "j_server" << QByteArray() << base << "" << QStringList{} << true;
        QTest::newRow("pubspec is a list")
            << "k_server" << QByteArray("- name\n- x\n") << base << "" << QStringList{} << true;
    }

    void readDirectory() {
        QFETCH(QString, dirName);
        QFETCH(QByteArray, pubspec);
        QFETCH(QStringList, configFiles);
        QFETCH(QString, expectedName);
        QFETCH(QStringList, expectedRunModes);
        QFETCH(bool, printsFailure);

        QTemporaryDir root;
        ProjectFolder folder;
        if (!pubspec.isNull()) {
            folder.pubspec = pubspec;
        }
        for (const QString& name : configFiles) {
            folder.config.insert(name, QByteArray()); // only their existence matters here
        }
        const QString path = writeProjectFolder(root.path(), dirName, folder);

        // The capture has to be in place before the read, because the failure message is printed
        // during that call.
        OutputCapture capture;
        ProjectPtr project = readProjectFromDirectory(path.toStdString());
        const QString out = capture.text();

        // An empty expected name stands for "no project", so the run modes of such a row are not
        // compared.
        if (expectedName.isEmpty()) {
            QVERIFY(project == nullptr);
        } else {
            QVERIFY(project != nullptr);
            QCOMPARE(QString::fromStdString(project->path), path);
            QCOMPARE(QString::fromStdString(project->name), expectedName);
            QStringList modes;
            // The modes are collected in the project's own order, so the comparison also fixes
            // development before staging before production.
            for (const auto& m : project->runModes) {
                modes << QString::fromStdString(m);
            }
            QCOMPARE(modes, expectedRunModes);
        }
        if (printsFailure) {
            const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 2);
            // The prefix is 24 characters long, counting the space at its end, so a longer line
            // means that a reason follows it.
            QVERIFY2(lines[0].startsWith("Failed to load project: ") && lines[0].size() > 24,
                     qPrintable(out));
        } else {
            QCOMPARE(out, QString());
        }
    }

    // Names are ordered by the numeric value of their UTF-16 code units, not by the rules of a
    // language, so upper case comes before lower case.
    void addSortsByUtf16CodeUnitsAndStores() {
        QTemporaryDir root;
        Preferences prefs(root.path() + "/prefs.ini");
        // Declared before the list, like the preferences, because the list works on both of them
        // and they must outlive it.
        Cell<ProjectPtr> current;
        ProjectListState list({}, current, prefs);
        QSignalSpy spy(&list, &CellBase::changed);

        const QString beta = writeValidProject(root.path(), "beta_server", "beta");
        const QString alphaUpper = writeValidProject(root.path(), "A_server", "Alpha");
        const QString alpha = writeValidProject(root.path(), "a_server", "alpha");
        const QString zeta = writeValidProject(root.path(), "z_server", "Zeta");
        // Added in an order that is not the sorted one, with "Alpha" last, so the list has to
        // insert in front of existing entries.
        for (const QString& p : {beta, alpha, zeta, alphaUpper}) {
            QVERIFY(list.addProject(p.toStdString()) != nullptr);
        }
        // 'Z' is 0x5A and 'a' is 0x61, so "Zeta" comes before "alpha"; an order ignoring case
        // would put it last.
        QCOMPARE(names(list.get()), (QStringList{"Alpha", "Zeta", "alpha", "beta"}));
        QCOMPARE(spy.count(), 4);
        QVERIFY(current.get() == nullptr); // adding never selects

        // A second entry for the same folder is a different project object.
        ProjectPtr again = list.addProject(beta.toStdString());
        QVERIFY(again != nullptr);
        QCOMPARE(list.get().size(), size_t(5));
        // The two "beta" entries sort next to each other, at 3 and 4 after Alpha, Zeta and alpha.
        // They must be separate objects, because removal goes by identity.
        QVERIFY(list.get()[3] != list.get()[4]);

        // A non-project changes nothing.
        QVERIFY(list.addProject(QString(root.path() + "/nothing_server").toStdString()) == nullptr);
        // Four first additions and the second "beta" make five; the refused folder must not add a
        // sixth.
        QCOMPARE(spy.count(), 5);

        // The stored list, read back by a second settings object on the same file.
        QSettings check(root.path() + "/prefs.ini", QSettings::IniFormat);
        // The paths follow the order of the project names, not their own: z_server comes second
        // because its project is called "Zeta". The doubled folder is stored twice.
        QCOMPARE(check.value("projects").toStringList(), (QStringList{alphaUpper, zeta, alpha, beta, beta}));
    }

    // Two objects for one folder have equal names and paths, so only a comparison by pointer can
    // remove the right one and leave the other selected.
    void removeByIdentityClearsCurrentOnly() {
        QTemporaryDir root;
        Preferences prefs(root.path() + "/prefs.ini");
        const QString shop = writeValidProject(root.path(), "shop_server", "shop");
        ProjectPtr first = readProjectFromDirectory(shop.toStdString());
        ProjectPtr second = readProjectFromDirectory(shop.toStdString()); // same folder, other object
        Cell<ProjectPtr> current(second);
        // Creating the cell with a project does not write the preferences here, so the stored path
        // is set by hand to match it.
        storeCurrentProjectInPrefs(prefs, second);
        ProjectListState list({first, second}, current, prefs);

        list.removeProject(first);
        QCOMPARE(list.get().size(), size_t(1));
        QVERIFY(list.get()[0] == second);
        QVERIFY(current.get() == second); // not the current one: unchanged

        list.removeProject(second);
        // The removed project was the current one, so the cell is emptied along with the list;
        // otherwise it would go on pointing to a project that is no longer listed.
        QVERIFY(list.get().empty());
        QVERIFY(current.get() == nullptr);
        // The stored current path stays; at the next start it matches no project.
        QCOMPARE(prefs.currentProjectPath().value_or(QString()), shop);
        // The current project is looked up among the projects handed in, so a stored path without
        // a partner there gives null instead of loading that folder.
        QVERIFY(loadCurrentProjectFromPrefs(prefs, loadProjectsFromPrefs(prefs, "/")) == nullptr);
    }

    void selectStoresTheCurrentProject() {
        QTemporaryDir root;
        Preferences prefs(root.path() + "/prefs.ini");
        const QString shop = writeValidProject(root.path(), "shop_server", "shop");
        const ProjectPtr project = readProjectFromDirectory(shop.toStdString());
        Cell<ProjectPtr> current;
        ProjectListState list({project}, current, prefs);
        // Watches the cell of the current project, not the list, since selecting leaves the list
        // as it is.
        QSignalSpy changed(&current, &CellBase::changed);
        list.selectProject(project);
        QVERIFY(current.get() == project);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(prefs.currentProjectPath().value_or(QString()), shop);
        // Read back from the file, as the next start does.
        prefs.settings().sync();
        QCOMPARE(QSettings(root.path() + "/prefs.ini", QSettings::IniFormat)
                     .value("current_project_path")
                     .toString(),
                 shop);
    }

    void serverProjectPath_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder named shop") << "/home/me/shop"
                                           << "/home/me/shop/shop_server";
        // Separators at the end are dropped before the last folder name is taken; otherwise that
        // name would be empty and the result would end in "/_server".
        QTest::newRow("trailing separators") << "/home/me/shop//"
                                             << "/home/me/shop/shop_server";
        // A name that already ends in _server is returned as it is, so choosing the server folder
        // itself does not nest another one inside it.
        QTest::newRow("already a server folder") << "/home/me/shop/shop_server"
                                                 << "/home/me/shop/shop_server";
        QTest::newRow("relative folder") << "shop"
                                         << "shop/shop_server";
        // The root has no folder name, so only the suffix is left. The row fixes this edge case as
        // a defined result.
        QTest::newRow("root") << "/"
                              << "/_server";
    }
    void serverProjectPath() {
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        // The qualification is needed: inside the class, the plain name finds this slot, which
        // takes no argument, and hides the function under test.
        QCOMPARE(QString::fromStdString(corvane::serverProjectPath(chosen.toStdString())), expected);
    }

    void resolveProjectPath_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        // An absolute path is not even tidied: its trailing slash stays.
        QTest::newRow("absolute stays as stored") << "/srv/x/shop_server/"
                                                  << "/srv/x/shop_server/";
        QTest::newRow("relative") << "shop_server"
                                  << "/start/dir/shop_server";
        // "a/.." cancels out without "a" or the start directory being created here, so the path is
        // resolved as text and not by asking the file system.
        QTest::newRow("dot segments") << "./a/../shop_server"
                                      << "/start/dir/shop_server";
        QTest::newRow("parent") << "../shop_server"
                                << "/start/shop_server";
        // Empty stays empty and does not turn into the start directory itself.
        QTest::newRow("empty") << ""
                               << "";
    }
    void resolveProjectPath() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(corvane::resolveProjectPath(stored.toStdString(), "/start/dir")),
                 expected);
    }

    void loadFromPrefs() {
        QTemporaryDir root;
        Preferences prefs(root.path() + "/prefs.ini");
        QVERIFY(loadProjectsFromPrefs(prefs, "/").empty()); // "projects" absent

        const QString b = writeValidProject(root.path(), "b_server", "b");
        const QString a = writeValidProject(root.path(), "a_server", "a");
        // This folder is never created; it stands for a project that was deleted or moved after it
        // was stored.
        const QString gone = root.path() + "/gone_server";
        prefs.setProjects({b, gone, a});
        prefs.setCurrentProjectPath(a);

        ProjectList loaded = loadProjectsFromPrefs(prefs, "/");
        QCOMPARE(names(loaded), (QStringList{"b", "a"})); // stored order, missing one left out
        QVERIFY(loadCurrentProjectFromPrefs(prefs, loaded) == loaded[1]);
        // The stored list itself is not rewritten.
        QCOMPARE(prefs.projects().value_or(QStringList()).size(), 3);

        prefs.setCurrentProjectPath(a + "/"); // not character-for-character equal
        QVERIFY(loadCurrentProjectFromPrefs(prefs, loaded) == nullptr);
        // Relative paths (an older store, a hand edit) are read against the start directory and
        // kept as given: the current one matches the text exactly, not the folder it names.
        prefs.setProjects({"./a_server", "projs/./../a_server"});
        prefs.setCurrentProjectPath("projs/./../a_server");
        // With the temporary directory as the start directory, both texts lead to the same
        // a_server folder, yet they load as two projects.
        loaded = loadProjectsFromPrefs(prefs, root.path().toStdString());
        QCOMPARE(loaded.size(), size_t(2));
        QCOMPARE(QString::fromStdString(loaded[0]->path), QString("./a_server"));
        QCOMPARE(QString::fromStdString(loaded[1]->path), QString("projs/./../a_server"));
        // A project keeps two paths: path is the text as stored, used for matching and storing
        // again, and directory is the resolved folder. Mixing them up would rewrite the user's
        // relative entries.
        QCOMPARE(QString::fromStdString(loaded[0]->directory), a);
        QCOMPARE(QString::fromStdString(loaded[1]->directory), a);
        QVERIFY(loadCurrentProjectFromPrefs(prefs, loaded) == loaded[1]);
        prefs.setCurrentProjectPath("a_server"); // the same folder, written otherwise
        QVERIFY(loadCurrentProjectFromPrefs(prefs, loaded) == nullptr);
        // What is stored again is what was given.
        storeProjectsInPrefs(prefs, loaded);
        QCOMPARE(prefs.projects().value_or(QStringList()),
                 (QStringList{"./a_server", "projs/./../a_server"}));
        // Storing a null project removes the entry, so the stored value is absent and not an empty
        // text.
        storeCurrentProjectInPrefs(prefs, nullptr);
        QVERIFY(!prefs.currentProjectPath().has_value());

        prefs.setProjects({}); // stored as an invalid value by QSettings: still an empty list
        QVERIFY(loadProjectsFromPrefs(prefs, "/").empty());
    }

    void startupOrder_data() {
        QTest::addColumn<bool>("alt");
        QTest::newRow("normal") << false;
        QTest::newRow("alt held") << true;
    }

    void startupOrder() {
        QFETCH(bool, alt);
        QTemporaryDir root;
        Preferences prefs(root.path() + "/prefs.ini");
        const QString shop = writeValidProject(root.path(), "shop_server", "shop");
        prefs.setProjects({shop});
        prefs.setCurrentProjectPath(shop);

        std::ostringstream out;
        // Both key texts say {Alt} in either row, so only the flag at the end decides whether the
        // stored projects are skipped.
        PressedKeys keys{"{Alt}", "{Alt}", alt};
        StartupState state = loadStartupState(prefs, keys, out);
        const QStringList lines = QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts);
        // value() gives an empty string for a missing line, so output that is too short fails the
        // comparison instead of reading past the end.
        QCOMPARE(lines.value(0), QString("Physical pressed keys: {Alt}"));
        QCOMPARE(lines.value(1), QString("Logical pressed keys: {Alt}"));
        if (alt) {
            QCOMPARE(lines.size(), 3);
            QCOMPARE(lines[2], QString("Resetting preferences"));
            QVERIFY(state.initialProjectList.empty());
            QVERIFY(state.initialProject == nullptr);
            QVERIFY(state.shouldShowProjectManager);
            // Despite the printed message, the stored list survives: only this start begins empty,
            // and the next one without Alt finds the project again.
            QCOMPARE(prefs.projects().value_or(QStringList()), QStringList{shop}); // untouched
        } else {
            QCOMPARE(lines.size(), 2);
            QCOMPARE(state.initialProjectList.size(), size_t(1));
            // The initial project must be the very object in the list, not a second load of its
            // folder, since the list removes projects by identity.
            QVERIFY(state.initialProject == state.initialProjectList[0]);
            QVERIFY(!state.shouldShowProjectManager);
        }
    }
};

QTEST_GUILESS_MAIN(TestProjectStore)
#include "tst_business_project_store.moc"
