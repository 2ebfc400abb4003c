#include "business/preferences.h"
#include "business/project_list_state.h"
#include "business/project_store.h"
#include "business/startup.h"

#include "project_fixture.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <sstream>

using namespace corvane;

namespace {

// Captures what the code under test writes to std::cout.
class CoutCapture {
public:
    CoutCapture()
        : old_(std::cout.rdbuf(buffer_.rdbuf())) {}
    ~CoutCapture() { std::cout.rdbuf(old_); }
    std::string text() const { return buffer_.str(); }

private:
    std::stringstream buffer_;
    std::streambuf* old_;
};

QStringList names(const ProjectList& projects) {
    QStringList out;
    for (const auto& p : projects) {
        out << QString::fromStdString(p->name);
    }
    return out;
}

} // namespace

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

        const QStringList base{"generator.yaml", "development.yaml"};
        QTest::newRow("minimal") << "a_server" << QByteArray("name: shop_server\n") << base << "shop_server"
                                 << QStringList{"development"} << false;
        QTest::newRow("all modes") << "b_server" << QByteArray("name: shop\n")
                                   << (base + QStringList{"staging.yaml", "production.yaml"}) << "shop"
                                   << QStringList{"development", "staging", "production"} << false;
        QTest::newRow("production without staging")
            << "c_server" << QByteArray("name: shop\n") << (base + QStringList{"production.yaml"}) << "shop"
            << QStringList{"development", "production"} << false;
        QTest::newRow("quoted number is a text") << "d_server" << QByteArray("name: \"123\"\n") << base
                                                 << "123" << QStringList{"development"} << false;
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
        QString path = root.path() + "/" + dirName;
        QDir().mkpath(path + "/config");
        if (!pubspec.isNull()) {
            QFile f(path + "/pubspec.yaml");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(pubspec);
        }
        for (const QString& name : configFiles) {
            QFile f(path + "/config/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        CoutCapture capture;
        ProjectPtr project = readProjectFromDirectory(path.toStdString());
        const QString out = QString::fromStdString(capture.text());

        if (expectedName.isEmpty()) {
            QVERIFY(project == nullptr);
        } else {
            QVERIFY(project != nullptr);
            QCOMPARE(QString::fromStdString(project->path), path);
            QCOMPARE(QString::fromStdString(project->name), expectedName);
            QStringList modes;
            for (const auto& m : project->runModes) {
                modes << QString::fromStdString(m);
            }
            QCOMPARE(modes, expectedRunModes);
        }
        if (printsFailure) {
            const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), 2);
            QVERIFY2(lines[0].startsWith("Failed to load project: ") && lines[0].size() > 24,
                     qPrintable(out));
        } else {
            QCOMPARE(out, QString());
        }
    }

    void addSortsByUtf16CodeUnitsAndStores() {
        QTemporaryDir root;
        Preferences prefs(root.path() + "/prefs.ini");
        Cell<ProjectPtr> current;
        ProjectListState list({}, current, prefs);
        QSignalSpy spy(&list, &CellBase::changed);

        const QString beta = writeValidProject(root.path(), "beta_server", "beta");
        const QString alphaUpper = writeValidProject(root.path(), "A_server", "Alpha");
        const QString alpha = writeValidProject(root.path(), "a_server", "alpha");
        const QString zeta = writeValidProject(root.path(), "z_server", "Zeta");
        for (const QString& p : {beta, alpha, zeta, alphaUpper}) {
            QVERIFY(list.addProject(p.toStdString()) != nullptr);
        }
        QCOMPARE(names(list.get()), (QStringList{"Alpha", "Zeta", "alpha", "beta"}));
        QCOMPARE(spy.count(), 4);
        QVERIFY(current.get() == nullptr); // adding never selects

        // A second entry for the same folder is a different project object.
        ProjectPtr again = list.addProject(beta.toStdString());
        QVERIFY(again != nullptr);
        QCOMPARE(list.get().size(), size_t(5));
        QVERIFY(list.get()[3] != list.get()[4]);

        // A non-project changes nothing.
        QVERIFY(list.addProject(QString(root.path() + "/nothing_server").toStdString()) == nullptr);
        QCOMPARE(spy.count(), 5);

        // The stored list, read back by a second settings object on the same file.
        QSettings check(root.path() + "/prefs.ini", QSettings::IniFormat);
        QCOMPARE(check.value("projects").toStringList(), (QStringList{alphaUpper, zeta, alpha, beta, beta}));
    }

    void removeByIdentityClearsCurrentOnly() {
        QTemporaryDir root;
        Preferences prefs(root.path() + "/prefs.ini");
        const QString shop = writeValidProject(root.path(), "shop_server", "shop");
        ProjectPtr first = readProjectFromDirectory(shop.toStdString());
        ProjectPtr second = readProjectFromDirectory(shop.toStdString()); // same folder, other object
        Cell<ProjectPtr> current(second);
        storeCurrentProjectInPrefs(prefs, second);
        ProjectListState list({first, second}, current, prefs);

        list.removeProject(first);
        QCOMPARE(list.get().size(), size_t(1));
        QVERIFY(list.get()[0] == second);
        QVERIFY(current.get() == second); // not the current one: unchanged

        list.removeProject(second);
        QVERIFY(list.get().empty());
        QVERIFY(current.get() == nullptr);
        // The stored current path stays; at the next start it matches no project.
        QCOMPARE(prefs.currentProjectPath().value_or(QString()), shop);
        QVERIFY(loadCurrentProjectFromPrefs(prefs, loadProjectsFromPrefs(prefs)) == nullptr);
    }

    void loadFromPrefs() {
        QTemporaryDir root;
        Preferences prefs(root.path() + "/prefs.ini");
        QVERIFY(loadProjectsFromPrefs(prefs).empty()); // "projects" absent

        const QString b = writeValidProject(root.path(), "b_server", "b");
        const QString a = writeValidProject(root.path(), "a_server", "a");
        const QString gone = root.path() + "/gone_server";
        prefs.setProjects({b, gone, a});
        prefs.setCurrentProjectPath(a);

        ProjectList loaded = loadProjectsFromPrefs(prefs);
        QCOMPARE(names(loaded), (QStringList{"b", "a"})); // stored order, missing one left out
        QVERIFY(loadCurrentProjectFromPrefs(prefs, loaded) == loaded[1]);
        // The stored list itself is not rewritten.
        QCOMPARE(prefs.projects().value_or(QStringList()).size(), 3);

        prefs.setCurrentProjectPath(a + "/"); // not character-for-character equal
        QVERIFY(loadCurrentProjectFromPrefs(prefs, loaded) == nullptr);
        storeCurrentProjectInPrefs(prefs, nullptr);
        QVERIFY(!prefs.currentProjectPath().has_value());

        prefs.setProjects({}); // stored as an invalid value by QSettings: still an empty list
        QVERIFY(loadProjectsFromPrefs(prefs).empty());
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
        PressedKeys keys{"{Alt}", "{Alt}", alt};
        StartupState state = loadStartupState(prefs, keys, out);
        const QStringList lines = QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), QString("Physical pressed keys: {Alt}"));
        QCOMPARE(lines.value(1), QString("Logical pressed keys: {Alt}"));
        if (alt) {
            QCOMPARE(lines.size(), 3);
            QCOMPARE(lines[2], QString("Resetting preferences"));
            QVERIFY(state.initialProjectList.empty());
            QVERIFY(state.initialProject == nullptr);
            QVERIFY(state.shouldShowProjectManager);
            QCOMPARE(prefs.projects().value_or(QStringList()), QStringList{shop}); // untouched
        } else {
            QCOMPARE(lines.size(), 2);
            QCOMPARE(state.initialProjectList.size(), size_t(1));
            QVERIFY(state.initialProject == state.initialProjectList[0]);
            QVERIFY(!state.shouldShowProjectManager);
        }
    }
};

QTEST_GUILESS_MAIN(TestProjectStore)
#include "tst_business_project_store.moc"
